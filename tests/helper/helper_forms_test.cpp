// Form watching and the conversion of what is typed into a form when it is submitted.
#include <gtest/gtest.h>

#include "browser/browser_properties.h"
#include "helper_fixture.h"
#include "host/com/open_browser.h"

namespace helper_test {
namespace {

using host::com::FireSubmit;
using host::com::FormSinkCount;

constexpr char16_t kTraditional[] = u"\u982D\u9AEE";  // 頭髮
constexpr char16_t kSimplified[] = u"\u5934\u53D1";   // 头发

class HelperFormsTest : public HelperTest {
 protected:
  static void CodePage(unsigned code_page) {
    Change([code_page](browser::Settings& s) { s.system_code_page = code_page; });
  }
  void HookForms(IWebBrowser2* browser) {
    ComPtr<browser::IIEBrowserHelper> hooks;
    ASSERT_EQ(site_.As(&hooks), S_OK);
    EXPECT_EQ(hooks->HookForms(browser), S_OK);
  }
};

TEST_F(HelperFormsTest, TypedTextIsSentInThePagesScriptUnlessTheSystemWritesIt) {
  struct Case {
    const char* page;
    unsigned code_page;
    bool convert_on_submit;
    const char16_t* typed;
    const char16_t* sent;
  };
  const Case cases[] = {
      // A GB page on a Big5 system: Simplified is sent.
      {"forms-gb.html", 950, true, kTraditional, kSimplified},
      {"forms-gb.html", 936, true, kTraditional, kTraditional},
      {"forms-gb.html", 54936, true, kTraditional, kTraditional},
      {"forms-gb.html", 950, false, kTraditional, kTraditional},
      // A Big5 page on a GBK system: Traditional is sent.
      {"forms-big5.html", 936, true, kSimplified, kTraditional},
      {"forms-big5.html", 950, true, kSimplified, kSimplified},
      // Another character set: sent as typed.
      {"forms-utf8.html", 950, true, kTraditional, kTraditional},
      {"forms-utf8.html", 936, true, kSimplified, kSimplified},
  };
  for (const Case& c : cases) {
    CodePage(c.code_page);
    Change([&c](browser::Settings& s) { s.convert_on_submit = c.convert_on_submit; });
    Attach();
    Navigate(c.page);
    const host::com::PageForm form = Form(top(), 1);
    Type(form, "name", c.typed);
    FireSubmit(form.browser.Get(), form.form);
    EXPECT_EQ(FieldValue(form, "name"), c.sent) << c.page << " " << c.code_page;
  }
}

TEST_F(HelperFormsTest, EveryControlOfTheFormIsConverted) {
  CodePage(950);
  Attach();
  Navigate("forms-gb.html");
  const host::com::PageForm form = Form(top(), 1);
  Type(form, "name", kTraditional);
  Type(form, "note", u"\u7B2C\u4E00\u884C\n\u982D\u9AEE");  // 第一行 頭髮, on two lines
  FireSubmit(form.browser.Get(), form.form);
  EXPECT_EQ(FieldValue(form, "name"), kSimplified);
  EXPECT_EQ(FieldValue(form, "note"), u"\u7B2C\u4E00\u884C\n\u5934\u53D1");
  EXPECT_EQ(FieldValue(form, "tag"), u"\u7B80\u4F53");  // 简体, already Simplified
  EXPECT_EQ(FieldValue(form, "code"), u"abc");
  // The other form is not touched.
  const host::com::PageForm search = Form(top(), 2);
  Type(search, "q", kTraditional);
  FireSubmit(form.browser.Get(), form.form);
  EXPECT_EQ(FieldValue(search, "q"), kTraditional);
}

TEST_F(HelperFormsTest, TheOriginalCharacterSetComesBackOnSubmit) {
  // A Big5 page that a conversion to Simplified relabelled gb2312.
  for (const bool convert : {true, false}) {
    Change([convert](browser::Settings& s) {
      s.alter_charset = true;
      s.convert_on_submit = convert;
    });
    Attach();
    Navigate("forms-gb.html");
    SetProperty(top(), browser::kOrigCharsetProperty, u"big5");
    const host::com::PageForm form = Form(top(), 1);
    Type(form, "name", kSimplified);
    FireSubmit(form.browser.Get(), form.form);
    EXPECT_EQ(Charset(top()), u"big5") << convert;
    EXPECT_EQ(FieldValue(form, "name"), convert ? kTraditional : kSimplified);
  }
}

TEST_F(HelperFormsTest, AFormIsWatchedOnceHoweverOftenItIsHooked) {
  // Zoom in on Ctrl+Alt+Z: a key pressed in a watched form is reported by the form and by the
  // document, two steps; a form watched twice would make it three.
  Change([](browser::Settings& s) { s.hot_keys[4] = 0xC000 | 'Z'; });
  CodePage(950);
  Attach();
  Navigate("forms-gb.html");
  for (int i = 0; i < 3; ++i) HookForms(top());
  const host::com::PageForm form = Form(top(), 1);
  EXPECT_EQ(FormSinkCount(form.browser.Get(), form.form), 1u);
  EXPECT_EQ(helper().form_connections(), 2u);
  host::com::FireKeyDown(form.browser.Get(), form.form, {'Z', true, true, false});
  EXPECT_EQ(Zoom(top()), u"120%");
}

TEST_F(HelperFormsTest, AFormWhoseConnectionCannotBeMadeLeavesNoRecord) {
  Attach();
  Load("forms-gb.html");
  host::com::FaultsOf(top())->form_events_refused = true;
  HookForms(top());
  EXPECT_EQ(helper().form_connections(), 0u);
  host::com::FaultsOf(top())->form_events_refused = false;
  HookForms(top());
  EXPECT_EQ(helper().form_connections(), 2u);
}

TEST_F(HelperFormsTest, LeavingThePageUnhooksEveryForm) {
  CodePage(950);
  Attach();
  Navigate("forms-gb.html");
  const host::com::PageForm first = Form(top(), 1);
  const host::com::PageForm second = Form(top(), 2);
  // The first form leaves the page: its connection is gone with it, and undoing it fails.
  first.form->parent()->RemoveChild(first.form);
  host::com::FireBeforeNavigate2(top(), Url());
  EXPECT_EQ(helper().form_connections(), 0u);
  EXPECT_EQ(FormSinkCount(second.browser.Get(), second.form), 0u);
  Type(second, "q", kTraditional);
  FireSubmit(second.browser.Get(), second.form);
  EXPECT_EQ(FieldValue(second, "q"), kTraditional);
}

TEST_F(HelperFormsTest, TheFormsOfFramesAreWatchedToo) {
  CodePage(950);
  Attach();
  Navigate("frameset.html");
  const host::com::PageForm form = Form(top(), 2);  // the middle frame's
  EXPECT_EQ(form.browser.Get(), Browser(2).Get());
  Type(form, "b", kTraditional);
  FireSubmit(form.browser.Get(), form.form);
  EXPECT_EQ(FieldValue(form, "b"), kSimplified);
}

}  // namespace
}  // namespace helper_test
