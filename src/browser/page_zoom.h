// Page zoom: the zoom property of the inline style of a page's body, written as "N%", and the
// choice of a page's zoom from the auto-zoom list.
#pragma once

#include <cstdint>
#include <string>

#include "platform/browser/web_browser.h"

namespace browser {

// Zooms the browser's own page one ZoomIncrement step in or out (never below 10%). Returns the
// new percentage, or 100 when the page's zoom cannot be read. Raises nothing.
std::int64_t StepZoom(IWebBrowser2* browser, bool zoom_in);

// Sets the page of the browser's top-level browser to `percent`; writes nothing when it is
// already there. Raises nothing.
void SetZoom(IWebBrowser2* browser, std::int64_t percent);

// What an auto-zoom pattern that the matcher rejects does to the search.
enum class InvalidPatterns {
  kThrow,    // ends it: InvalidMask, and the page keeps its zoom
  kNoMatch,  // it matches nothing, and the search goes on
};

// Sets the top-level page to the zoom of the last auto-zoom pattern that matches `url` (ANSI),
// else to the default.
void ApplyAutoZoom(IWebBrowser2* browser, const std::string& url,
                   InvalidPatterns invalid = InvalidPatterns::kThrow);

}  // namespace browser
