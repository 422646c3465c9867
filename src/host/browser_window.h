// One browser window as the browser makes it: a frame window, its top-level browser (starting
// on the empty page), the registered helper objects sited on that browser, and the way it
// closes. On the thread that makes it.
#pragma once

#include <string>
#include <vector>

#include "host/helper_objects.h"
#include "platform/browser/web_browser.h"
#include "platform/com/com_ptr.h"
#include "platform/win32/windows.h"

namespace host {

class BrowserWindow {
 public:
  // `attach_helpers`: false for a window whose helpers a script attaches later.
  BrowserWindow(const std::string& title, bool attach_helpers);
  // Closes the window when it is still open.
  ~BrowserWindow();
  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;

  HWND handle() const { return window_; }
  IWebBrowser2* browser() const { return browser_.Get(); }
  HelperObjects& helpers() { return helpers_; }
  // What went wrong with the helpers, for the person to see.
  const std::vector<std::string>& warnings() const { return warnings_; }

  // Creates and sites the helpers (again, after DetachHelpers).
  void AttachHelpers();
  void DetachHelpers() { helpers_.Detach(); }

  // As the browser closes a window: OnQuit, the helpers let go of their site and are
  // released, the browser lets go of what it holds, the window goes. The page stays readable.
  void Close();

 private:
  HWND window_ = nullptr;
  platform::ComPtr<IWebBrowser2> browser_;
  HelperObjects helpers_;
  std::vector<std::string> warnings_;
};

}  // namespace host
