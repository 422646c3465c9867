// A navigation of a browser window as the browser makes it: the events and ready states in
// their usual order, which README.md writes down. On the thread of the window.
#pragma once

#include <string>

#include "platform/browser/web_browser.h"
#include "platform/win32/types.h"

namespace host {

enum class NavigationOutcome { kDone, kCancelled, kFailed };

// Loads the page at `path` with its frames and shows it in the window whose top-level browser
// is `top`, firing the typical sequence. kCancelled when a sink of BeforeNavigate2 cancels (the
// window keeps its page); kFailed, with `error`, when the page cannot be read (nothing fired).
NavigationOutcome Navigate(IWebBrowser2* top, const std::string& path, UINT system_code_page,
                           std::string& error);

}  // namespace host
