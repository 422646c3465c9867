/*
 * Implements the document's lookups and the two ways of reading text out of a tree. Element
 * lookups go through an index built in one walk and rebuilt on the next request after the
 * structure version has moved; title and embedding lookups rest on it. TextContent joins text
 * nodes as they are, while InnerText sends the same walk through a TextBuilder, which holds spaces
 * and line breaks back until more text arrives.
 */
#include "host/dom/document.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>

#include "host/dom/charset.h"

namespace host::dom {
namespace {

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

  // A break before the first text is dropped, which keeps the result from starting with an empty
  // line and lets Put call text.back() without a check. A held space goes too, since white space
  // at the end of a line isn't shown.
  void Break() {
    if (!text.empty()) break_pending = true;
    space_pending = false;
  }
  void Put(char16_t c) {
    if (break_pending) {
      // After a br's line feed or a cell's tab the text already stands at a fresh position, so the
      // break adds nothing: a second cell holding a paragraph gives "a\tb", not "a\t\nb".
      if (text.back() != u'\n' && text.back() != u'\t') text += u'\n';
      break_pending = false;
    }
    text += c;
  }
  // Only the first character of a run can meet a pending space or break; the rest of the run
  // is copied as it stands.
  void Append(std::u16string_view data, bool preformatted) {
    if (preformatted) {
      if (data.empty()) return;
      Put(data.front());
      text.append(data.substr(1));
      return;
    }
    for (std::size_t i = 0; i < data.size();) {
      if (IsWhite(data[i])) {
        // A run of white space only sets the flag, so "a  b" gives "a b" and a space at the very
        // end is never written. At the start, after a line feed or before a pending break it is
        // forgotten.
        space_pending = !text.empty() && !break_pending && text.back() != u'\n';
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < data.size() && (data[end] > u' ' || !IsWhite(data[end]))) ++end;
      if (space_pending) Put(u' ');
      space_pending = false;
      Put(data[i]);
      text.append(data.substr(i + 1, end - i - 1));
      i = end;
    }
  }

