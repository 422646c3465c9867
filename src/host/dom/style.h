// Styles: an element's inline style attribute as ordered declarations, and the document's
// <style> elements as style sheets whose text can be read and replaced.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/dom/document.h"

namespace host::dom {

// "font-family: SimSun" is {u"font-family", u"SimSun"}: the property lower-cased, both trimmed,
// "!important" left in the value.
struct Declaration {
  std::u16string property;
  std::u16string value;
};

// Splits at the semicolons that are outside quotes and brackets; parts without a colon or a
// property are dropped, as a browser drops them.
std::vector<Declaration> ParseDeclarations(std::u16string_view text);
// "a: 1; b: 2".
std::u16string SerializeDeclarations(const std::vector<Declaration>& declarations);

// An element's inline style property by its CSS name ("font-family"); empty when not set.
// Shorthands are not expanded: "font" is what the "font" declaration says.
std::u16string GetStyleProperty(const Node& element, std::u16string_view property);
// Sets (empty value: removes) the last declaration of the property, or adds one at the end, and
// rewrites the style attribute; an attribute left with no declaration is removed.
void SetStyleProperty(Node& element, std::u16string_view property, std::u16string_view value);

// A rule of a sheet: for "p, td { color: red }" the selector "p, td" and its declarations. An
// at-rule keeps its prelude as selector ("@media print") and its block text in `body`.
struct StyleRule {
  std::u16string selector;
  std::vector<Declaration> declarations;
  std::u16string body;
};

// A <style> element seen as a sheet. It holds only the element, so it stays valid as long as
// the element does, and its text is the element's text.
class StyleSheet {
 public:
  explicit StyleSheet(Node* owner) : owner_(owner) {}
  Node* owner() const { return owner_; }
  std::u16string css_text() const;
  // Replaces the element's children by one text node.
  void set_css_text(std::u16string text);
  // The rules of the current text, comments left out.
  std::vector<StyleRule> Rules() const;

 private:
  Node* owner_;
};

// One sheet per <style> element, in document order (linked sheets are not loaded).
std::vector<StyleSheet> StyleSheets(const Document& document);

}  // namespace host::dom
