// The hot keys: which key presses match which entries, what each entry does to the window's top
// page or to the clipboard, and what keeps them from acting.
#include <gtest/gtest.h>

#include "browser/page_zoom.h"
#include "helper_fixture.h"

namespace helper_test {
namespace {

using host::com::FireKeyDown;
using host::com::KeyPress;

constexpr std::uint16_t kCtrlAlt = 0xC000;
constexpr char16_t kGbStart[] = u"\u8BF7\u8F93\u5165";    // 请输入
constexpr char16_t kTradStart[] = u"\u8ACB\u8F38\u5165";  // 請輸入

class HelperKeysTest : public HelperTest {
 protected:
  // The seven entries: page to Traditional, to Simplified, clipboard to Traditional, to
  // Simplified, zoom in, zoom out, zoom to 100%.
  static void Keys(browser::HotKeyTable table) {
    Change([table](browser::Settings& s) { s.hot_keys = table; });
  }
  void SetUp() override {
    HelperTest::SetUp();
    Attach();
    Navigate("forms-gb.html");
    SetClipboardText(u"\u5934\u53D1");  // 头发
  }
  void Press(const KeyPress& key) { FireKeyDown(top(), nullptr, key); }
};

TEST_F(HelperKeysTest, AShortcutIsTheKeyCodeWithItsModifiers) {
  struct Case {
    std::uint16_t entry;  // zoom in
    KeyPress key;
    bool zooms;
  };
  const Case cases[] = {
      {kCtrlAlt | 'T', {'T', true, true, false}, true},
      {kCtrlAlt | 'T', {'T', false, false, false}, false},
      {kCtrlAlt | 'T', {'T', true, true, true}, false},
      {'T', {'T', false, false, false}, true},
      {'T', {'T', true, true, false}, false},
      {0x2000 | 0x70, {0x70, false, false, true}, true},  // Shift+F1
      // Only the low 16 bits of the key code count.
      {kCtrlAlt | 'T', {0x10000 | 'T', true, true, false}, true},
  };
  for (const Case& c : cases) {
    Keys({0, 0, 0, 0, c.entry, 0, 0});
    browser::SetZoom(top(), 100);
    Press(c.key);
    EXPECT_EQ(Zoom(top()), c.zooms ? u"110%" : u"100%") << std::hex << c.entry;
  }
}

TEST_F(HelperKeysTest, EntriesThatShareAShortcutAllRunInTableOrder) {
  Keys({0, 0, 0, 0, kCtrlAlt | 'Z', kCtrlAlt | 'Z', 0});
  browser::SetZoom(top(), 150);
  Press({'Z', true, true, false});
  EXPECT_EQ(Zoom(top()), u"150%");  // in to 160%, then out again
  Keys({kCtrlAlt | 'C', 0, kCtrlAlt | 'C', 0, 0, 0, 0});
  Press({'C', true, true, false});
  EXPECT_TRUE(BodyText(top()).starts_with(kTradStart));
  EXPECT_EQ(ClipboardText(), u"\u982D\u9AEE");
}

TEST_F(HelperKeysTest, WhileAPageIsConvertedByHandNothingAtAllHappens) {
  Keys({kCtrlAlt | 'C', 0, kCtrlAlt | 'C', 0, kCtrlAlt | 'C', 0, 0});
  browser::SharedState::Get().conversion_busy = true;
  Press({'C', true, true, false});
  EXPECT_TRUE(BodyText(top()).starts_with(kGbStart));
  EXPECT_EQ(ClipboardText(), u"\u5934\u53D1");
  EXPECT_EQ(Zoom(top()), u"");
  EXPECT_FALSE(browser::SharedState::Get().IsHandConverted(top()));
  EXPECT_TRUE(browser::SharedState::Get().conversion_busy);
}

TEST_F(HelperKeysTest, AnEntryOfZeroIsNoHotKey) {
  // As start-up leaves the table when the settings name no keys: all seven entries are 0. A
  // key code beyond one byte, or 0, works out as shortcut 0 and must match none of them.
  Keys({0, 0, 0, 0, 0, 0, 0});
  for (const KeyPress& key :
       {KeyPress{0x1F5, false, false, false}, KeyPress{0x1F5, true, true, true},
        KeyPress{0, false, false, false}}) {
    Press(key);
    EXPECT_TRUE(BodyText(top()).starts_with(kGbStart)) << key.key_code;
    EXPECT_EQ(ClipboardText(), u"\u5934\u53D1") << key.key_code;
    EXPECT_EQ(Zoom(top()), u"") << key.key_code;
  }
}

TEST_F(HelperKeysTest, ThePageConversionTakesTheBrowserOffTheHandConvertedListAfter) {
  Keys({kCtrlAlt | 'T', 0, 0, 0, 0, 0, 0});
  Press({'T', true, true, false});
  EXPECT_TRUE(BodyText(top()).starts_with(kTradStart));
  EXPECT_FALSE(browser::SharedState::Get().IsHandConverted(top()));
  EXPECT_FALSE(browser::SharedState::Get().conversion_busy);
}

TEST_F(HelperKeysTest, EachConnectionThatReportsTheKeyRunsItsActions) {
  Keys({0, 0, 0, 0, kCtrlAlt | 'Z', 0, 0});
  // In a form: the form's connection and the document's.
  const host::com::PageForm form = Form(top(), 1);
  FireKeyDown(form.browser.Get(), form.form, {'Z', true, true, false});
  EXPECT_EQ(Zoom(top()), u"120%");
  // In a frame's form the key reaches only the form's connection, and zooms the top page.
  Navigate("frameset.html");
  const host::com::PageForm framed = Form(top(), 1);
  FireKeyDown(framed.browser.Get(), framed.form, {'Z', true, true, false});
  EXPECT_EQ(Zoom(top()), u"110%");
  // A frame's own document is not listened to.
  FireKeyDown(Browser(3).Get(), nullptr, {'Z', true, true, false});
  EXPECT_EQ(Zoom(top()), u"110%");
}

TEST_F(HelperKeysTest, TheZoomEntriesStepAndReset) {
  Keys({0, 0, 0, 0, kCtrlAlt | 'I', kCtrlAlt | 'O', kCtrlAlt | 'R'});
  Press({'I', true, true, false});
  Press({'I', true, true, false});
  EXPECT_EQ(Zoom(top()), u"120%");
  Press({'O', true, true, false});
  EXPECT_EQ(Zoom(top()), u"110%");
  Press({'R', true, true, false});
  EXPECT_EQ(Zoom(top()), u"100%");
}

}  // namespace
}  // namespace helper_test
