// The host's document tree: one Node class for elements, text, comments and documents, owned
// parent to child, so a node's address stays the same for its whole life (what a COM wrapper
// needs for identity). Single-threaded: a tree belongs to the thread that built it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/dom/child_list.h"

namespace host::dom {

class Document;

// What stands for a node outside the tree (its COM wrapper). The node knows it only to tell it
// when the node goes, so that it never acts on a node that is gone.
class NodeBinding {
 public:
  virtual void NodeDestroyed() = 0;

 protected:
  ~NodeBinding() = default;
};

// The DOM's nodeType numbers.
enum class NodeType : int { kElement = 1, kText = 3, kComment = 8, kDocument = 9 };

// An attribute: the name as the page wrote it (matched without regard to ASCII case), the value
// as UTF-16.
struct Attribute {
  std::string name;
  std::u16string value;
};

class Node {
 public:
  static std::unique_ptr<Node> CreateElement(std::string_view tag_name);  // lower-cased
  static std::unique_ptr<Node> CreateText(std::u16string data);
  static std::unique_ptr<Node> CreateComment(std::u16string data);

  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeType type() const { return type_; }
  bool is_element() const { return type_ == NodeType::kElement; }
  bool is_text() const { return type_ == NodeType::kText; }

  // Tree. Children are kept in a vector: sibling steps search the parent's list, which is fine
  // for pages of ordinary width.
  Node* parent() const { return parent_; }
  std::size_t child_count() const { return children_.size(); }
  Node* child(std::size_t index) const { return children_[index]; }
  Node* first_child() const { return children_.empty() ? nullptr : children_[0]; }
  Node* next_sibling() const;
  Node* previous_sibling() const;
  // The document this node's tree hangs from, or null for a detached subtree.
  Document* owner_document();
  // Inserts `node` (which must have no parent) before `reference`, a child of this node, or at
  // the end when `reference` is null. Returns the inserted node.
  Node* InsertBefore(std::unique_ptr<Node> node, Node* reference);
  Node* AppendChild(std::unique_ptr<Node> node) { return InsertBefore(std::move(node), nullptr); }
  // Detaches a child and hands it back; null when `child` is not a child of this node.
  std::unique_ptr<Node> RemoveChild(Node* child);
  // This node and all below it (frames' documents not included).
  std::size_t CountNodes() const;

  // Elements. The tag name is lower case; empty for other nodes.
  const std::string& tag_name() const { return tag_name_; }
  bool HasTag(std::string_view tag) const { return is_element() && tag_name_ == tag; }
  const std::vector<Attribute>& attributes() const { return attributes_; }
  // Null when the attribute is absent.
  const std::u16string* GetAttribute(std::string_view name) const;
  // Replaces the value of an existing attribute (keeping its name's case and place) or adds it
  // at the end.
  void SetAttribute(std::string_view name, std::u16string value);
  bool RemoveAttribute(std::string_view name);

  // Text and comments: their data (nodeValue); empty for other nodes.
  const std::u16string& data() const { return data_; }
  void set_data(std::u16string data) { data_ = std::move(data); }
  // Replaces the data in place, keeping the buffer when it is large enough.
  void assign_data(std::u16string_view data) { data_.assign(data); }

  // The node's one binding, or null; told when the node is destroyed.
  NodeBinding* binding() const { return binding_; }
  void set_binding(NodeBinding* binding) { binding_ = binding; }

  // Frame elements: the document loaded from the frame's src, or null.
  Document* content_document() const { return content_document_.get(); }
  void set_content_document(std::unique_ptr<Document> document);

 protected:
  explicit Node(NodeType type);

 private:
  // This node's place among its parent's children (the list's size when it is not there).
  std::size_t IndexInParent() const;

  // What the walks read of every node comes first, on as few cache lines as the node allows:
  // a page's walks go through tens of thousands of nodes that lie all over the heap.
  NodeType type_;
  mutable std::uint32_t index_hint_ = 0;  // a hint only: checked before it is trusted
  NodeBinding* binding_ = nullptr;
  Node* parent_ = nullptr;
  ChildList children_;
  std::vector<Attribute> attributes_;
  std::u16string data_;
  std::string tag_name_;
  std::unique_ptr<Document> content_document_;
};

// ASCII-only case folding, as HTML names use.
std::string AsciiLower(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace host::dom
