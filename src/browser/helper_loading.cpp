// The helper's automatic conversion and zoom as pages load, on two paths: when a download of
// the top page completes before the page does, the whole page with its frames; when any
// document completes, that one document.
#include "browser/browser_helper.h"
#include "browser/browser_properties.h"
#include "browser/com_check.h"
#include "browser/page_conversion.h"
#include "browser/page_zoom.h"
#include "browser/shared_state.h"

namespace browser {
namespace {

using platform::ComPtr;

// Set for one run of the download-complete conversion; only the run that set it clears it.
class LoadBusyScope {
 public:
  explicit LoadBusyScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~LoadBusyScope() { flag_ = false; }
  LoadBusyScope(const LoadBusyScope&) = delete;
  LoadBusyScope& operator=(const LoadBusyScope&) = delete;

 private:
  bool& flag_;
};

// The conversion that the automatic mode asks for, if any.
std::optional<engine::TConvDirection> AutoDirection(TAutoConvertMode mode) {
  if (mode == acToSimplified) return engine::cdToSimplified;
  if (mode == acToTraditional) return engine::cdToTraditional;
  return std::nullopt;
}

}  // namespace

void TIEBrowserHelper::HandleDownloadComplete() {
  const ComPtr<IWebBrowser2> top = TopBrowser;
  if (!top || TopUrl == "about:blank") return;
  READYSTATE state = READYSTATE_UNINITIALIZED;
  OleCheck(top->get_ReadyState(&state));
  if (state == READYSTATE_COMPLETE) return;
  if (SharedState::Get().IsHandConverted(top.Get())) return;
  // Goes on while no navigation is pending, or once the top page's latest DocumentComplete was
  // for the page the top browser is on.
  if (NavigationCount != 0 && TopUrl != CompletedUrl) return;
  const Settings settings = SharedState::Get().Snapshot();
  // An invalid pattern counts as no match, so it does not keep the page from its conversion.
  if (settings.auto_zoom_enabled) ApplyAutoZoom(top.Get(), TopUrl, InvalidPatterns::kNoMatch);
  if (LoadBusy) return;
  const LoadBusyScope busy(LoadBusy);
  PublishHelper(top.Get(), Self());
  if (const auto direction = AutoDirection(settings.auto_convert_mode))
    ConvertPageWithFrames(top.Get(), *direction, false, true);
  if (!FormSinks.empty()) UnhookForms();
  HookFramesForms(top.Get());
}

void TIEBrowserHelper::HandleDocumentComplete(IDispatch* event_browser, const std::u16string& url) {
  NavigationCount = NavigationCount > 0 ? NavigationCount - 1 : 0;
  const ComPtr<IWebBrowser2> top = TopBrowser;
  if (top && SharedState::Get().Snapshot().auto_zoom_enabled) {
    try {
      ApplyAutoZoom(top.Get(), TopUrl, InvalidPatterns::kNoMatch);
    } catch (const std::exception&) {
      // The page keeps its zoom; its conversion goes on.
    }
  }
  const ComPtr<IWebBrowser2> browser = EventBrowser(event_browser);
  if (IsTopBrowser(browser.Get())) CompletedUrl = AnsiText(url);
  if (LoadBusy || url == u"about:blank") return;
  AutoConvertDocument(browser.Get());
  WatchForms(browser.Get());
}

void TIEBrowserHelper::AutoConvertDocument(IWebBrowser2* browser) {
  if (!browser) return;
  if (const auto direction = AutoDirection(SharedState::Get().Snapshot().auto_convert_mode))
    ConvertPage(browser, *direction, false, false);
}

}  // namespace browser
