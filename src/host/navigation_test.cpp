// The events of a navigation as a sink of the browser receives them.
#include "host/navigation.h"

#include <gtest/gtest.h>

#include "host/com/browser_events.h"
#include "host/com/com_test_support.h"
#include "host/com/open_browser.h"
#include "platform/browser/html_events.h"
#include "platform/com/connection_point.h"

namespace host {
namespace {

using platform::ComPtr;

// A sink that answers only IDispatch, as the events are a dispinterface, and writes down each
// event with what it says.
class RecordingSink final : public platform::ComObject<IDispatch> {
 public:
  explicit RecordingSink(IWebBrowser2* top) : top_(top) {}
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    std::string line = Name(id);
    EXPECT_EQ(flags, DISPATCH_METHOD);
    if (params && params->cArgs >= 2) {
      // Last first: the browser is the first declared argument, the URL by reference after it.
      const VARIANT& browser = params->rgvarg[params->cArgs - 1];
      const VARIANT& url = params->rgvarg[params->cArgs - 2];
      EXPECT_EQ(browser.vt, VT_DISPATCH);
      EXPECT_EQ(url.vt, VT_BYREF | VT_VARIANT);
      line += " " + Which(static_cast<IWebBrowser2*>(browser.pdispVal));
      const std::u16string text(platform::BstrView(url.pvarVal->bstrVal));
      line += text.ends_with(u".html") ? "" : " ?url";
    }
    if (id == DISPID_BEFORENAVIGATE2) {
      EXPECT_EQ(params->cArgs, 7u);
      EXPECT_EQ(params->rgvarg[0].vt, VT_BYREF | VT_BOOL);  // Cancel
      if (cancel) *params->rgvarg[0].pboolVal = VARIANT_TRUE;
    }
    READYSTATE state;
    top_->get_ReadyState(&state);
    lines.push_back(line + " (top " + std::to_string(state) + ")");
    return S_OK;
  }
  std::vector<std::string> lines;
  bool cancel = false;

 private:
  static std::string Name(DISPID id) {
    switch (id) {
      case DISPID_BEFORENAVIGATE2:
        return "BeforeNavigate2";
      case DISPID_NAVIGATECOMPLETE2:
        return "NavigateComplete2";
      case DISPID_DOWNLOADBEGIN:
        return "DownloadBegin";
      case DISPID_DOWNLOADCOMPLETE:
        return "DownloadComplete";
      case DISPID_DOCUMENTCOMPLETE:
        return "DocumentComplete";
      case DISPID_ONQUIT:
        return "OnQuit";
      default:
        return std::to_string(id);
    }
  }
  std::string Which(IWebBrowser2* browser) const {
    const auto all = com::PageBrowsers(top_);
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].Get() == browser) return i == 0 ? "top" : "frame " + std::to_string(i);
    return "?";
  }
  IWebBrowser2* top_;
};

TEST(Navigation, TheBrowsersUsualSequence) {
  ComPtr<IWebBrowser2> top = com::MakeBlankBrowser();
  ComPtr<IDispatch> first_document;
  ASSERT_EQ(top->get_Document(first_document.Put()), S_OK);
  auto sink = platform::MakeComObject<RecordingSink>(top.Get());
  ComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(top.As(&container), S_OK);
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.Put()), S_OK);
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(sink->Unknown(), &cookie), S_OK);

  std::string error;
  ASSERT_EQ(Navigate(top.Get(), com::testing::kPages + "frames/top.html", 936, error),
            NavigationOutcome::kDone)
      << error;
  // frames/top.html holds left.html (with an iframe of inner/deep.html) and inner/right.html
  // (with an iframe of left.html, again with its iframe).
  EXPECT_EQ(sink->lines,
            (std::vector<std::string>{
                "BeforeNavigate2 top (top 4)",       "DownloadBegin (top 4)",
                "NavigateComplete2 top (top 3)",     "BeforeNavigate2 frame 1 (top 3)",
                "NavigateComplete2 frame 1 (top 3)", "BeforeNavigate2 frame 2 (top 3)",
                "NavigateComplete2 frame 2 (top 3)", "BeforeNavigate2 frame 3 (top 3)",
                "NavigateComplete2 frame 3 (top 3)", "BeforeNavigate2 frame 4 (top 3)",
                "NavigateComplete2 frame 4 (top 3)", "BeforeNavigate2 frame 5 (top 3)",
                "NavigateComplete2 frame 5 (top 3)", "DownloadComplete (top 3)",
                "DocumentComplete frame 2 (top 3)",  "DocumentComplete frame 1 (top 3)",
                "DocumentComplete frame 5 (top 3)",  "DocumentComplete frame 4 (top 3)",
                "DocumentComplete frame 3 (top 3)",  "DocumentComplete top (top 4)",
            }));
  // A new document object; the empty page's stays as it was for whoever holds it.
  ComPtr<IDispatch> document;
  ASSERT_EQ(top->get_Document(document.Put()), S_OK);
  EXPECT_NE(document.Get(), first_document.Get());
  EXPECT_EQ(com::testing::Text([&](BSTR* url) {
              return ComPtr<IHTMLDocument2>(static_cast<IHTMLDocument2*>(first_document.Get()))
                  ->get_URL(url);
            }),
            u"about:blank");

  // A sink may cancel: the window keeps its page.
  sink->lines.clear();
  sink->cancel = true;
  EXPECT_EQ(Navigate(top.Get(), com::testing::kPages + "gbk.html", 936, error),
            NavigationOutcome::kCancelled);
  EXPECT_EQ(sink->lines, std::vector<std::string>{"BeforeNavigate2 top (top 4)"});
  EXPECT_TRUE(com::DocumentOf(top.Get())->path().ends_with("frames/top.html"));
  // A page that cannot be read fires nothing.
  sink->lines.clear();
  EXPECT_EQ(Navigate(top.Get(), com::testing::kPages + "none.html", 936, error),
            NavigationOutcome::kFailed);
  EXPECT_EQ(error, "cannot open " + com::testing::kPages + "none.html: no such file");
  EXPECT_TRUE(sink->lines.empty());
  // The window closes: its sinks are let go.
  com::CloseBrowser(top.Get());
  EXPECT_EQ(com::BrowserSinkCount(top.Get()), 0u);
}

}  // namespace
}  // namespace host
