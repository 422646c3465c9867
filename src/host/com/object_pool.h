// Objects made one by one and destroyed all together, in blocks, so that a page's thousands of
// node wrappers cost one allocation per block instead of one each. Objects never move.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace host::com {

template <typename T, std::size_t kBlock = 256>
class ObjectPool {
 public:
  ObjectPool() = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  // Destroys the objects in the order they were made.
  ~ObjectPool() {
    for (std::size_t i = 0; i < size_; ++i) At(i)->~T();
  }

  template <typename... Args>
  T* Make(Args&&... args) {
    if (size_ == blocks_.size() * kBlock)
      blocks_.push_back(std::unique_ptr<Block>(new Block));  // left uninitialised
    T* object = new (Slot(size_)) T(std::forward<Args>(args)...);
    ++size_;
    return object;
  }

  std::size_t size() const { return size_; }
  T* At(std::size_t i) const { return std::launder(reinterpret_cast<T*>(Slot(i))); }

 private:
  struct Block {
    alignas(T) std::byte bytes[kBlock * sizeof(T)];
  };
  std::byte* Slot(std::size_t i) const {
    return blocks_[i / kBlock]->bytes + i % kBlock * sizeof(T);
  }

  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace host::com
