// The toolbar form driven as a person drives it, on real pages of the host's browser.
#include "ui/band_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "browser/helper_interface.h"
#include "browser/ids.h"
#include "browser/page_conversion.h"
#include "platform/com/com_object.h"
#include "platform/com/guid.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/device_context.h"
#include "platform/win32/global_memory.h"
#include "toolkit/colors.h"
#include "ui/band_form_factory.h"
#include "ui/band_form_test_support.h"

namespace ui {
namespace {

using browser::SharedState;
using platform::ComPtr;
using testing::Click;
using testing::Part;

// 这是 and 這是: the page's first words before and after a conversion to Traditional.
constexpr std::u16string_view kSimplifiedStart = u"\u8FD9\u662F";
constexpr std::u16string_view kTraditionalStart = u"\u9019\u662F";

// compare cuts the count to the text's length, so a text shorter than the start gives false and
// does not throw.
bool StartsWith(const std::u16string& text, std::u16string_view start) {
  return text.compare(0, start.size(), start) == 0;
}

using BandFormTest = testing::ToolbarTest;

TEST_F(BandFormTest, FactoryMakesAChildOfTheSiteOnTheWindowList) {
  EXPECT_FALSE(CreateBandForm(nullptr));
  // A handle that was valid once: the factory must notice that its window is gone, not merely test
  // for null.
  HWND gone = testing::MakeWindow("Gone");
  DestroyWindow(gone);
  EXPECT_FALSE(CreateBandForm(gone));
  EXPECT_TRUE(SharedState::Get().BandWindows().empty());

  Make();
  EXPECT_EQ(GetParent(window_), site_);
  EXPECT_TRUE(IsWindowVisible(window_));
  EXPECT_EQ(SharedState::Get().BandWindows(), std::vector<HWND>{window_});
  // What the band reports as its sizes: two page buttons of 26, a button height of 24.
  EXPECT_EQ(form_->Width(), 348);
  // The form is taller than its bar: 47 is the client height from the constructor, while the
  // buttons are 24 high.
  EXPECT_EQ(form_->Height(), 47);
  EXPECT_EQ(form_->PageButtonsWidth(), 52);
  EXPECT_EQ(form_->ButtonHeight(), 24);
  form_->Show(false);
  EXPECT_FALSE(IsWindowVisible(window_));

  // Destroying the adapter destroys the form, which must both close its window and take it off the
  // process's list.
  form_.reset();
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_TRUE(SharedState::Get().BandWindows().empty());
}

TEST_F(BandFormTest, ANewToolbarResetsTheProcessFlags) {
  // Both flags start as true, so finding them false proves that making the form wrote them.
  SharedState::Get().conversion_busy = true;
  SharedState::Get().themed_toolbar = true;
  Make();
  EXPECT_FALSE(SharedState::Get().conversion_busy);
  EXPECT_FALSE(SharedState::Get().themed_toolbar) << "no visual styles here";
}

TEST_F(BandFormTest, BackgroundIsErasedWithTheColourOfTheSettings) {
  // The options dialog's reset writes the button face as the system colour it is.
  struct Case {
    // The text as it stands in the settings file. 1193046 is 0x123456 with red in the lowest byte,
    // hence RGB(0x56, 0x34, 0x12).
    const char* key;  // null: no key
    COLORREF fill;
  } cases[] = {{nullptr, toolkit::ColorToRGB(toolkit::clBtnFace)},
               {"1193046", RGB(0x56, 0x34, 0x12)},
               {"-2147483633", toolkit::ColorToRGB(toolkit::clBtnFace)}};
  // The case without a key has to come first, since a key written by a later case stays in the
  // settings.
  for (const Case& c : cases) {
    if (c.key) SharedState::Get().SettingsIni()->WriteStringValue("Interface", "BKColor", c.key);
    // The colour is read once, while the form is made, so each case needs a new form.
    Make();
    platform::DeviceContext context(348, 47);
    EXPECT_EQ(SendMessageA(window_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&context), 0), 1);
    ASSERT_FALSE(context.Ops().empty());
    EXPECT_EQ(context.Ops()[0].kind, platform::DrawOp::Kind::kFillRect);
    EXPECT_EQ(context.Ops()[0].fill, c.fill) << (c.key ? c.key : "no key");
    form_.reset();
  }
}

// The helper object as page conversion reaches it: it sees the process's state while the
// conversion runs, and can act on the toolbar then, as a message handled meanwhile would.
class WatchingHelper : public platform::ComObject<browser::IIEBrowserHelper> {
 public:
  // The conversion under test calls HookForms on this object; the general IDispatch calls just
  // report failure.
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT HookForms(IWebBrowser2*) override {
    // Sampled in the middle of a conversion, the one moment at which the busy flag and the
    // hand-converted list can be seen set.
    busy.push_back(SharedState::Get().conversion_busy);
    hand_converted.push_back(SharedState::Get().IsHandConverted(page));
    if (during) during();
    return S_OK;
  }
  // Serves only as an identity to look up on the list; it holds no reference to the page.
  const void* page = nullptr;
  std::function<void()> during;
  std::vector<bool> busy;
  std::vector<bool> hand_converted;

