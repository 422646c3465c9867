// Browser plumbing that page conversion, the helper and the zoom share: a site's top-level
// browser, and the frames of a browser's document, found among its embedded objects.
#pragma once

#include "platform/browser/web_browser.h"
#include "platform/com/com_ptr.h"

namespace browser {

// At most this many embedded objects of one document are looked at for frames.
inline constexpr int kMaxFrameObjects = 100;

// The number of embedded objects of the browser's document, 0 to kMaxFrameObjects, browsers or
// not. Every failure, a null browser and a browser without a document give 0.
int GetFrameCount(IWebBrowser2* browser);

// The embedded object at `index` (from 0) of the browser's document, when it is a browser;
// null otherwise. Each call enumerates afresh. A failing read of the browser's document throws;
// every later failure gives null.
platform::ComPtr<IWebBrowser2> GetFrameBrowser(IWebBrowser2* browser, int index);

// The top-level browser of the window that `site` (a site, a browser, any interface of them)
// lives in; null when a service is refused. A site without IServiceProvider throws.
platform::ComPtr<IWebBrowser2> GetTopLevelBrowser(IUnknown* site);

}  // namespace browser
