// The toolbar's commands on its browser, apart from the controls that start them: page
// conversion by hand with its busy flag, the conversion that a new automatic mode starts, and
// the readings of the page that the zoom commands need. On the thread of the toolbar's window.
#pragma once

#include <optional>
#include <string>

#include "browser/shared_state.h"
#include "engine/types.h"
#include "platform/browser/web_browser.h"

namespace ui {

// The page command: both code pages must be installed (else the user is told, as owned by
// `owner`, of the first one missing, 950 before 936); a conversion already running makes it do
// nothing. While it converts, the process is busy and the browser is on the list of browsers
// converted by hand; both end with the conversion.
void ConvertPageByHand(IWebBrowser2* browser, engine::TConvDirection direction, HWND owner);

// The conversion that choosing an automatic mode starts at once: none for acNone or while
// another runs; no code-page check, and the browser does not go on the hand-converted list.
// Handles pending messages before it frees the busy flag.
void ConvertPageForMode(IWebBrowser2* browser, browser::TAutoConvertMode mode);

// The image of the auto-mode button for a mode and the auto-zoom switch; nothing for a mode
// value outside the three.
std::optional<int> AutoButtonImage(browser::TAutoConvertMode mode, bool auto_zoom);

// The URL of the browser's document in the system code page; nothing without a browser or a
// document. A document that is not an HTML document throws browser::ComError.
std::optional<std::string> DocumentUrl(IWebBrowser2* browser);

// The zoom of the document's body as text, "" without a body. A style without the zoom
// property, or a zoom value without a text form, throws browser::ComError.
std::string BodyZoomText(IWebBrowser2* browser);

}  // namespace ui