 protected:
  void* FindInterface(REFIID riid) override {
    return riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
  }
};

ComPtr<WatchingHelper> Watch(IWebBrowser2* page) {
  auto helper = platform::MakeComObject<WatchingHelper>();
  helper->page = page;
  // The helper is stored as a page property named by its class id, which is where conversion finds
  // it.
  platform::Bstr name(platform::WideStringFromGUID(browser::kHelperClsid));
  platform::Variant value = platform::Variant::Adopt(platform::VariantDispatch(helper.Get()));
  browser::OleCheck(page->PutProperty(name.Get(), *value));
  return helper;
}

TEST_F(BandFormTest, PageButtonConvertsWhileBusyAndOnTheHandConvertedList) {
  // With the character set changed and the helper on, conversion has the helper watch forms.
  Change([](browser::Settings& s) { s.alter_charset = true; });
  Make();
  ComPtr<IWebBrowser2> page = testing::OpenSimplifiedPage();
  form_->SetBandBrowser(page.Get());
  ComPtr<WatchingHelper> helper = Watch(page.Get());
  // A second page command while the first runs does nothing.
  helper->during = [&] { EXPECT_TRUE(Click(window_, "ToolButton2")); };

  // The click on ToolButton2 runs inside this one. A page that ends up Traditional, with a single
  // entry in each record, shows that the inner command was dropped and not queued.
  ASSERT_TRUE(Click(window_, "ToolButton1"));
  EXPECT_TRUE(StartsWith(testing::BodyText(page.Get()), kTraditionalStart));
  EXPECT_EQ(helper->busy, std::vector<bool>{true});
  EXPECT_EQ(helper->hand_converted, std::vector<bool>{true});
  // Both marks last only as long as the conversion, so the next command finds the page free.
  EXPECT_FALSE(SharedState::Get().conversion_busy);
  EXPECT_FALSE(SharedState::Get().IsHandConverted(page.Get()));

  // The right-click menu's page command, the other way.
  helper->during = nullptr;
  ASSERT_TRUE(Click(window_, "webSim2"));
  EXPECT_TRUE(StartsWith(testing::BodyText(page.Get()), kSimplifiedStart));
  // One more entry than before: the menu's command went through the helper as the button's did.
  EXPECT_EQ(helper->busy.size(), 2u);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(BandFormTest, PageButtonDoesNothingWhileAConversionRuns) {
  Make();
  ComPtr<IWebBrowser2> page = testing::OpenSimplifiedPage();
  form_->SetBandBrowser(page.Get());
  // Stands in for a running conversion. It is set after Make, because a new form clears the flag.
  SharedState::Get().conversion_busy = true;
  ASSERT_TRUE(Click(window_, "ToolButton1"));
  EXPECT_TRUE(StartsWith(testing::BodyText(page.Get()), kSimplifiedStart));
  EXPECT_FALSE(SharedState::Get().IsHandConverted(page.Get()));
  EXPECT_TRUE(SharedState::Get().conversion_busy) << "the running conversion still owns it";
}

TEST_F(BandFormTest, PageButtonNamesTheFirstMissingCodePage) {
  // Converting needs both code pages, and Traditional is checked first: with both missing, only
  // that message appears.
  struct Case {
    bool big5;
    bool gbk;
    const char* text;
  } cases[] = {
      {false, true, "Traditional Chinese Support is not installed!"},
      {true, false, "Simplified Chinese Support is not installed!"},
      {false, false, "Traditional Chinese Support is not installed!"},
  };
  Make();
  ComPtr<IWebBrowser2> page = testing::OpenSimplifiedPage();
  form_->SetBandBrowser(page.Get());
  for (const Case& c : cases) {
    // 950 is the Traditional Chinese code page (Big5) and 936 the Simplified one (GBK).
    platform::SetCodePageInstalled(950, c.big5);
    platform::SetCodePageInstalled(936, c.gbk);
    boxes_.clear();
    ASSERT_TRUE(Click(window_, "ToolButton1"));
    ASSERT_EQ(boxes_.size(), 1u) << c.text;
    EXPECT_EQ(boxes_[0].text, c.text);
    // The box belongs to the toolbar's window, which the form passes along with the command.
    EXPECT_EQ(boxes_[0].owner, window_);
    EXPECT_TRUE(StartsWith(testing::BodyText(page.Get()), kSimplifiedStart)) << c.text;
    // A refused command must not leave the flag set, or later page commands would do nothing.
    EXPECT_FALSE(SharedState::Get().conversion_busy);
  }
}

void SetClipboardText(const std::u16string& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Counts the terminating null: two characters take 6 bytes.
  const std::size_t size = (text.size() + 1) * 2;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), text.c_str(), size);
  GlobalUnlock(block);
  // From here on the system owns the block, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

std::u16string ClipboardText() {
  // The odd text matches no expected value, so a clipboard that cannot be opened shows up as a
  // failed comparison.
  if (!OpenClipboard(nullptr)) return u"<cannot open>";
  std::u16string text;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    // The block may be larger than what was asked for, so this can take in the terminator and
    // bytes after it; the return below cuts at the first null.
    text.assign(static_cast<const char16_t*>(GlobalLock(block)), GlobalSize(block) / 2);
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text.substr(0, text.find(u'\0'));
}

TEST_F(BandFormTest, ClipboardButtonsAndMenuItemsConvertTheClipboard) {
  struct Case {
    // Buttons and menu items alike are found by component name.
    const char* part;
    std::u16string before;
    std::u16string after;
  } cases[] = {
      {"ToolButton4", u"\u5934\u53D1", u"\u982D\u9AEE"},  // 头发 -> 頭髮
      {"ToolButton5", u"\u982D\u9AEE", u"\u5934\u53D1"},
      {"ClipTrad2", u"\u5934\u53D1", u"\u982D\u9AEE"},
      {"ClipSim2", u"\u982D\u9AEE", u"\u5934\u53D1"},
  };
  Make();
  // The clipboard commands do not consult the busy flag.
  SharedState::Get().conversion_busy = true;
  // Each case puts its own text on the clipboard, so no case depends on the result of the one
  // before.
  for (const Case& c : cases) {
    SetClipboardText(c.before);
    ASSERT_TRUE(Click(window_, c.part));
    EXPECT_EQ(ClipboardText(), c.after) << c.part;
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(BandFormTest, SettingsHideButtonGroupsAndTheBarClosesTheGap) {
  struct Case {
    bool helper, clip, zoom;
    std::vector<std::string> hidden;
    // Buttons are 26 wide and separators 6. With everything shown, 7 buttons and 4 separators come
    // before it: 182 + 24 = 206. Hiding the clipboard or zoom group takes 58 away and leaves 148,
    // hiding the helper group takes 32 and leaves 174, and with all hidden 52 + 6 = 58 remain.
    int options_left;  // of ToolButton7
  } cases[] = {
      {true, true, true, {}, 206},
      {true, false, true, {"ToolButton3", "ToolButton4", "ToolButton5"}, 148},
      {true, true, false, {"ToolButton12", "ToolButton10", "ToolButton11"}, 148},
      {false, true, true, {"ToolButton9", "ToolButton8"}, 174},
      {false,
       false,
       false,
       {"ToolButton3", "ToolButton4", "ToolButton5", "ToolButton9", "ToolButton8", "ToolButton12",
        "ToolButton10", "ToolButton11"},
       58},
  };
  const char* all[] = {"ToolButton1",  "ToolButton2",  "ToolButton3", "ToolButton4",
                       "ToolButton5",  "ToolButton9",  "ToolButton8", "ToolButton12",
                       "ToolButton10", "ToolButton11", "ToolButton6", "ToolButton7"};
  for (const Case& c : cases) {
    // Changed before Make, since the form reads these switches only while it is being made.
    Change([&](browser::Settings& s) {
      s.helper_enabled = c.helper;
      s.show_clip_btn = c.clip;
      s.show_zoom_btn = c.zoom;
    });
    Make();
    for (const char* name : all) {
      const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), name) != c.hidden.end();
      // Separators are checked too: one left visible would shift the buttons after it.
      EXPECT_EQ(Part(window_, name).visible, !hidden) << name << " of case " << c.options_left;
    }
    EXPECT_EQ(Part(window_, "ToolButton7").bounds.left, c.options_left);
    form_.reset();
  }
}

TEST_F(BandFormTest, HiddenButtonsCommandsStayOnTheRightClickMenu) {
  Change([](browser::Settings& s) {
    s.helper_enabled = false;
    s.show_clip_btn = false;
    s.show_zoom_btn = false;
  });
  Make();
  // A hidden button cannot be clicked, so the commands below are reachable through the menu alone.
  EXPECT_FALSE(Click(window_, "ToolButton4"));
  SetClipboardText(u"\u5934\u53D1");
  ASSERT_TRUE(Click(window_, "ClipTrad2"));
  EXPECT_EQ(ClipboardText(), u"\u982D\u9AEE");
  // There is no page to convert here, yet the mode is still stored.
  ASSERT_TRUE(Click(window_, "AutoTrad2"));
  EXPECT_EQ(Now().auto_convert_mode, browser::acToTraditional);
  ASSERT_TRUE(Click(window_, "ZoomIn2"));
  // The form has no browser in this test, so there is nothing to step and the hint shows 100%.
  EXPECT_EQ(Part(window_, "ZoomHintWindow").caption, "100%");
}

}  // namespace
}  // namespace ui
