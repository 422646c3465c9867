// The toolbar's two menus: their captions, their check marks and the automatic mode they set.
#include <gtest/gtest.h>

#include "ui/band_form_factory.h"
#include "ui/band_form_test_support.h"

namespace ui {
namespace {

using browser::SharedState;
using platform::ComPtr;
using testing::Click;
using testing::Part;

using BandMenusTest = testing::ToolbarTest;

TEST_F(BandMenusTest, RightClickMenuShowsTheZoomStep) {
  // 25 differs from the fixture's step of 10, so a caption with a fixed number would fail.
  Change([](browser::Settings& s) { s.zoom_increment = 25; });
  Make();
  // Opening the menu (to reach a sub-menu item) sets the captions.
  ASSERT_TRUE(Click(window_, "AutoNone2"));
  // The stored text ends in a blank, so "Zoom in " followed by 25 and a percent sign gives "Zoom
  // in 25%".
  EXPECT_EQ(Part(window_, "ZoomIn2").caption, "Zoom in 25%");
  EXPECT_EQ(Part(window_, "ZoomOut2").caption, "Zoom out 25%");
  EXPECT_EQ(Part(window_, "webTrad2").caption, "Webpage: Sim > Trad");
  EXPECT_EQ(Part(window_, "AddZoomList2").caption, "Set auto-zoom value of this URL");
}

TEST_F(BandMenusTest, CaptionsFollowTheSystemCodePage) {
  struct Case {
    unsigned code_page;
    const char* auto_trad;  // UTF-8
    const char* zoom_in;
  } cases[] = {
      {950, "自動轉為繁體中文", "放大 10%"},
      {936, "自动转为繁体中文", "放大 10%"},
      {54936, "自动转为繁体中文", "放大 10%"},
      {1252, "Traditional Chinese (auto)", "Zoom in 10%"},
  };
  for (const Case& c : cases) {
    platform::SetSystemCodePage(c.code_page);
    // The machine and the settings each hold the code page, and both are changed before the form
    // is made, so they agree throughout its life.
    Change([&](browser::Settings& s) { s.system_code_page = c.code_page; });
    Make();
    ASSERT_TRUE(Click(window_, "AutoZoom2"));
    // AutoTrad belongs to the drop-down menu, yet only a right-click item was clicked: the
    // captions of both menus must be in place by then.
    EXPECT_EQ(Part(window_, "AutoTrad").caption, c.auto_trad) << c.code_page;
    EXPECT_EQ(Part(window_, "ZoomIn2").caption, c.zoom_in) << c.code_page;
    form_.reset();
  }
}

TEST_F(BandMenusTest, MenusCheckTheModeAndTheSwitchWhenTheyOpen) {
  Make();
  // Changed elsewhere (by another toolbar, the options dialog): the menus show it on opening.
  Change([](browser::Settings& s) {
    // Set after the form exists, so marks worked out only at creation would be out of date here.
    s.auto_convert_mode = browser::acToSimplified;
    s.auto_zoom_enabled = true;
  });
  ASSERT_TRUE(Click(window_, "ToolButton8"));  // opens the drop-down, chooses nothing
  EXPECT_TRUE(Part(window_, "AutoSim").checked);
  EXPECT_FALSE(Part(window_, "AutoNone").checked);
  EXPECT_TRUE(Part(window_, "AutoZoom1").checked);

  ASSERT_TRUE(Click(window_, "webTrad2"));  // opens the right-click menu on the way
  EXPECT_TRUE(Part(window_, "AutoSim2").checked);
  // 7 is the plain padlock with an S. Auto zoom is on, but the menu item does not take the picture
  // with the small z, 13, that the toolbar button shows in this state.
  EXPECT_EQ(Part(window_, "AutoCon2").image, 7);
  EXPECT_TRUE(Part(window_, "AutoZoom2").checked);
}

TEST_F(BandMenusTest, ModeIsSavedShownAndConvertsThePageAtOnce) {
  struct Case {
    const char* item;
    browser::TAutoConvertMode mode;
    bool auto_zoom;
    // The mode gives 5, 6 or 7, and auto zoom adds 6: Traditional with auto zoom is 6 + 6 = 12.
    int image;
    const char16_t* page_start;  // 這是 or 这是
  } cases[] = {
      {"AutoTrad", browser::acToTraditional, false, 6, u"\u9019\u662F"},
      {"AutoSim2", browser::acToSimplified, false, 7, u"\u8FD9\u662F"},
      {"AutoTrad2", browser::acToTraditional, true, 12, u"\u9019\u662F"},
      {"AutoSim", browser::acToSimplified, true, 13, u"\u8FD9\u662F"},
      {"AutoNone2", browser::acNone, true, 11, u"\u8FD9\u662F"},
      {"AutoNone", browser::acNone, false, 5, u"\u8FD9\u662F"},
  };
  Make();
  for (const Case& c : cases) {
    // A fresh Simplified page for each row keeps one row's conversion out of the next, so the
    // AutoNone rows show that manual mode leaves the text alone.
    ComPtr<IWebBrowser2> page = testing::OpenSimplifiedPage();
    form_->SetBandBrowser(page.Get());
    // Set before the click, because the button's picture is expected to reflect both the new mode
    // and this switch.
    Change([&](browser::Settings& s) { s.auto_zoom_enabled = c.auto_zoom; });
    ASSERT_TRUE(Click(window_, c.item));
    EXPECT_EQ(Now().auto_convert_mode, c.mode) << c.item;
    // The file is read straight after the click, so the mode must already be flushed, written as
    // the enum's number.
    EXPECT_NE(SettingsFile().find("AutoConvert=" + std::to_string(c.mode)), std::string::npos)
        << c.item;
    EXPECT_EQ(Part(window_, "ToolButton8").image, c.image) << c.item;
    // The first character differs between the scripts and the second is the same in both, so two
    // characters tell which script the page is in.
    EXPECT_EQ(testing::BodyText(page.Get()).substr(0, 2), c.page_start) << c.item;
    // A flag left set would make the next row's conversion be skipped.
    EXPECT_FALSE(SharedState::Get().conversion_busy) << c.item;
  }
}

TEST_F(BandMenusTest, ModeConversionSkipsWhileBusyAndChecksNoCodePage) {
  Make();
  ComPtr<IWebBrowser2> page = testing::OpenSimplifiedPage();
  form_->SetBandBrowser(page.Get());
  // Set by hand to stand for a conversion already under way.
  SharedState::Get().conversion_busy = true;
  ASSERT_TRUE(Click(window_, "AutoTrad"));
  EXPECT_EQ(Now().auto_convert_mode, browser::acToTraditional) << "the mode changes all the same";
  EXPECT_EQ(testing::BodyText(page.Get()).substr(0, 2), u"\u8FD9\u662F");
  // The skipped command must leave the flag as it found it, since it belongs to the conversion
  // that set it.
  EXPECT_TRUE(SharedState::Get().conversion_busy);

  // Unlike the page command, no code page is checked: no box, even with Big5 missing.
  SharedState::Get().conversion_busy = false;
  platform::SetCodePageInstalled(950, false);
  ASSERT_TRUE(Click(window_, "AutoSim"));
  EXPECT_FALSE(SharedState::Get().conversion_busy);
  // The fixture's handler records each message box in boxes_, so an empty list means none was
  // shown.
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace ui
