/*
 * Reads and rewrites CSS by scanning text, with no cached parse: each query parses the attribute
 * or the <style> text again, so it sees the tree as it is now. Comments are stripped first, then
 * declarations are split at semicolons and at their first colon. Setting a property parses the
 * attribute, edits the list and serializes it back, which also normalizes spacing and drops
 * comments and malformed parts. Sheets go through the same declaration parser for the body of each
 * ordinary rule.
 */
#include "host/dom/style.h"

namespace host::dom {
namespace {

bool IsWhite(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

std::u16string LowerAscii(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return lower;
}

// Splits at `separator` where it stands outside quotes and brackets.
std::vector<std::u16string_view> SplitOutside(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> parts;
  char16_t quote = 0;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (quote) {
      if (c == u'\\')
        ++i;
      else if (c == quote)
        quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'(' || c == u'[') {
      ++depth;
    } else if ((c == u')' || c == u']') && depth > 0) {
      --depth;
    } else if (c == separator && depth == 0) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::u16string WithoutComments(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
      const std::size_t end = text.find(u"*/", i + 2);
      if (end == std::u16string_view::npos) break;
      // This is the closing slash; the loop's ++i then steps past it.
      i = end + 1;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::vector<Declaration> ParseDeclarations(std::u16string_view text) {
  std::vector<Declaration> declarations;
  // The parts are views into this string, so it must live through the loop, and each declaration
  // copies what it keeps.
  const std::u16string plain = WithoutComments(text);
  for (std::u16string_view part : SplitOutside(plain, u';')) {
    // Only the first colon divides, so "background: url(http:x)" keeps the later one in its value.
    const std::size_t colon = part.find(u':');
    if (colon == std::u16string_view::npos) continue;
    const std::u16string_view property = Trim(part.substr(0, colon));
    if (property.empty()) continue;
    declarations.push_back({LowerAscii(property), std::u16string(Trim(part.substr(colon + 1)))});
  }
  return declarations;
}

std::u16string SerializeDeclarations(const std::vector<Declaration>& declarations) {
  std::u16string text;
  for (const Declaration& d : declarations) {
    if (!text.empty()) text += u"; ";
    text += d.property + u": " + d.value;
  }
  return text;
}

std::u16string GetStyleProperty(const Node& element, std::u16string_view property) {
  const std::u16string* style = element.GetAttribute("style");
  if (!style) return {};
  const std::u16string name = LowerAscii(property);
  std::u16string value;
  // The last declaration wins, as in CSS.
  for (const Declaration& d : ParseDeclarations(*style))
    if (d.property == name) value = d.value;
  return value;
}

void SetStyleProperty(Node& element, std::u16string_view property, std::u16string_view value) {
  const std::u16string* style = element.GetAttribute("style");
  std::vector<Declaration> declarations =
      style ? ParseDeclarations(*style) : std::vector<Declaration>();
  const std::u16string name = LowerAscii(property);
  const std::u16string_view trimmed = Trim(value);
  std::size_t last = declarations.size();
  for (std::size_t i = 0; i < declarations.size(); ++i)
    if (declarations[i].property == name) last = i;
  // An empty value erases every declaration of the name: removing just the last would let an
  // earlier one take effect again. A new value changes the last in its place, since that is the
  // one GetStyleProperty reads.
  if (trimmed.empty()) {
    std::erase_if(declarations, [&](const Declaration& d) { return d.property == name; });
  } else if (last < declarations.size()) {
    declarations[last].value = std::u16string(trimmed);
  } else {
    declarations.push_back({name, std::u16string(trimmed)});
  }
  if (declarations.empty())
    element.RemoveAttribute("style");
  else
    element.SetAttribute("style", SerializeDeclarations(declarations));
}

std::u16string StyleSheet::css_text() const {
  return TextContent(*owner_);
}

// The children are removed first, whatever their kind, and each is destroyed as the returned
// pointer is dropped. Empty text leaves the element with no child at all.
void StyleSheet::set_css_text(std::u16string text) {
  while (owner_->child_count() > 0) owner_->RemoveChild(owner_->child(0));
  if (!text.empty()) owner_->AppendChild(Node::CreateText(std::move(text)));
}

std::vector<StyleRule> StyleSheet::Rules() const {
  std::vector<StyleRule> rules;
  const std::u16string text = WithoutComments(css_text());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find(u'{', pos);
    const std::size_t semicolon = text.find(u';', pos);
    // A statement at-rule without a block ("@import url(a.css);").
    if (semicolon < open) {
      const std::u16string_view statement =
          Trim(std::u16string_view(text).substr(pos, semicolon - pos));
      if (!statement.empty()) rules.push_back({std::u16string(statement), {}, {}});
      pos = semicolon + 1;
      continue;
    }
    if (open == std::u16string::npos) break;
    // Counting nested braces lets "@media print { p { } }" end at its outer brace.
    int depth = 1;
    std::size_t close = open + 1;
    for (; close < text.size() && depth > 0; ++close) {
      if (text[close] == u'{') ++depth;
      if (text[close] == u'}') --depth;
    }
    const std::u16string_view selector = Trim(std::u16string_view(text).substr(pos, open - pos));
    // After a match, `close` is one past the brace: for "a{b}" it is 4, so the body ends at 3 and
    // is "b". An unclosed block runs to the end of the text.
    const std::size_t body_end = depth == 0 ? close - 1 : close;
    const std::u16string_view body =
        std::u16string_view(text).substr(open + 1, body_end - open - 1);
    StyleRule rule{std::u16string(selector), {}, std::u16string(Trim(body))};
    // An at-rule's block may hold whole rules, so it stays as text in `body` and its declarations
    // stay empty.
    if (!selector.starts_with(u"@")) rule.declarations = ParseDeclarations(body);
    rules.push_back(std::move(rule));
    pos = close;
  }
  return rules;
}

std::vector<StyleSheet> StyleSheets(const Document& document) {
  std::vector<StyleSheet> sheets;
  for (Node* element : ElementsByTagName(document, "style")) sheets.emplace_back(element);
  return sheets;
}

}  // namespace host::dom
