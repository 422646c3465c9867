// Automatic conversion and zoom as pages load, on the download path (the whole page while the
// top page loads) and the document path (each document as it completes), in the orderings a
// browser fires its events in.
#include <gtest/gtest.h>

#include "browser/page_zoom.h"
#include "helper_fixture.h"
#include "host/com/open_browser.h"

namespace helper_test {
namespace {

using host::com::FireDocumentComplete;
using host::com::FireDownloadComplete;
using host::com::FormSinkCount;

// The start of each page's text, Simplified as written and Traditional once converted.
constexpr char16_t kGbStart[] = u"\u8BF7\u8F93\u5165";    // 请输入
constexpr char16_t kTradStart[] = u"\u8ACB\u8F38\u5165";  // 請輸入
constexpr char16_t kFrameGb[] = u"\u8FD9\u662F";          // 这是
constexpr char16_t kFrameTrad[] = u"\u9019\u662F";        // 這是

bool StartsWith(const std::u16string& text, std::u16string_view start) {
  return text.starts_with(start);
}

class HelperLoadingTest : public HelperTest {
 protected:
  static void Mode(browser::TAutoConvertMode mode) {
    Change([mode](browser::Settings& s) { s.auto_convert_mode = mode; });
  }
  static void AutoZoom(std::vector<browser::TAutoZoomEntry> list) {
    Change([&list](browser::Settings& s) {
      s.auto_zoom_enabled = true;
      s.auto_zoom_list = list;
    });
  }
  // The page loaded as before, then shown afresh without a navigation, as a refresh does.
  void Refresh(const std::string& page) {
    Navigate(page);
    Load(page);
  }
  std::size_t WatchedForms() const {
    std::size_t n = 0;
    for (const host::com::PageForm& form : host::com::PageForms(top()))
      n += FormSinkCount(form.browser.Get(), form.form);
    return n;
  }
};

TEST_F(HelperLoadingTest, EachDocumentOfAFramesetConvertsAsItCompletes) {
  Mode(browser::acToTraditional);
  Attach();
  Navigate("frameset.html");
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(StartsWith(BodyText(Browser(i).Get()), kFrameTrad)) << i;
  // The two forms of the frames are watched, each once.
  EXPECT_EQ(WatchedForms(), 2u);
  EXPECT_EQ(helper().form_connections(), 2u);
  EXPECT_EQ(helper().navigation_count(), 0);
  EXPECT_EQ(helper().completed_url(), helper().top_url());
}

TEST_F(HelperLoadingTest, WithoutAModeFormsAreStillWatchedAndPagesZoomed) {
  Mode(browser::acNone);
  AutoZoom({{150, "file:///*/forms-gb.html"}});
  Attach();
  Navigate("forms-gb.html");
  EXPECT_TRUE(StartsWith(BodyText(top()), kGbStart));
  EXPECT_EQ(Zoom(top()), u"150%");
  EXPECT_EQ(WatchedForms(), 2u);
}

TEST_F(HelperLoadingTest, ARefreshConvertsTheWholePageWhenItsDownloadCompletes) {
  Change([](browser::Settings& s) { s.alter_charset = true; });
  Attach();
  Refresh("frameset.html");
  Mode(browser::acToTraditional);
  // No BeforeNavigate2: no navigation is pending, and the page is still loading.
  FireDownloadComplete(top());
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(StartsWith(BodyText(Browser(i).Get()), kFrameTrad)) << i;
  // This conversion never relabels the page, whatever AlterWBCharset says.
  EXPECT_EQ(Charset(top()), u"gb2312");
  EXPECT_EQ(helper().form_connections(), 2u);
}

TEST_F(HelperLoadingTest, TheDownloadPathWaitsWhileANavigationIsPending) {
  Attach();
  Navigate("forms-gb.html");
  Mode(browser::acToTraditional);
  Load("forms-big5.html");
  host::com::FireBeforeNavigate2(top(), Url());
  FireDownloadComplete(top());
  EXPECT_EQ(helper().form_connections(), 0u);  // unhooked at the navigation, not hooked again
  // Its DocumentComplete converts it.
  Mode(browser::acToSimplified);
  FireDocumentComplete(top(), Url());
  EXPECT_EQ(helper().form_connections(), 1u);
  EXPECT_FALSE(StartsWith(BodyText(top()), u"\u8ACB"));
}

TEST_F(HelperLoadingTest, WhatTheDownloadPathPassesOver) {
  struct Case {
    const char* what;
    std::function<void()> set_up;
    bool goes_on;  // zooms and watches the forms, without converting
  };
  const Case cases[] = {
      {"a page converted by hand", [this] { browser::SharedState::Get().AddHandConverted(top()); },
       false},
      {"a page that is complete", [this] { host::com::SetReadyState(top(), READYSTATE_COMPLETE); },
       false},
      {"the empty page", [this] { host::com::FireNavigateComplete2(top(), u"about:blank"); },
       false},
      {"an out-of-range mode", [] { Mode(browser::TAutoConvertMode{3}); }, true},
  };
  for (const Case& c : cases) {
    Mode(browser::acNone);
    Attach();
    Refresh("forms-gb.html");
    Mode(browser::acToTraditional);
    AutoZoom({{120, "file:///*"}});
    c.set_up();
    FireDownloadComplete(top());
    EXPECT_TRUE(StartsWith(BodyText(top()), kGbStart)) << c.what;
    EXPECT_EQ(Zoom(top()), c.goes_on ? u"120%" : u"") << c.what;
    EXPECT_EQ(WatchedForms(), c.goes_on ? 2u : 0u) << c.what;
    browser::SharedState::Get().RemoveHandConverted(top());
  }
}

TEST_F(HelperLoadingTest, TheHandConvertedListKeepsOnlyTheDownloadPathAway) {
  AutoZoom({{130, "file:///*"}});
  Attach();
  Refresh("forms-gb.html");
  Mode(browser::acToTraditional);
  browser::SharedState::Get().AddHandConverted(top());
  FireDownloadComplete(top());
  EXPECT_EQ(Zoom(top()), u"");  // not even the zoom
  EXPECT_TRUE(StartsWith(BodyText(top()), kGbStart));
  FireDocumentComplete(top(), Url());
  EXPECT_EQ(Zoom(top()), u"130%");
  EXPECT_TRUE(StartsWith(BodyText(top()), kTradStart));
}

TEST_F(HelperLoadingTest, EveryDocumentCompleteZoomsTheTopPageByTheTopUrl) {
  // Only the top page's URL matches; each frame's completion still zooms the top page.
  AutoZoom({{140, "file:///*/frameset.html"}});
  Attach();
  Load("frameset.html");
  host::com::FireNavigateComplete2(top(), Url());
  for (int i : {1, 2, 3, 0}) {
    Change([](browser::Settings& s) { s.auto_zoom_enabled = false; });
    host::com::SetReadyState(top(), READYSTATE_LOADING);
    EXPECT_NE(Zoom(top()), u"140%") << i;
    Change([](browser::Settings& s) { s.auto_zoom_enabled = true; });
    FireDocumentComplete(Browser(i).Get(), Url(i));
    EXPECT_EQ(Zoom(top()), u"140%") << i;
    // Put back by hand, for the next event to show its own zoom.
    browser::SetZoom(top(), 100);
  }
}

TEST_F(HelperLoadingTest, TheEmptyPagesDocumentCompleteCountsAndZoomsOnly) {
  Mode(browser::acToTraditional);
  AutoZoom({{110, "file:///*"}});
  Attach();
  Load("forms-gb.html");
  host::com::FireNavigateComplete2(top(), Url());
  host::com::FireBeforeNavigate2(top(), Url());
  FireDocumentComplete(top(), u"about:blank");
  EXPECT_EQ(helper().navigation_count(), 0);
  EXPECT_EQ(Zoom(top()), u"110%");
  EXPECT_TRUE(StartsWith(BodyText(top()), kGbStart));
  EXPECT_EQ(helper().form_connections(), 0u);
}

TEST_F(HelperLoadingTest, ADocumentThatFailsToConvertGetsNoFormsWatched) {
  Mode(browser::acToTraditional);
  Attach();
  Load("forms-gb.html");
  host::com::FaultsOf(top())->null_body = true;
  FireDocumentComplete(top(), Url());
  EXPECT_EQ(helper().form_connections(), 0u);
  host::com::FaultsOf(top())->null_body = false;
  FireDocumentComplete(top(), Url());
  EXPECT_EQ(helper().form_connections(), 2u);
}

TEST_F(HelperLoadingTest, AnInvalidPatternNoLongerKeepsThePageFromItsConversion) {
  // Searched from the last entry: the invalid one first, then the one that matches.
  AutoZoom({{120, "file:///*"}, {300, "file:///[*"}});
  Attach();
  Refresh("forms-gb.html");
  Mode(browser::acToTraditional);
  FireDownloadComplete(top());
  EXPECT_TRUE(StartsWith(BodyText(top()), kTradStart));
  EXPECT_EQ(Zoom(top()), u"120%");
  EXPECT_EQ(helper().form_connections(), 2u);
}

TEST_F(HelperLoadingTest, ANestedDownloadCompleteZoomsAndLeavesTheConversionToTheOuterOne) {
  AutoZoom({{125, "file:///*"}});
  Change([](browser::Settings& s) { s.auto_zoom_enabled = false; });
  Attach();
  Refresh("frameset.html");
  Mode(browser::acToTraditional);
  bool nested = false;
  // While the outer run converts the top document, the browser reports another download and a
  // frame's completion; the outer run found the zoom off, the nested one finds it on.
  host::com::FaultsOf(top())->on_body = [&] {
    nested = true;
    Change([](browser::Settings& s) { s.auto_zoom_enabled = true; });
    FireDownloadComplete(top());
    EXPECT_EQ(Zoom(top()), u"125%");
    FireDocumentComplete(Browser(3).Get(), Url(3));
    EXPECT_TRUE(StartsWith(BodyText(Browser(3).Get()), kFrameGb));  // left to the outer run
  };
  FireDownloadComplete(top());
  EXPECT_TRUE(nested);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(StartsWith(BodyText(Browser(i).Get()), kFrameTrad)) << i;
  EXPECT_EQ(WatchedForms(), 2u);
  // The outer run cleared the flag: the next document's completion converts it.
  Load("forms-gb.html");
  FireDocumentComplete(top(), Url());
  EXPECT_TRUE(StartsWith(BodyText(top()), kTradStart));
}

}  // namespace
}  // namespace helper_test
