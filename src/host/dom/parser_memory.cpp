#include "host/dom/parser_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace host::dom {
namespace {

// Blocks are aligned to their size, so the block of any allocation is found from its address.
// They are mapped from the system directly and unmapped when released, so what a released
// block held leaves the process at once.
constexpr std::size_t kBlockSize = std::size_t{1} << 18;
// The parser's structures hold pointers and integers at most: eight bytes of alignment serve.
constexpr std::size_t kAlignment = 8;
// The size classes, in bytes; larger allocations are cut from a shared block, and those beyond
// a quarter of a block get a block of their own.
constexpr std::size_t kClassSizes[] = {8,   16,  24,  32,  48,   64,   96,   128,
                                       192, 256, 384, 512, 1024, 2048, 4096, 8192};
constexpr std::size_t kNoClass = sizeof(kClassSizes) / sizeof(kClassSizes[0]);

constexpr std::size_t RoundUp(std::size_t size, std::size_t to) {
  return (size + to - 1) / to * to;
}

std::size_t ClassOf(std::size_t size) {
  std::size_t c = 0;
  while (c < kNoClass && kClassSizes[c] < size) ++c;
  return c;
}

void* MapAligned(std::size_t bytes) {
  const std::size_t mapped = bytes + kBlockSize;
  void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kBlockSize - 1) & ~(std::uintptr_t{kBlockSize} - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = start + mapped;
  if (end > aligned + bytes)
    ::munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

struct ParserMemory::Block {
  Block* previous;
  Block* next;
  std::size_t used;        // bytes cut so far, this header included
  std::size_t live;        // allocations not yet freed
  std::size_t bytes;       // the whole block
  std::size_t size_class;  // kNoClass: the shared block or a block of its own
};

namespace {

constexpr std::size_t kHeader = RoundUp(sizeof(ParserMemory::Block), 16);

ParserMemory::Block* BlockOf(void* pointer) {
  return reinterpret_cast<ParserMemory::Block*>(reinterpret_cast<std::uintptr_t>(pointer) &
                                                ~(std::uintptr_t{kBlockSize} - 1));
}

}  // namespace

ParserMemory::~ParserMemory() {
  while (blocks_) {
    Block* next = blocks_->next;
    ::munmap(blocks_, blocks_->bytes);
    blocks_ = next;
  }
}

void* ParserMemory::Allocate(void* memory, std::size_t size) {
  return static_cast<ParserMemory*>(memory)->Cut(size);
}

void ParserMemory::Free(void* memory, void* pointer) {
  if (pointer) static_cast<ParserMemory*>(memory)->Give(pointer);
}

void ParserMemory::StopReuse() {
  reuse_ = false;
  for (Class& c : classes_) c.free = nullptr;
  for (Block* block = blocks_; block;) {
    Block* next = block->next;
    if (block->live == 0) Release(block);
    block = next;
  }
}

void* ParserMemory::Cut(std::size_t size) {
  size = RoundUp(size == 0 ? 1 : size, kAlignment);
  const std::size_t c = ClassOf(size);
  if (c < kNoClass) {
    size = kClassSizes[c];
    if (void* reused = classes_[c].free) {
      classes_[c].free = *static_cast<void**>(reused);
      ++BlockOf(reused)->live;
      return reused;
    }
  }
  Block*& current = c < kNoClass ? classes_[c].current : shared_;
  const bool own = size > (kBlockSize - kHeader) / 4;
  if (own || !current || current->used + size > current->bytes) {
    const std::size_t bytes = own ? RoundUp(kHeader + size, kBlockSize) : kBlockSize;
    auto* block = new (MapAligned(bytes)) Block{nullptr, blocks_, kHeader, 0, bytes, c};
    if (blocks_) blocks_->previous = block;
    blocks_ = block;
    if (own) {
      block->used = bytes;
      block->live = 1;
      return reinterpret_cast<char*>(block) + kHeader;
    }
    Block* full = current;
    current = block;
    if (full && full->live == 0 && !reuse_) Release(full);
  }
  void* cut = reinterpret_cast<char*>(current) + current->used;
  current->used += size;
  ++current->live;
  return cut;
}

void ParserMemory::Give(void* pointer) {
  Block* block = BlockOf(pointer);
  --block->live;
  if (reuse_ && block->size_class < kNoClass) {
    Class& c = classes_[block->size_class];
    *static_cast<void**>(pointer) = c.free;
    c.free = pointer;
    return;
  }
  if (block->live == 0 && (!reuse_ || block->size_class == kNoClass)) Release(block);
}

void ParserMemory::Release(Block* block) {
  // A block that is being cut from stays; it will be cut from again.
  Block*& current = block->size_class < kNoClass ? classes_[block->size_class].current : shared_;
  if (block == current) {
    if (reuse_) return;
    current = nullptr;
  }
  if (block->previous) block->previous->next = block->next;
  if (block->next) block->next->previous = block->previous;
  if (blocks_ == block) blocks_ = block->next;
  ::munmap(block, block->bytes);
}

}  // namespace host::dom
