// The host's document tree: one Node class for elements, text, comments and documents, owned
// parent to child, so a node's address stays the same for its whole life (what a COM wrapper
// needs for identity). Single-threaded: a tree belongs to the thread that built it.
//
// Pages may nest elements as deeply as memory allows: no walk of a tree recurses (WalkTree
// keeps its own stack), destroying a tree included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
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
  // The document whose tree this node was last put in, or null for a node never put in one. A
  // node taken out keeps it, as a DOM node keeps its ownerDocument; so neither taking a node
  // out nor putting it back in the same document walks what hangs below it.
  Document* owner_document() const { return document_; }
  // Inserts `node` (which must have no parent) before `reference`, a child of this node, or at
  // the end when `reference` is null. Returns the inserted node.
  Node* InsertBefore(std::unique_ptr<Node> node, Node* reference);
  Node* AppendChild(std::unique_ptr<Node> node) { return InsertBefore(std::move(node), nullptr); }
  // Detaches a child and hands it back; null when `child` is not a child of this node.
  std::unique_ptr<Node> RemoveChild(Node* child);
  // This node and all below it (frames' documents not included).
  std::size_t CountNodes() const;

  // Elements. The tag name is lower case; empty for other nodes.
  const std::string& tag_name() const;
  bool HasTag(std::string_view tag) const { return is_element() && *element_.tag == tag; }
  // Empty for other nodes, which take no attributes.
  const std::vector<Attribute>& attributes() const;
  // Null when the attribute is absent.
  const std::u16string* GetAttribute(std::string_view name) const;
  // Replaces the value of an existing attribute (keeping its name's case and place) or adds it
  // at the end.
  void SetAttribute(std::string_view name, std::u16string value);
  bool RemoveAttribute(std::string_view name);

  // Text and comments: their data (nodeValue); empty for elements, whose data cannot be set.
  const std::u16string& data() const;
  void set_data(std::u16string data);
  // Replaces the data in place, keeping the buffer when it is large enough.
  void assign_data(std::u16string_view data);

  // The node's one binding, or null; told when the node is destroyed.
  NodeBinding* binding() const { return binding_; }
  void set_binding(NodeBinding* binding) { binding_ = binding; }

  // Frame elements: the document loaded from the frame's src, or null.
  Document* content_document() const { return content_document_.get(); }
  void set_content_document(std::unique_ptr<Document> document);

 protected:
  explicit Node(NodeType type);
  // A document is its own: Document's constructor says so.
  void set_own_document(Document* self) { document_ = self; }

 private:
  // This node's place among its parent's children (the list's size when it is not there).
  std::size_t IndexInParent() const;
  // Sets the document of this node and of all below it.
  void SetDocument(Document* document);
  // Tells the document, if any, that its content changed.
  void Changed() const;

  // An element's own parts. The tag name points into a table of the HTML names, or, for any
  // other, at a string of the element's own.
  struct ElementParts {
    std::vector<Attribute> attributes;
    const std::string* tag;
  };
  bool OwnsTag() const;

  // What the walks read of every node comes first, on as few cache lines as the node allows:
  // a page's walks go through tens of thousands of nodes that lie all over the heap. Pages hold
  // nodes by the million, so an element and a text share the room of their parts.
  NodeType type_;
  mutable std::uint32_t index_hint_ = 0;  // a hint only: checked before it is trusted
  NodeBinding* binding_ = nullptr;
  Node* parent_ = nullptr;
  Document* document_ = nullptr;
  ChildList children_;
  union {
    std::u16string data_;  // all but elements
    ElementParts element_;
  };
  std::unique_ptr<Document> content_document_;
};

// Walks the tree below `root` in document order (`root` itself not included) with a stack of
// its own. `enter(node)` comes for every node; when it returns true and the node has children,
// they are walked and then `leave(node)` comes.
template <typename Root, typename Enter, typename Leave>
void WalkTree(Root& root, Enter enter, Leave leave) {
  using Node_ = std::conditional_t<std::is_const_v<Root>, const Node, Node>;
  struct Place {
    Node_* parent;
    std::size_t next;
  };
  std::vector<Place> stack{{&root, 0}};
  while (!stack.empty()) {
    Place& place = stack.back();
    if (place.next == place.parent->child_count()) {
      Node_* done = place.parent;
      stack.pop_back();
      if (!stack.empty()) leave(*done);
      continue;
    }
    Node_& node = *place.parent->child(place.next++);
    if (enter(node) && node.child_count() > 0) stack.push_back({&node, 0});
  }
}

template <typename Root, typename Enter>
void WalkTree(Root& root, Enter enter) {
  WalkTree(root, enter, [](const Node&) {});
}

// ASCII-only case folding, as HTML names use.
std::string AsciiLower(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace host::dom
