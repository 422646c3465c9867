// A page's document: the root node of its tree, with what a browser keeps beside the tree (the
// file it came from, its declared character set, readyState, the doctype) and the lookups that
// the page walkers use.
#pragma once

#include <cstdint>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/dom/node.h"

namespace host::dom {

struct Doctype {
  std::string name;  // "html"
  std::string public_id;
  std::string system_id;
};

// A frame, iframe, object or embed element. `document` is the frame's loaded document; null
// for objects and embeds, and for frames whose src could not be loaded.
struct Embedding {
  Node* element;
  Document* document;
};

class Document : public Node {
 public:
  Document();

  const std::string& path() const { return path_; }
  void set_path(std::string path) { path_ = std::move(path); }
  // The declared character set as a browser reports it ("gb2312", "big5", "utf-8", ...).
  // Setting it takes any label and keeps its canonical name; the writer encodes in it.
  const std::string& charset() const { return charset_; }
  void set_charset(std::string_view label);
  // Counts the insertions and removals of nodes anywhere in the tree, so that a list of nodes
  // found earlier can tell whether it still holds.
  std::uint64_t structure_version() const { return structure_version_; }
  void StructureChanged() {
    ++structure_version_;
    ++changes_;
  }
  // Counts every change of the tree's nodes (insertions, removals, text, attributes, the
  // character set) since the count was last cleared, as loading does when it is done: tells
  // a page that something converted from one that nothing touched.
  std::uint64_t changes() const { return changes_; }
  void ContentChanged() { ++changes_; }
  void ClearChanges() { changes_ = 0; }
  const std::string& ready_state() const { return ready_state_; }
  void set_ready_state(std::string state) { ready_state_ = std::move(state); }
  const std::optional<Doctype>& doctype() const { return doctype_; }
  void set_doctype(std::optional<Doctype> doctype) { doctype_ = std::move(doctype); }
  // What loading passed over (frames not loaded and why), for the host to show.
  std::vector<std::string>& warnings() { return warnings_; }
  const std::vector<std::string>& warnings() const { return warnings_; }

  // The parser always makes html, head and body; a tree built by hand may lack them (null).
  Node* document_element() const;
  Node* head() const;
  Node* body() const;  // body, or the frameset in its place
  Node* title_element() const;
  // The text of the first <title>; setting it replaces the title's children with one text
  // node, adding a <title> to head when there is none.
  std::u16string title() const;
  void set_title(std::u16string title);

  // The embedded objects in document order: frames, iframes, objects, embeds.
  std::vector<Embedding> Embeddings() const;

  // Every element of the tree in document order (frames' documents not included), and those
  // of one lower-case tag. Kept until the structure changes, since collections and lookups ask
  // for them again and again.
  const std::vector<Node*>& Elements() const;
  std::span<Node* const> ElementsWithTag(std::string_view tag) const;

 private:
  std::string path_;
  std::string charset_ = "windows-1252";
  std::string ready_state_ = "complete";
  std::optional<Doctype> doctype_;
  std::vector<std::string> warnings_;
  std::uint64_t structure_version_ = 0;
  std::uint64_t changes_ = 0;
  // Both lists in one walk of the tree.
  void IndexElements() const;

  mutable std::vector<Node*> elements_;
  mutable std::map<std::string, std::vector<Node*>, std::less<>> by_tag_;
  mutable std::uint64_t elements_version_ = 0;
  mutable bool elements_valid_ = false;
};

// The elements below `root` (not `root` itself) with the tag, in document order; "*" gives all.
std::vector<Node*> ElementsByTagName(const Node& root, std::string_view tag);

// The first child element of `parent` with the tag, or null.
Node* ChildElement(const Node& parent, std::string_view tag);

// The text of all text descendants of `node` concatenated.
std::u16string TextContent(const Node& node);

// The rendered-looking text of an element: text of its text descendants, skipping script,
// style, template, noscript and head content. Runs of white space collapse to one space
// (kept as written inside pre, textarea, listing, xmp, plaintext); br gives "\n"; block
// elements (p, div, li, tr, h1-h6, table...) begin and end on a line of their own, "\n"
// between them, never two in a row, none at the start or end; table cells are separated by
// "\t".
std::u16string InnerText(const Node& element);

}  // namespace host::dom
