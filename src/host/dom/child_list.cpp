/*
 * Keeps the list's storage in one of two forms, chosen by `capacity_`: at 1 the only child sits in
 * the object, above 1 `many_` points to an owned block.
 */
#include "host/dom/child_list.h"

#include <algorithm>
#include <limits>
#include <new>

#include "host/dom/node.h"

namespace host::dom {

ChildList::~ChildList() {
  Node** items = this->items();
  for (std::uint32_t i = 0; i < size_; ++i) delete items[i];
  if (capacity_ > 1) delete[] many_;
}

std::size_t ChildList::Find(const Node* child) const {
  return static_cast<std::size_t>(std::find(begin(), end(), child) - begin());
}

void ChildList::Insert(std::size_t at, std::unique_ptr<Node> node) {
  if (size_ == capacity_) {
    // Doubling a larger capacity would wrap the 32-bit count.
    if (capacity_ > std::numeric_limits<std::uint32_t>::max() / 2) throw std::bad_alloc();
    const std::uint32_t capacity = capacity_ * 2;
    Node** grown = new Node*[capacity];
    std::copy(begin(), end(), grown);
    if (capacity_ > 1) delete[] many_;
    many_ = grown;
    capacity_ = capacity;
  }
  Node** items = this->items();
  std::copy_backward(items + at, items + size_, items + size_ + 1);
  // Ownership passes only after the allocation, so if that throws, `node` still owns its child.
  items[at] = node.release();
  ++size_;
}

void ChildList::ReleaseAll(std::vector<Node*>& into) {
  if (size_ == 0) return;
  into.insert(into.end(), begin(), end());
  if (capacity_ > 1) delete[] many_;
  // The union shares this storage with `many_`, so the block must be freed first.
  one_ = nullptr;
  size_ = 0;
  capacity_ = 1;
}

std::unique_ptr<Node> ChildList::Release(std::size_t at) {
  Node** items = this->items();
  std::unique_ptr<Node> released(items[at]);
  std::copy(items + at + 1, items + size_, items + at);
  // The capacity stays, so a list back at one child still reads it from the block.
  --size_;
  return released;
}

}  // namespace host::dom