  // Space, tab, line feed, form feed and carriage return, as one test of a bit.
  static bool IsWhite(char16_t c) {
    constexpr std::uint64_t kWhite =
        1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\f' | 1ull << '\r';
    // The comparison must come first: it keeps the shift at 32 or less, while shifting a 64-bit
    // value by 64 or more is undefined.
    return c <= u' ' && (kWhite >> c & 1);
  }
};

// What innerText makes of an element of a tag: left out, a block of its own lines, white space
// kept as written.
enum TextRole : unsigned { kSkipped = 1, kBlock = 2, kKeepsWhite = 4 };

// By length, then name: most comparisons of a binary search end at the length.
constexpr bool TagBefore(std::string_view a, std::string_view b) {
  // "hr" comes before "dir" because it is shorter. The table and its search must both use this
  // order.
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

unsigned TextRoleOf(std::string_view tag) {
  static constexpr std::pair<std::string_view, unsigned> kRoles[] = {
      {"p", kBlock},
      {"dd", kBlock},
      {"dl", kBlock},
      {"dt", kBlock},
      {"h1", kBlock},
      {"h2", kBlock},
      {"h3", kBlock},
      {"h4", kBlock},
      {"h5", kBlock},
      {"h6", kBlock},
      {"hr", kBlock},
      {"li", kBlock},
      {"ol", kBlock},
      {"tr", kBlock},
      {"ul", kBlock},
      {"dir", kBlock},
      {"div", kBlock},
      {"nav", kBlock},
      {"pre", kBlock | kKeepsWhite},
      {"xmp", kBlock | kKeepsWhite},
      {"form", kBlock},
      {"head", kSkipped},
      {"main", kBlock},
      {"menu", kBlock},
      {"aside", kBlock},
      {"style", kSkipped},
      {"table", kBlock},
      {"title", kSkipped},
      {"center", kBlock},
      {"dialog", kBlock},
      {"figure", kBlock},
      {"footer", kBlock},
      {"header", kBlock},
      {"script", kSkipped},
      {"address", kBlock},
      {"article", kBlock},
      {"caption", kBlock},
      {"details", kBlock},
      {"listing", kBlock | kKeepsWhite},
      {"section", kBlock},
      {"fieldset", kBlock},
      {"frameset", kBlock},
      {"noscript", kSkipped},
      {"template", kSkipped},
      {"textarea", kKeepsWhite},
      {"plaintext", kBlock | kKeepsWhite},
      {"blockquote", kBlock},
  };
  // A row added out of order stops the build here; otherwise the binary search could silently miss
  // tags.
  static_assert(
      std::is_sorted(std::begin(kRoles), std::end(kRoles),
                     [](const auto& a, const auto& b) { return TagBefore(a.first, b.first); }));
  const auto* found = std::lower_bound(
      std::begin(kRoles), std::end(kRoles), tag,
      [](const auto& role, std::string_view t) { return TagBefore(role.first, t); });
  // lower_bound gives the first row not before the tag, which may be another tag's: "span" lands
  // on "aside". Hence the comparison, and 0 for a tag without a row.
  return found != std::end(kRoles) && found->first == tag ? found->second : 0;
}

// The text of the elements below `node`; `preformatted` counts the open elements that keep
// their white space.
void WriteInnerText(const Node& node, TextBuilder& out) {
  // A count instead of a flag, so that leaving an inner textarea doesn't end the white space
  // keeping of the pre around it.
  std::size_t preformatted = 0;
  const auto close = [&out](const Node& element, unsigned role) {
    if (role & kBlock) out.Break();
    const std::string& tag = element.tag_name();
    // The tab is written on leaving a cell, and only if something follows it, so a row of two
    // cells reads "a\tb" without a trailing tab.
    if ((tag == "td" || tag == "th") && element.next_sibling()) {
      out.space_pending = false;
      out.Put(u'\t');
    }
  };
  WalkTree(
      node,
      [&](const Node& c) {
        if (c.is_text()) {
          out.Append(c.data(), preformatted > 0);
          return false;
        }
        if (!c.is_element()) return false;
        const std::string& tag = c.tag_name();
        const unsigned role = TextRoleOf(tag);
        if (role & kSkipped) return false;
        // Unlike a block's break, this line feed is written at once, so two br in a row give two.
        // The pending break is cleared first, or "<p>a</p><br>b" would get two line feeds instead
        // of one.
        if (tag == "br") {
          out.space_pending = false;
          out.break_pending = false;
          out.Put(u'\n');
          return false;
        }
        if (role & kBlock) out.Break();
        // An element without children isn't entered, so it is closed here; returning true leaves
        // the closing to the second callback, which also undoes the count below.
        if (c.child_count() == 0) {
          close(c, role);
          return false;
        }
        if (role & kKeepsWhite) ++preformatted;
        return true;
      },
      [&](const Node& c) {
        const unsigned role = TextRoleOf(c.tag_name());
        if (role & kKeepsWhite) --preformatted;
        close(c, role);
      });
}

}  // namespace

Document::Document() : Node(NodeType::kDocument) {
  set_own_document(this);
}

void Document::set_charset(std::string_view label) {
  charset_ = CanonicalCharset(label);
  // Counts as a change even when the name stays the same, but leaves the structure version alone,
  // so the element index still holds.
  ContentChanged();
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
  // A body wins over a frameset, even one written before it.
  return body ? body : ChildElement(*html, "frameset");
}

Node* Document::title_element() const {
  // Searches the whole tree, so a title outside head is found too.
  const std::span<Node* const> titles = ElementsWithTag("title");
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
  // An empty title leaves the element in place without children.
  if (!title.empty()) element->AppendChild(Node::CreateText(std::move(title)));
}

std::vector<Embedding> Document::Embeddings() const {
  std::vector<Embedding> found;
  for (Node* element : ElementsByTagName(*this, "*"))
    if (IsOneOf(element->tag_name(), {"frame", "iframe", "object", "embed"}))
      found.push_back({element, element->content_document()});
  return found;
}

// The reference is to the index itself: the first lookup after a structure change refills it, so a
// caller that alters the tree while going through it needs a copy.
const std::vector<Node*>& Document::Elements() const {
  IndexElements();
  return elements_;
}

std::span<Node* const> Document::ElementsWithTag(std::string_view tag) const {
  IndexElements();
  // The map's std::less<> lets it be searched by string_view without building a string. The span
  // returned points into the map and dangles once the index is rebuilt.
  const auto found = by_tag_.find(tag);
  if (found == by_tag_.end()) return {};
  return found->second;
}

void Document::IndexElements() const {
  // Both versions start at 0, so without the flag a tree never indexed would pass for an
  // up-to-date one.
  if (elements_valid_ && elements_version_ == structure_version_) return;
  elements_.clear();
  by_tag_.clear();
  // A stack of places instead of recursion: documents may nest very deeply.
  std::vector<std::pair<const Node*, std::size_t>> stack{{this, 0}};
  // Stays valid while tags are added, because inserting into a std::map doesn't move its entries.
  std::pair<const std::string, std::vector<Node*>>* last = nullptr;
  while (!stack.empty()) {
    // These refer into the stack's top entry, which emplace_back below may move. The position is
    // therefore advanced before the push, and neither is used after it.
    auto& [parent, next] = stack.back();
    if (next == parent->child_count()) {
      stack.pop_back();
      continue;
    }
    Node* c = parent->child(next++);
    if (c->is_element()) {
      // Taken when first met, before its children are walked, which gives document order.
      elements_.push_back(c);
      // Runs of one tag are common (rows, paragraphs): the last list found is tried first.
      if (!last || last->first != c->tag_name()) last = &*by_tag_.try_emplace(c->tag_name()).first;
      last->second.push_back(c);
    }
    if (c->child_count() > 0) stack.emplace_back(c, 0);
  }
  elements_version_ = structure_version_;
  elements_valid_ = true;
}

// Returns a copy even when the document's index answers, so the caller may change the tree while
// going through the result.
std::vector<Node*> ElementsByTagName(const Node& root, std::string_view tag) {
  std::vector<Node*> found;
  const std::string lower = AsciiLower(tag);
  if (root.type() == NodeType::kDocument) {
    const auto& document = static_cast<const Document&>(root);
    if (lower == "*") return document.Elements();
    const std::span<Node* const> tagged = document.ElementsWithTag(lower);
    return std::vector<Node*>(tagged.begin(), tagged.end());
  }
  // The nodes are the tree's own, only reached through a const root.
  WalkTree(const_cast<Node&>(root), [&](Node& c) {
    if (c.is_element() && (lower == "*" || c.tag_name() == lower)) found.push_back(&c);
    return true;
  });
  return found;
}

// Looks at direct children only, not deeper.
Node* ChildElement(const Node& parent, std::string_view tag) {
  for (std::size_t i = 0; i < parent.child_count(); ++i)
    if (parent.child(i)->HasTag(tag)) return parent.child(i);
  return nullptr;
}

std::u16string TextContent(const Node& node) {
  std::u16string text;
  WalkTree(node, [&text](const Node& c) {
    if (c.is_text()) text += c.data();
    // Goes into elements whatever their tag, so script and style text is included, unlike in
    // InnerText.
    return c.is_element();
  });
  return text;
}

std::u16string InnerText(const Node& element) {
  TextBuilder out;
  WriteInnerText(element, out);
  // A break or space still pending is simply dropped here, so "<p>a</p><p>b</p>" gives "a\nb" with
  // nothing after it.
  return out.text;
}

}  // namespace host::dom
