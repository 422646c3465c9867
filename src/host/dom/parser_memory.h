// The memory that the HTML parser's tree lives in until the host's tree is built from it. A
// large page makes the parser's nodes by the million and its short-lived buffers by the ten
// million, so allocations are cut one after the other from blocks, a block for each size
// class, without bookkeeping per allocation; while the parser runs, what it frees serves the
// next allocation of its class. Then the host takes the tree over and frees it in the order it
// was made, and a block goes back to the system as soon as nothing in it is left.
#pragma once

#include <cstddef>

namespace host::dom {

class ParserMemory {
 public:
  ParserMemory() = default;
  ~ParserMemory();
  ParserMemory(const ParserMemory&) = delete;
  ParserMemory& operator=(const ParserMemory&) = delete;

  // The parser's allocator and deallocator, with a ParserMemory as their user data.
  static void* Allocate(void* memory, std::size_t size);
  static void Free(void* memory, void* pointer);

  // The parser is done: from now on a block goes back when its last allocation is freed.
  void StopReuse();

  struct Block;

 private:
  static constexpr std::size_t kClasses = 16;
  struct Class {
    Block* current = nullptr;  // allocations of the class are cut from here
    void* free = nullptr;      // freed allocations, each holding the next
  };

  void* Cut(std::size_t size);
  void Give(void* pointer);
  void Release(Block* block);

  Class classes_[kClasses];
  Block* shared_ = nullptr;  // allocations beyond the classes, cut without reuse
  Block* blocks_ = nullptr;  // every block, to unmap what is left at the end
  bool reuse_ = true;
};

}  // namespace host::dom
