// The add-URL dialog from the toolbar's menu: the entry recorded in memory and in the settings
// file, the question about auto zoom, the page's zoom.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/win32/keyboard.h"
#include "ui/add_auto_zoom_form.h"
#include "ui/band_refresh.h"
#include "ui/options_dialog_test_support.h"

namespace ui {
namespace {

using browser::SharedState;
using platform::ComPtr;
using testing::Part;
using testing::Set;

class AddAutoZoomTest : public testing::OptionsDialogTest {
 protected:
  void SetUp() override {
    OptionsDialogTest::SetUp();
    Make();
    page_ = testing::OpenSimplifiedPage();
    host::com::DocumentOf(page_.Get())->set_path("/docs/page.htm");
    form_->SetBandBrowser(page_.Get());
  }
  // Opens the dialog from the menu, types `url` and `zoom`, and gives OK (its button).
  void Confirm(const std::string& url, const std::string& zoom) {
    platform::SetModalWindowHandler([&](HWND dialog) {
      EXPECT_EQ(Set(dialog, "Edit1", url), "");
      EXPECT_EQ(Set(dialog, "SpinEdit1", zoom), "");
      EXPECT_TRUE(testing::Click(dialog, "BitBtn1"));
      return IDCANCEL;  // the button's OK wins
    });
    ASSERT_TRUE(testing::Click(window_, "AddZoomList1"));
    platform::SetModalWindowHandler(nullptr);
  }
  std::vector<std::string> Questions() const {
    std::vector<std::string> texts;
    for (const platform::MessageBoxCall& box : boxes_)
      if (box.caption == "Kestrova") texts.push_back(box.text);
    return texts;
  }

  ComPtr<IWebBrowser2> page_;
};

TEST_F(AddAutoZoomTest, AutoZoomOffAndTheAnswerNo) {
  platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
    boxes_.push_back(call);
    return IDNO;
  });
  int refreshed = 0;
  const HWND counter = testing::MakeWindow("Counter", 0, [&](HWND, UINT m, WPARAM, LPARAM) {
    if (m == WM_BANDREFRESH) ++refreshed;
    return LRESULT{0};
  });
  SharedState::Get().AddBandWindow(counter);
  Confirm("http://host/*", "150");
  EXPECT_EQ(Questions(), (std::vector<std::string>{
                             "Auto-Zoom is not activated at the meantime.\r\nActivate it now?"}));
  EXPECT_EQ(boxes_[0].type, MB_ICONINFORMATION | MB_YESNO);
  EXPECT_EQ(Key("Zoom_Ex", "AutoURLCount"), "1");
  EXPECT_EQ(Key("Zoom_Ex", "AutoZoomURL1"), "http://host/*");
  EXPECT_EQ(Key("Zoom_Ex", "AutoZoomValue1"), "150");
  EXPECT_EQ(Key("Zoom", "AutoZoom"), std::nullopt);
  EXPECT_FALSE(Now().auto_zoom_enabled);
  EXPECT_EQ(testing::Zoom(page_.Get()), u"150%");  // zoomed all the same
  EXPECT_EQ(refreshed, 0);
  SharedState::Get().RemoveBandWindow(counter);
  DestroyWindow(counter);
}

TEST_F(AddAutoZoomTest, TheAnswerYesSwitchesAutoZoomOnAndAnOnSwitchAsksNothing) {
  platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
    boxes_.push_back(call);
    return IDYES;
  });
  Confirm("http://host/*", "150");
  EXPECT_TRUE(Now().auto_zoom_enabled);
  EXPECT_EQ(Key("Zoom", "AutoZoom"), "1");
  EXPECT_EQ(Part(window_, "ToolButton8").image, 11);  // every toolbar refreshed
  Confirm("http://other/*", "120");
  EXPECT_EQ(Questions().size(), 1u);
}

