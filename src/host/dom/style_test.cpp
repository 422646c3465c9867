/*
 * Checks the style functions on small inputs, from parsing alone to changes in a tree. Inline
 * cases run on a bare element that is in no document, while the sheet test loads a page and edits
 * it through a StyleSheet. Results are compared as exact strings, so the serializer's spacing is
 * part of what is tested.
 */
#include "host/dom/style.h"

#include <gtest/gtest.h>

#include "host/dom/html_loader.h"

namespace host::dom {
namespace {

TEST(InlineStyleTest, ParsesDeclarations) {
  // Of the six parts, the empty one, "bad" and ":x" are dropped, which leaves three. The semicolon
  // inside url() must not split, and the comment must not end up in the last value.
  const std::vector<Declaration> declarations = ParseDeclarations(
      u" Font-Family : \"宋体\", SimSun ; color:red;; bad ; :x;"
      u" background: url(a;b.gif) /* note */ ");
  ASSERT_EQ(declarations.size(), 3u);
  EXPECT_EQ(declarations[0].property, u"font-family");
  EXPECT_EQ(declarations[0].value, u"\"宋体\", SimSun");
  EXPECT_EQ(declarations[1].value, u"red");
  EXPECT_EQ(declarations[2].value, u"url(a;b.gif)");
}

TEST(InlineStyleTest, GetsAndSetsAProperty) {
  // The two-declaration case shows which one counts: with a and then b, the value read is b, and
  // setting c leaves a alone.
  const struct {
    const char16_t* style;  // null: no style attribute
    const char16_t* value;  // set font-family to this
    const char16_t* before;
    const char16_t* after;  // the attribute afterwards, null: removed
  } cases[] = {
      {u"font-family: SimSun; color: red", u"mingliu", u"SimSun",
       u"font-family: mingliu; color: red"},
      {u"color:red", u"宋体", u"", u"color: red; font-family: 宋体"},
      {nullptr, u"宋体", u"", u"font-family: 宋体"},
      {u"FONT-FAMILY: a; font-family: b", u"c", u"b", u"font-family: a; font-family: c"},
      {u"font-family: a; color: red", u"", u"a", u"color: red"},
      {u"font-family: a", u"", u"a", nullptr},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Node> element = Node::CreateElement("p");
    if (c.style) element->SetAttribute("style", c.style);
    EXPECT_EQ(GetStyleProperty(*element, u"font-family"), c.before) << (c.style ? 1 : 0);
    // The mixed-case name must find the same declaration as the lower-case one.
    SetStyleProperty(*element, u"Font-Family", c.value);
    // Looked up only after the change, which may have added, replaced or removed the attribute.
    const std::u16string* after = element->GetAttribute("style");
    if (c.after) {
      ASSERT_NE(after, nullptr);
      EXPECT_EQ(*after, c.after);
      EXPECT_EQ(GetStyleProperty(*element, u"font-family"), c.value);
    } else {
      EXPECT_EQ(after, nullptr);
    }
  }
}

TEST(StyleSheetTest, ReadsAndReplacesEachStyleElementsText) {
  auto document = ParseHtml(
      "<style>body { font-family: SimSun }</style><p>x</p>"
      "<style>/* c */ @import url(a.css); p, td { color: red; font: 12px 宋体 }"
      " @media print { p { color: black } }</style>");
  std::vector<StyleSheet> sheets = StyleSheets(*document);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].css_text(), u"body { font-family: SimSun }");

  const std::vector<StyleRule> rules = sheets[1].Rules();
  // The comment yields no rule, and the p inside @media stays within its parent's body instead of
  // counting as a fourth.
  ASSERT_EQ(rules.size(), 3u);
  EXPECT_EQ(rules[0].selector, u"@import url(a.css)");
  EXPECT_EQ(rules[1].selector, u"p, td");
  ASSERT_EQ(rules[1].declarations.size(), 2u);
  EXPECT_EQ(rules[1].declarations[1].value, u"12px 宋体");
  EXPECT_EQ(rules[2].selector, u"@media print");
  EXPECT_EQ(rules[2].body, u"p { color: black }");

  sheets[0].set_css_text(u"body { font-family: mingliu }");
  // A fresh list of sheets reads the new text, which shows that the change went into the tree and
  // not just into this sheet object.
  EXPECT_EQ(StyleSheets(*document)[0].css_text(), u"body { font-family: mingliu }");
  EXPECT_EQ(sheets[0].owner()->child_count(), 1u);
  sheets[0].set_css_text(u"");
  EXPECT_EQ(sheets[0].owner()->child_count(), 0u);
}

}  // namespace
}  // namespace host::dom
