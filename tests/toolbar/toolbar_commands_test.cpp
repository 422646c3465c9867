// The toolbar driven as a person drives it: through the host's browser window, its clicks on
// buttons and menu items, the page it converts and zooms, and the hint it shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/com/open_browser.h"
#include "host/run_command.h"
#include "platform/browser/html_document.h"
#include "platform/browser/html_element.h"
#include "platform/browser/html_style.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/machine.h"
#include "platform/win32/pumping_thread.h"
#include "product_fixture.h"

namespace toolbar_test {
namespace {

using platform::ComPtr;

// The body's zoom as the page holds it.
std::string BodyZoom(IWebBrowser2* browser) {
  ComPtr<IDispatch> dispatch;
  ComPtr<IHTMLDocument2> document;
  ComPtr<IHTMLElement> body;
  ComPtr<IHTMLStyle> style;
  ComPtr<IHTMLStyle3> style3;
  platform::Variant zoom;
  if (FAILED(browser->get_Document(dispatch.Put())) || FAILED(dispatch.As(&document)) ||
      FAILED(document->get_body(body.Put())) || FAILED(body->get_style(style.Put())) ||
      FAILED(style.As(&style3)) || FAILED(style3->get_zoom(zoom.Put())) || zoom->vt != VT_BSTR)
    return "?";
  std::string text;
  for (char16_t c : platform::BstrView(zoom->bstrVal)) text += static_cast<char>(c);
  return text;
}

class ToolbarTest : public ProductTest {};

TEST_F(ToolbarTest, PageButtonsConvertThePageTheyAreShownWith) {
  auto gbk = Open("gbk.html");
  ASSERT_TRUE(gbk->bands->Click("ToolButton1"));
  EXPECT_NE(PageText(gbk->browser.Get()).find("歡迎光臨"), std::string::npos);

  auto big5 = Open("big5.html");
  const std::string before = PageText(big5->browser.Get());
  ASSERT_TRUE(big5->bands->Click("webSim2"));  // the same command from the right-click menu
  EXPECT_NE(PageText(big5->browser.Get()), before);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ToolbarTest, AMissingCodePageIsNamedAndThePageLeftAlone) {
  auto gbk = Open("gbk.html");
  platform::SetCodePageInstalled(950, false);
  const std::string before = PageText(gbk->browser.Get());
  ASSERT_TRUE(gbk->bands->Click("ToolButton1"));
  EXPECT_EQ(PageText(gbk->browser.Get()), before);
  ASSERT_EQ(boxes_.size(), 1u);
  // 繁 in GBK: the Traditional support is the one named.
  EXPECT_NE(boxes_[0].text.find("\xB7\xB1"), std::string::npos);
}

TEST_F(ToolbarTest, ZoomStepsShowTheirHintForOneSecondAfterTheLast) {
  auto page = Open("gbk.html");
  const auto hint = [&page] { return page->Part("ZoomHintWindow"); };
  ASSERT_TRUE(page->bands->Click("ToolButton10"));
  EXPECT_EQ(BodyZoom(page->browser.Get()), "110%");
  EXPECT_TRUE(hint().visible);
  EXPECT_EQ(hint().caption, "110%");

  platform::AdvanceClock(500);
  platform::PumpMessages();
  ASSERT_TRUE(page->bands->Click("ToolButton10"));
  EXPECT_EQ(hint().caption, "120%");
  platform::AdvanceClock(600);
  platform::PumpMessages();
  EXPECT_TRUE(hint().visible);  // 1100 ms after the first step, 600 after the second
  platform::AdvanceClock(400);
  platform::PumpMessages();
  EXPECT_FALSE(hint().visible);

  ASSERT_TRUE(page->bands->Click("ToolButton11"));
  EXPECT_EQ(BodyZoom(page->browser.Get()), "110%");
  ASSERT_TRUE(page->bands->Click("ZoomReset"));
  EXPECT_EQ(BodyZoom(page->browser.Get()), "100%");
}

TEST_F(ToolbarTest, TheAutomaticModeReachesTheToolbarsOfEveryWindow) {
  Product();
  auto mine = Open("gbk.html");
  platform::PumpingThread other;
  std::unique_ptr<BrowserWindow> theirs = other.Run([this] { return Open("big5.html"); });

  EXPECT_EQ(theirs->Part("ToolButton8").image, 5);
  ASSERT_TRUE(mine->bands->Click("AutoTrad"));
  EXPECT_EQ(mine->Part("ToolButton8").image, 6);
  EXPECT_EQ(theirs->Part("ToolButton8").image, 6);
  ASSERT_TRUE(mine->bands->Click("AutoZoom1"));
  EXPECT_EQ(theirs->Part("ToolButton8").image, 12);
  // Choosing the mode converted the page at once.
  EXPECT_NE(PageText(mine->browser.Get()).find("歡迎光臨"), std::string::npos);

  other.Run([&theirs] { theirs.reset(); });
}

TEST_F(ToolbarTest, TheMenusCheckTheModeWhenTheyOpen) {
  WriteSettings("[Text_Convert]\nAutoConvert=1\n[Zoom]\nAutoZoom=1\nZoomIncrement=25\n");
  auto page = Open("gbk.html");
  EXPECT_EQ(page->Part("ToolButton8").image, 13);
  // Opening a menu through one of its items sets the marks and the captions.
  ASSERT_TRUE(page->bands->Click("ZoomIn2"));
  EXPECT_TRUE(page->Part("AutoSim2").checked);
  EXPECT_TRUE(page->Part("AutoZoom2").checked);
  EXPECT_EQ(page->Part("AutoCon2").image, 7);
  EXPECT_EQ(BodyZoom(page->browser.Get()), "125%");
}

// The open command of the stand-in browser, as the README's demo runs it.
class OpenCommandTest : public ProductTest {
 protected:
  int Run(const std::vector<std::string>& words, std::string* out = nullptr) {
    return RunBrowser(words, out);
  }
};

TEST_F(OpenCommandTest, ClicksSavesAndDrawsTheToolbar) {
  const std::string lib = library_.string();
  ASSERT_EQ(Run({"regsvr", lib}), 0);
  std::string out;
  const std::string saved = (dir_ / "out.html").string();
  const std::string picture = (dir_ / "toolbar.png").string();
  ASSERT_EQ(Run({"open", PagePath("gbk.html"), "--band", lib, "--click", "ToolButton10", "--click",
                 "ToolButton1", "--click", "Options2", "--screenshot", picture, "--save", saved},
                &out),
            0)
      << out;
  EXPECT_NE(out.find("[click] ToolButton1"), std::string::npos) << out;
  EXPECT_NE(out.find("[hint] 110%"), std::string::npos) << out;
  // The options dialog, closed by its close box as the steps run out.
  EXPECT_NE(out.find("[dialog] Kestrova - "), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(picture));
  std::ifstream in(saved, std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  EXPECT_NE(page.str().find("zoom: 110%"), std::string::npos);
}

TEST_F(OpenCommandTest, WhatCannotBeDoneIsSaid) {
  const std::string lib = library_.string();
  std::string out;
  EXPECT_EQ(Run({"open", PagePath("gbk.html"), "--band", lib}, &out), 1);
  EXPECT_NE(out.find("register it first"), std::string::npos) << out;
  ASSERT_EQ(Run({"regsvr", lib}), 0);
  EXPECT_EQ(Run({"open", PagePath("gbk.html"), "--band", lib, "--click", "NoSuchButton"}, &out), 1);
  EXPECT_NE(out.find("no part named NoSuchButton"), std::string::npos) << out;

  // A picture that cannot be written keeps nothing else from being saved.
  std::ofstream(dir_ / "file") << "x";
  const std::string picture = (dir_ / "file/toolbar.png").string();
  const std::string saved = (dir_ / "saved.html").string();
  EXPECT_EQ(
      Run({"open", PagePath("gbk.html"), "--band", lib, "--screenshot", picture, "--save", saved},
          &out),
      1);
  EXPECT_NE(out.find("cannot write the picture " + picture +
                     ": a folder on the way is missing or is not a folder"),
            std::string::npos)
      << out;
  EXPECT_TRUE(fs::exists(saved));
}

}  // namespace
}  // namespace toolbar_test