TEST_F(AddAutoZoomTest, TheSamePatternChangesItsZoomOnlyAndOtherCaseIsANewEntry) {
  Change([](browser::Settings& s) { s.auto_zoom_enabled = true; });
  Confirm("http://host/*", "150");
  Confirm("http://x/*", "110");
  Confirm("http://host/*", "200");
  EXPECT_EQ(Key("Zoom_Ex", "AutoURLCount"), "2");
  EXPECT_EQ(Key("Zoom_Ex", "AutoZoomValue1"), "200");
  Confirm("HTTP://Host/*", "90");  // kept as typed, a new entry
  EXPECT_EQ(Key("Zoom_Ex", "AutoURLCount"), "3");
  EXPECT_EQ(Key("Zoom_Ex", "AutoZoomURL3"), "HTTP://Host/*");
  // An empty text is an entry with an empty pattern.
  Confirm("", "100");
  EXPECT_EQ(Key("Zoom_Ex", "AutoZoomURL4"), "");
  const browser::Settings now = Now();
  ASSERT_EQ(now.auto_zoom_list.size(), 4u);
  EXPECT_EQ(now.auto_zoom_list[0].zoom, 200);
  EXPECT_EQ(now.auto_zoom_list[3].pattern, "");
}

TEST_F(AddAutoZoomTest, ALongTextIsSavedWholeAndKeptCutInMemory) {
  Change([](browser::Settings& s) { s.auto_zoom_enabled = true; });
  const std::string url = "http://" + std::string(60, 'h') + "/*";
  Confirm(url, "150");
  Confirm(url, "160");  // compared with the 48 bytes kept: a second entry
  EXPECT_EQ(Key("Zoom_Ex", "AutoURLCount"), "2");
  EXPECT_EQ(Key("Zoom_Ex", "AutoZoomURL2"), url);
  EXPECT_EQ(Now().auto_zoom_list[1].pattern, url.substr(0, 48));
}

// Enter while a number past the limit is still being typed gives OK without the spin edit
// losing the focus: the zoom is kept within 10 to 400 all the same.
TEST_F(AddAutoZoomTest, TheZoomStaysWithinItsLimitsHoweverOkIsGiven) {
  Change([](browser::Settings& s) { s.auto_zoom_enabled = true; });
  TAddAutoZoom dialog(nullptr);
  platform::SetModalWindowHandler([&](HWND window) {
    EXPECT_EQ(Set(window, "Edit1", "http://host/*"), "");
    EXPECT_EQ(Set(window, "SpinEdit1", "999"), "");
    dialog.PressKey(VK_RETURN);
    return IDCANCEL;
  });
  EXPECT_EQ(dialog.ShowModal(), toolkit::mrOk);
  platform::SetModalWindowHandler(nullptr);
  EXPECT_EQ(Key("Zoom_Ex", "AutoZoomValue1"), "400");
  // Cancel records nothing.
  TAddAutoZoom cancelled(nullptr);
  platform::SetModalWindowHandler([&](HWND window) {
    EXPECT_EQ(Set(window, "Edit1", "http://cancelled/*"), "");
    cancelled.PressKey(VK_ESCAPE);
    return IDOK;
  });
  EXPECT_EQ(cancelled.ShowModal(), toolkit::mrCancel);
  platform::SetModalWindowHandler(nullptr);
  EXPECT_EQ(Now().auto_zoom_list.size(), 1u);
}

TEST_F(AddAutoZoomTest, ItsTextsFollowTheCodePage) {
  struct Case {
    unsigned code_page;
    const char* caption;
    const char* url;
    int charset;
  } cases[] = {
      {1252, " Auto-zoom this URL", "URL:", 0},
      {950, " 將下列網址加到自動縮放的清單", "網址:", 136},
      {54936, " 将下列网址加到自动缩放的清单", "网址:", 134},
  };
  for (const Case& c : cases) {
    platform::SetSystemCodePage(c.code_page);
    TAddAutoZoom dialog(nullptr);
    EXPECT_EQ(dialog.Font().Charset, c.charset);
    testing::ExpectPart(dialog.Handle(), "AddAutoZoom", c.caption);
    testing::ExpectPart(dialog.Handle(), "Label1", c.url);
  }
}

// Without a page to zoom the entry is still recorded and saved.
TEST_F(AddAutoZoomTest, WithoutABrowserTheEntryIsStillSaved) {
  Change([](browser::Settings& s) { s.auto_zoom_enabled = true; });
  TAddAutoZoom dialog(nullptr);
  dialog.Edit1->SetText("http://alone/*");
  dialog.SpinEdit1->SetValue(130);
  dialog.BitBtn1->Click();
  EXPECT_EQ(Key("Zoom_Ex", "AutoZoomURL1"), "http://alone/*");
}

}  // namespace
}  // namespace ui
