/*
 * Parses small forms and checks which pairs a submit sends and how set values read back. Page
 * returns the owner of the tree, so each test keeps it alive while it uses the node pointers taken
 * from it.
 */
#include "host/dom/form_controls.h"

#include <gtest/gtest.h>

#include "host/dom/html_loader.h"

namespace host::dom {
namespace {

std::unique_ptr<Document> Page(const char* form) {
  return ParseHtml(std::string("<body>") + form + "</body>");
}

// The page must hold a form, since front() on an empty list is undefined.
Node& FirstForm(Document& page) {
  return *ElementsByTagName(page, "form").front();
}

TEST(FormControls, WhatASubmitSends) {
  auto page = Page(
      "<form><input name=a value=1><input name=b><input type=CHECKBOX name=c>"
      "<input type=checkbox name=d checked><input type=radio name=e value=x checked>"
      "<input type=submit name=f value=Go><input type=button name=g><input type=image name=h>"
      "<input type=file name=i><input type=reset name=j><input name=k disabled value=2>"
      "<input value=nameless><textarea name=l>line one\nline two</textarea>"
      "<select name=m><option>first<option value=v2 selected>second</select>"
      "<select name=n><option>only</select><select name=o></select>"
      "<input type=hidden name=p value=h></form>");
  using Fields = std::vector<std::pair<std::u16string, std::u16string>>;
  // Missing from the result are c (unchecked), f to j (buttons, image and file), k (disabled) and
  // the input without a name. Being left out, c also shows that type=CHECKBOX is recognised in
  // capitals.
  EXPECT_EQ(SubmittedFields(FirstForm(*page)), (Fields{{u"a", u"1"},
                                                       {u"b", u""},
                                                       {u"d", u"on"},
                                                       {u"e", u"x"},
                                                       {u"l", u"line one\nline two"},
                                                       {u"m", u"v2"},
                                                       {u"n", u"only"},
                                                       {u"o", u""},
                                                       {u"p", u"h"}}));
}

TEST(FormControls, ValuesAsTypedOrChosen) {
  auto page = Page(
      "<form><input name=a value=1><textarea name=b>old</textarea>"
      "<select name=c><option value=x>X<option value=y>Y</select></form>");
  // These pointers outlast the calls below, which change attributes and child text but not the
  // controls themselves.
  const std::vector<Node*> controls = FormControls(FirstForm(*page));
  ASSERT_EQ(controls.size(), 3u);
  SetControlValue(*controls[0], u"typed");
  SetControlValue(*controls[1], u"new text");
  // Matches the second option by its value attribute "y"; its text is "Y".
  SetControlValue(*controls[2], u"y");
  EXPECT_EQ(ControlValue(*controls[0]), u"typed");
  EXPECT_EQ(ControlValue(*controls[1]), u"new text");
  EXPECT_EQ(TextContent(*controls[1]), u"new text");  // what a saved page shows
  EXPECT_EQ(ControlValue(*controls[2]), u"y");
  // A value that no option has is kept as the select's own.
  SetControlValue(*controls[2], u"z");
  // The second option is still marked selected here, but the select's own attribute is read first.
  EXPECT_EQ(ControlValue(*controls[2]), u"z");
  EXPECT_TRUE(IsValueAttribute("VALUE"));
  EXPECT_FALSE(IsValueAttribute("values"));
}

}  // namespace
}  // namespace host::dom
