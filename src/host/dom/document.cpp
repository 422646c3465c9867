#include "host/dom/document.h"

#include <array>
#include <functional>

#include "host/dom/charset.h"

namespace host::dom {
namespace {

void Collect(const Node& node, std::string_view tag, std::vector<Node*>& found) {
  for (std::size_t i = 0; i < node.child_count(); ++i) {
    Node* c = node.child(i);
    if (c->is_element() && (tag == "*" || c->tag_name() == tag)) found.push_back(c);
    Collect(*c, tag, found);
  }
}

bool IsOneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
  for (std::string_view t : tags)
    if (tag == t) return true;
  return false;
}

// Where innerText is being written: a pending line break is put down only before more text,
// so breaks never double up or trail.
struct TextBuilder {
  std::u16string text;
  bool break_pending = false;
  bool space_pending = false;

  void Break() {
    if (!text.empty()) break_pending = true;
    space_pending = false;
  }
  void Put(char16_t c) {
    if (break_pending) {
      if (text.back() != u'\n' && text.back() != u'\t') text += u'\n';
      break_pending = false;
    }
    text += c;
  }
  void Append(std::u16string_view data, bool preformatted) {
    for (char16_t c : data) {
      const bool white = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
      if (preformatted) {
        Put(c);
      } else if (white) {
        space_pending = !text.empty() && !break_pending && text.back() != u'\n';
      } else {
        if (space_pending) Put(u' ');
        space_pending = false;
        Put(c);
      }
    }
  }
};

bool IsBlock(std::string_view tag) {
  return IsOneOf(
      tag,
      {"address", "article", "aside", "blockquote", "center",   "dd",      "details",   "dialog",
       "dir",     "div",     "dl",    "dt",         "fieldset", "figure",  "footer",    "form",
       "h1",      "h2",      "h3",    "h4",         "h5",       "h6",      "header",    "hr",
       "li",      "main",    "menu",  "nav",        "ol",       "p",       "pre",       "section",
       "table",   "tr",      "ul",    "caption",    "frameset", "listing", "plaintext", "xmp"});
}

void WriteInnerText(const Node& node, bool preformatted, TextBuilder& out) {
  for (std::size_t i = 0; i < node.child_count(); ++i) {
    const Node& c = *node.child(i);
    if (c.is_text()) {
      out.Append(c.data(), preformatted);
      continue;
    }
    if (!c.is_element()) continue;
    const std::string& tag = c.tag_name();
    if (IsOneOf(tag, {"script", "style", "template", "noscript", "head", "title"})) continue;
    if (tag == "br") {
      out.space_pending = false;
      out.break_pending = false;
      out.Put(u'\n');
      continue;
    }
    const bool block = IsBlock(tag);
    if (block) out.Break();
    WriteInnerText(
        c, preformatted || IsOneOf(tag, {"pre", "textarea", "listing", "xmp", "plaintext"}), out);
    if (block) out.Break();
    if ((tag == "td" || tag == "th") && c.next_sibling()) {
      out.space_pending = false;
      out.Put(u'\t');
    }
  }
}

}  // namespace

Document::Document() : Node(NodeType::kDocument) {}

void Document::set_charset(std::string_view label) {
  charset_ = CanonicalCharset(label);
}

Node* Document::document_element() const {
  return ChildElement(*this, "html");
}

Node* Document::head() const {
  const Node* html = document_element();
  return html ? ChildElement(*html, "head") : nullptr;
}

Node* Document::body() const {
  const Node* html = document_element();
  if (!html) return nullptr;
  Node* body = ChildElement(*html, "body");
  return body ? body : ChildElement(*html, "frameset");
}

Node* Document::title_element() const {
  const std::vector<Node*> titles = ElementsByTagName(*this, "title");
  return titles.empty() ? nullptr : titles.front();
}

std::u16string Document::title() const {
  const Node* title = title_element();
  return title ? TextContent(*title) : std::u16string();
}

void Document::set_title(std::u16string title) {
  Node* element = title_element();
  if (!element) {
    Node* parent = head();
    if (!parent) return;  // nowhere a title could go
    element = parent->AppendChild(Node::CreateElement("title"));
  }
  while (element->child_count() > 0) element->RemoveChild(element->child(0));
  if (!title.empty()) element->AppendChild(Node::CreateText(std::move(title)));
}

std::vector<Embedding> Document::Embeddings() const {
  std::vector<Embedding> found;
  for (Node* element : ElementsByTagName(*this, "*"))
    if (IsOneOf(element->tag_name(), {"frame", "iframe", "object", "embed"}))
      found.push_back({element, element->content_document()});
  return found;
}

std::vector<Node*> ElementsByTagName(const Node& root, std::string_view tag) {
  std::vector<Node*> found;
  const std::string lower = AsciiLower(tag);
  Collect(root, lower, found);
  return found;
}

Node* ChildElement(const Node& parent, std::string_view tag) {
  for (std::size_t i = 0; i < parent.child_count(); ++i)
    if (parent.child(i)->HasTag(tag)) return parent.child(i);
  return nullptr;
}

std::u16string TextContent(const Node& node) {
  std::u16string text;
  for (std::size_t i = 0; i < node.child_count(); ++i) {
    const Node& c = *node.child(i);
    if (c.is_text())
      text += c.data();
    else if (c.is_element())
      text += TextContent(c);
  }
  return text;
}

std::u16string InnerText(const Node& element) {
  TextBuilder out;
  WriteInnerText(element, false, out);
  return out.text;
}

}  // namespace host::dom
