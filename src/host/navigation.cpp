#include "host/navigation.h"

#include "host/com/browser_events.h"
#include "host/com/html_document.h"
#include "host/com/open_browser.h"

namespace host {
namespace {

using platform::ComPtr;

// The frames' navigations begin and end with the frames' documents in place.
void BeginFrames(IWebBrowser2* browser) {
  for (const ComPtr<IWebBrowser2>& frame : com::ChildFrames(browser)) {
    const std::u16string url = com::BrowserUrl(frame.Get());
    com::SetReadyState(frame.Get(), READYSTATE_LOADING);
    com::FireBeforeNavigate2(frame.Get(), url);
    com::SetReadyState(frame.Get(), READYSTATE_INTERACTIVE);
    com::FireNavigateComplete2(frame.Get(), url);
    BeginFrames(frame.Get());
  }
}

// A frame is complete once its own frames are.
void CompleteFrames(IWebBrowser2* browser) {
  for (const ComPtr<IWebBrowser2>& frame : com::ChildFrames(browser)) {
    CompleteFrames(frame.Get());
    com::SetReadyState(frame.Get(), READYSTATE_COMPLETE);
    com::FireDocumentComplete(frame.Get(), com::BrowserUrl(frame.Get()));
  }
}

}  // namespace

NavigationOutcome Navigate(IWebBrowser2* top, const std::string& path, UINT system_code_page,
                           std::string& error) {
  std::shared_ptr<com::Page> page = com::LoadPage(path, system_code_page, error);
  if (!page) return NavigationOutcome::kFailed;
  // Held for the whole sequence: a sink may close the window meanwhile.
  const ComPtr<IWebBrowser2> hold(top);
  const std::u16string url = com::DocumentUrl(*page->document);
  if (com::FireBeforeNavigate2(top, url)) return NavigationOutcome::kCancelled;
  com::FireDownloadBegin(top);
  com::ShowPage(top, std::move(page));
  com::SetReadyState(top, READYSTATE_INTERACTIVE);
  com::FireNavigateComplete2(top, url);
  BeginFrames(top);
  com::FireDownloadComplete(top);
  CompleteFrames(top);
  com::SetReadyState(top, READYSTATE_COMPLETE);
  com::FireDocumentComplete(top, url);
  return NavigationOutcome::kDone;
}

}  // namespace host
