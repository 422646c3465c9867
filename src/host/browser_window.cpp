/*
 * Ties a frame window, its browser and its helpers into one life, which Close ends in a fixed
 * order.
 */
#include "host/browser_window.h"

#include "host/com/browser_events.h"
#include "host/com/open_browser.h"

namespace host {

BrowserWindow::BrowserWindow(const std::string& title, bool attach_helpers)
    : browser_(com::MakeBlankBrowser()) {
  platform::WindowParams params;
  params.class_name = "IEFrame";
  params.title = title;
  params.style = WS_VISIBLE;
  window_ = platform::CreateWindow(params);
  if (attach_helpers) AttachHelpers();
}

BrowserWindow::~BrowserWindow() {
  Close();
}

void BrowserWindow::AttachHelpers() {
  helpers_.Attach(browser_.Get(), warnings_);
}

void BrowserWindow::Close() {
  if (!window_) return;
  // OnQuit goes out while the helpers still listen; their libraries are freed after the browser
  // has let go of its objects.
  com::FireOnQuit(browser_.Get());
  helpers_.Detach();
  com::CloseBrowser(browser_.Get());
  helpers_.FreeLibraries();
  DestroyWindow(window_);
  window_ = nullptr;
}

}  // namespace host
