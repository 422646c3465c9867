#include "host/dom/node.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "host/dom/document.h"

namespace host::dom {
namespace {

// The names of HTML's elements, which nearly every element of a page has: an element points at
// its name here instead of keeping a copy.
const std::vector<std::string>& KnownTags() {
  static const std::vector<std::string> tags = [] {
    std::vector<std::string> names = {
        "a",        "abbr",       "address",  "area",     "article",  "aside",      "audio",
        "b",        "base",       "basefont", "bdi",      "bdo",      "bgsound",    "big",
        "blink",    "blockquote", "body",     "br",       "button",   "canvas",     "caption",
        "center",   "cite",       "code",     "col",      "colgroup", "data",       "datalist",
        "dd",       "del",        "details",  "dfn",      "dialog",   "dir",        "div",
        "dl",       "dt",         "em",       "embed",    "fieldset", "figcaption", "figure",
        "font",     "footer",     "form",     "frame",    "frameset", "h1",         "h2",
        "h3",       "h4",         "h5",       "h6",       "head",     "header",     "hgroup",
        "hr",       "html",       "i",        "iframe",   "image",    "img",        "input",
        "ins",      "isindex",    "kbd",      "keygen",   "label",    "legend",     "li",
        "link",     "listing",    "main",     "map",      "mark",     "marquee",    "math",
        "menu",     "menuitem",   "meta",     "meter",    "multicol", "nav",        "nextid",
        "nobr",     "noembed",    "noframes", "noscript", "object",   "ol",         "optgroup",
        "option",   "output",     "p",        "param",    "picture",  "plaintext",  "pre",
        "progress", "q",          "rb",       "rp",       "rt",       "rtc",        "ruby",
        "s",        "samp",       "script",   "section",  "select",   "small",      "source",
        "spacer",   "span",       "strike",   "strong",   "style",    "sub",        "summary",
        "sup",      "svg",        "table",    "tbody",    "td",       "template",   "textarea",
        "tfoot",    "th",         "thead",    "time",     "title",    "tr",         "track",
        "tt",       "u",          "ul",       "var",      "video",    "wbr",        "xmp",
    };
    std::sort(names.begin(), names.end());
    return names;
  }();
  return tags;
}

const std::string& NoTag() {
  static const std::string none;
  return none;
}

}  // namespace

Node::Node(NodeType type) : type_(type) {
  if (type == NodeType::kElement)
    new (&element_) ElementParts{{}, &NoTag()};
  else
    new (&data_) std::u16string();
}

// The children go without recursion: each is emptied of its own before it is deleted.
Node::~Node() {
  if (binding_) binding_->NodeDestroyed();
  std::vector<Node*> doomed;
  children_.ReleaseAll(doomed);
  while (!doomed.empty()) {
    Node* node = doomed.back();
    doomed.pop_back();
    node->children_.ReleaseAll(doomed);
    delete node;
  }
  if (is_element()) {
    if (OwnsTag()) delete element_.tag;
    element_.~ElementParts();
  } else {
    data_.~basic_string();
  }
}

bool Node::OwnsTag() const {
  const std::vector<std::string>& known = KnownTags();
  const std::less<const std::string*> before;
  return element_.tag != &NoTag() &&
         (before(element_.tag, known.data()) || !before(element_.tag, known.data() + known.size()));
}

std::unique_ptr<Node> Node::CreateElement(std::string_view tag_name) {
  std::unique_ptr<Node> node(new Node(NodeType::kElement));
  const std::string lower = AsciiLower(tag_name);
  const std::vector<std::string>& known = KnownTags();
  const auto found = std::lower_bound(known.begin(), known.end(), lower);
  node->element_.tag = found != known.end() && *found == lower ? &*found : new std::string(lower);
  return node;
}

const std::string& Node::tag_name() const {
  return is_element() ? *element_.tag : NoTag();
}

const std::vector<Attribute>& Node::attributes() const {
  static const std::vector<Attribute> none;
  return is_element() ? element_.attributes : none;
}

const std::u16string& Node::data() const {
  static const std::u16string none;
  return is_element() ? none : data_;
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

void Node::SetDocument(Document* document) {
  document_ = document;
  WalkTree(*this, [document](Node& node) {
    node.document_ = document;
    return true;
  });
}

void Node::Changed() const {
  if (document_) document_->ContentChanged();
}

// A new node has no children, so building a tree from the top costs one step per node.
Node* Node::InsertBefore(std::unique_ptr<Node> node, Node* reference) {
  assert(node && !node->parent_ && node->type_ != NodeType::kDocument);
  const std::size_t at = reference ? children_.Find(reference) : children_.size();
  node->parent_ = this;
  if (document_ && node->document_ != document_) node->SetDocument(document_);
  Node* inserted = node.get();
  children_.Insert(at, std::move(node));
  if (document_) document_->StructureChanged();
  return inserted;
}

std::unique_ptr<Node> Node::RemoveChild(Node* child) {
  const std::size_t at = children_.Find(child);
  if (at == children_.size()) return nullptr;
  std::unique_ptr<Node> removed = children_.Release(at);
  removed->parent_ = nullptr;
  if (document_) document_->StructureChanged();
  return removed;
}

std::size_t Node::CountNodes() const {
  std::size_t count = 1;
  WalkTree(*this, [&count](const Node&) {
    ++count;
    return true;
  });
  return count;
}

const std::u16string* Node::GetAttribute(std::string_view name) const {
  for (const Attribute& a : attributes())
    if (EqualsIgnoringAsciiCase(a.name, name)) return &a.value;
  return nullptr;
}

void Node::set_data(std::u16string data) {
  if (is_element()) return;
  data_ = std::move(data);
  Changed();
}

void Node::assign_data(std::u16string_view data) {
  if (is_element()) return;
  data_.assign(data);
  Changed();
}

void Node::SetAttribute(std::string_view name, std::u16string value) {
  if (!is_element()) return;
  Changed();
  for (Attribute& a : element_.attributes) {
    if (EqualsIgnoringAsciiCase(a.name, name)) {
      a.value = std::move(value);
      return;
    }
  }
  element_.attributes.push_back({std::string(name), std::move(value)});
}

bool Node::RemoveAttribute(std::string_view name) {
  if (!is_element()) return false;
  std::vector<Attribute>& attributes = element_.attributes;
  const auto at = std::find_if(attributes.begin(), attributes.end(), [name](const Attribute& a) {
    return EqualsIgnoringAsciiCase(a.name, name);
  });
  if (at == attributes.end()) return false;
  attributes.erase(at);
  Changed();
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
