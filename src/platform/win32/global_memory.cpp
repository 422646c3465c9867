#include "platform/win32/global_memory.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

constexpr SIZE_T kMaxBlock = SIZE_T{1} << 31;

struct Block {
  std::unique_ptr<std::byte[]> bytes;
  SIZE_T size = 0;
  bool moveable = false;
  unsigned locks = 0;
};

// Every live block by its handle. A moveable block's handle is the address of its Block, a fixed
// one's the address of its bytes: both are live heap addresses, so they never collide.
struct Blocks {
  std::mutex mutex;
  std::unordered_map<HGLOBAL, std::unique_ptr<Block>> by_handle;
};

Blocks& TheBlocks() {
  static Blocks blocks;
  return blocks;
}

// Null with ERROR_INVALID_HANDLE when `handle` is not a live block. Call with the lock held.
Block* Find(Blocks& blocks, HGLOBAL handle) {
  const auto it = blocks.by_handle.find(handle);
  if (it == blocks.by_handle.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (bytes > kMaxBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto block = std::make_unique<Block>();
  // One byte at least, so that even an empty block has an address of its own.
  block->bytes.reset(new (std::nothrow) std::byte[bytes == 0 ? 1 : bytes]());
  if (!block->bytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  block->size = bytes;
  block->moveable = (flags & GMEM_MOVEABLE) != 0;
  HGLOBAL handle = block->moveable ? static_cast<HGLOBAL>(block.get())
                                   : static_cast<HGLOBAL>(block->bytes.get());
  Blocks& blocks = TheBlocks();
  std::lock_guard lock(blocks.mutex);
  blocks.by_handle.emplace(handle, std::move(block));
  return handle;
}

void* GlobalLock(HGLOBAL handle) {
  Blocks& blocks = TheBlocks();
  std::lock_guard lock(blocks.mutex);
  Block* block = Find(blocks, handle);
  if (!block) return nullptr;
  if (block->moveable) ++block->locks;
  return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Blocks& blocks = TheBlocks();
  std::lock_guard lock(blocks.mutex);
  Block* block = Find(blocks, handle);
  if (!block) return FALSE;
  if (block->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--block->locks > 0) return TRUE;
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  Blocks& blocks = TheBlocks();
  std::lock_guard lock(blocks.mutex);
  const Block* block = Find(blocks, handle);
  return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  std::unique_ptr<Block> freed;  // released after the lock
  Blocks& blocks = TheBlocks();
  std::lock_guard lock(blocks.mutex);
  const auto it = blocks.by_handle.find(handle);
  if (it == blocks.by_handle.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return handle;
  }
  freed = std::move(it->second);
  blocks.by_handle.erase(it);
  return nullptr;
}

namespace platform {

bool GlobalBlockBytes(HGLOBAL handle, std::string& bytes) {
  Blocks& blocks = TheBlocks();
  std::lock_guard lock(blocks.mutex);
  const Block* block = Find(blocks, handle);
  if (!block) return false;
  bytes.assign(reinterpret_cast<const char*>(block->bytes.get()), block->size);
  return true;
}

HGLOBAL GlobalBlockFromBytes(std::string_view bytes) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
  if (!handle) return nullptr;
  if (!bytes.empty()) {
    std::memcpy(GlobalLock(handle), bytes.data(), bytes.size());
    GlobalUnlock(handle);
  }
  return handle;
}

}  // namespace platform
