#include "host/dom/node.h"

#include <algorithm>
#include <cassert>

#include "host/dom/document.h"

namespace host::dom {

Node::Node(NodeType type) : type_(type) {}
Node::~Node() {
  if (binding_) binding_->NodeDestroyed();
}

std::unique_ptr<Node> Node::CreateElement(std::string_view tag_name) {
  std::unique_ptr<Node> node(new Node(NodeType::kElement));
  node->tag_name_ = AsciiLower(tag_name);
  return node;
}

std::unique_ptr<Node> Node::CreateText(std::u16string data) {
  std::unique_ptr<Node> node(new Node(NodeType::kText));
  node->data_ = std::move(data);
  return node;
}

std::unique_ptr<Node> Node::CreateComment(std::u16string data) {
  std::unique_ptr<Node> node(new Node(NodeType::kComment));
  node->data_ = std::move(data);
  return node;
}

std::size_t Node::IndexInParent() const {
  const auto& list = parent_->children_;
  // Walks go from sibling to sibling, so the place found last time is mostly still right.
  if (index_hint_ < list.size() && list[index_hint_] == this) return index_hint_;
  const std::size_t i = list.Find(this);
  if (i < list.size()) index_hint_ = static_cast<std::uint32_t>(i);
  return i;
}

Node* Node::next_sibling() const {
  if (!parent_) return nullptr;
  const auto& list = parent_->children_;
  const std::size_t i = IndexInParent();
  if (i + 1 >= list.size()) return nullptr;
  list[i + 1]->index_hint_ = static_cast<std::uint32_t>(i + 1);
  return list[i + 1];
}

Node* Node::previous_sibling() const {
  if (!parent_) return nullptr;
  const auto& list = parent_->children_;
  const std::size_t i = IndexInParent();
  if (i == 0 || i >= list.size()) return nullptr;
  list[i - 1]->index_hint_ = static_cast<std::uint32_t>(i - 1);
  return list[i - 1];
}

Document* Node::owner_document() {
  Node* node = this;
  while (node->parent_) node = node->parent_;
  return node->type_ == NodeType::kDocument ? static_cast<Document*>(node) : nullptr;
}

Node* Node::InsertBefore(std::unique_ptr<Node> node, Node* reference) {
  assert(node && !node->parent_ && node->type_ != NodeType::kDocument);
  const std::size_t at = reference ? children_.Find(reference) : children_.size();
  node->parent_ = this;
  Node* inserted = node.get();
  children_.Insert(at, std::move(node));
  if (Document* document = owner_document()) document->StructureChanged();
  return inserted;
}

std::unique_ptr<Node> Node::RemoveChild(Node* child) {
  const std::size_t at = children_.Find(child);
  if (at == children_.size()) return nullptr;
  std::unique_ptr<Node> removed = children_.Release(at);
  removed->parent_ = nullptr;
  if (Document* document = owner_document()) document->StructureChanged();
  return removed;
}

std::size_t Node::CountNodes() const {
  std::size_t count = 1;
  for (const Node* c : children_) count += c->CountNodes();
  return count;
}

const std::u16string* Node::GetAttribute(std::string_view name) const {
  for (const Attribute& a : attributes_)
    if (EqualsIgnoringAsciiCase(a.name, name)) return &a.value;
  return nullptr;
}

void Node::SetAttribute(std::string_view name, std::u16string value) {
  for (Attribute& a : attributes_) {
    if (EqualsIgnoringAsciiCase(a.name, name)) {
      a.value = std::move(value);
      return;
    }
  }
  attributes_.push_back({std::string(name), std::move(value)});
}

bool Node::RemoveAttribute(std::string_view name) {
  const auto at = std::find_if(attributes_.begin(), attributes_.end(), [name](const Attribute& a) {
    return EqualsIgnoringAsciiCase(a.name, name);
  });
  if (at == attributes_.end()) return false;
  attributes_.erase(at);
  return true;
}

void Node::set_content_document(std::unique_ptr<Document> document) {
  content_document_ = std::move(document);
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace host::dom
