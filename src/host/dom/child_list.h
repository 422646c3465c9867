// A node's children, owned, in order. Most elements of a page hold one child (their text), so
// one child is kept in place and only more go to a block of their own: a walk that steps into
// an element then has no second block to fetch before it reaches the child.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace host::dom {

class Node;

class ChildList {
 public:
  ChildList() = default;
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;
  // Destroys the children, first to last.
  ~ChildList();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Node* operator[](std::size_t i) const { return items()[i]; }
  Node* const* begin() const { return items(); }
  Node* const* end() const { return items() + size_; }

  // The position of `child`, or size() when it is not in the list.
  std::size_t Find(const Node* child) const;
  // Takes `node` at position `at` (at most size()).
  void Insert(std::size_t at, std::unique_ptr<Node> node);
  // Gives up the child at `at`.
  std::unique_ptr<Node> Release(std::size_t at);
  // Gives up every child, appended to `into` in order; the list is left empty.
  void ReleaseAll(std::vector<Node*>& into);

 private:
  Node* const* items() const { return capacity_ == 1 ? &one_ : many_; }
  Node** items() { return capacity_ == 1 ? &one_ : many_; }

  union {
    Node* one_ = nullptr;
    Node** many_;
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 1;
};

}  // namespace host::dom
