// Opening a page as the browser objects the product sees, and the ways back from those
// objects to the host's tree, for the commands that write the page and for tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/com/fault_plan.h"
#include "platform/browser/web_browser.h"
#include "platform/com/com_ptr.h"
#include "platform/win32/types.h"

namespace host::com {

// Loads the page and its frames with the host's loader and builds the top-level browser over
// them. Null, with `error` set ("cannot open PATH: reason"), when the page cannot be read.
platform::ComPtr<IWebBrowser2> OpenBrowser(const std::string& path, UINT system_code_page,
                                           std::string& error);

// The browser of a tree already built (by hand, in tests).
platform::ComPtr<IWebBrowser2> MakeBrowser(std::unique_ptr<dom::Document> document);

// The top-level browser of a new window, showing the empty page "about:blank".
platform::ComPtr<IWebBrowser2> MakeBlankBrowser();

// A page with its frames, loaded to be shown; null with `error` as for OpenBrowser.
std::shared_ptr<Page> LoadPage(const std::string& path, UINT system_code_page, std::string& error);
// Shows the page in the browser (see WebBrowser::Navigate); false for a foreign browser.
bool ShowPage(IWebBrowser2* browser, std::shared_ptr<Page> page);
// The window of the browser closes (see WebBrowser::Close).
void CloseBrowser(IWebBrowser2* browser);

// The following take any browser of this host (the top one or a frame's) and answer null,
// false or -1 for a foreign object.

// The document the browser shows, to write it back.
dom::Document* DocumentOf(IWebBrowser2* browser);
// The fault switches of the browser's page (shared by the page and all its frames).
FaultPlan* FaultsOf(IWebBrowser2* browser);
// Puts the browser in that state (the document's readyState follows); Stop completes it.
bool SetReadyState(IWebBrowser2* browser, READYSTATE state);
// How many times Stop was called on this browser.
int StopCalls(IWebBrowser2* browser);

// The window object of the document the browser shows (the page's or a frame's), as scripts
// see it; null when there is none.
platform::ComPtr<IDispatch> WindowObject(IWebBrowser2* browser);

// The browsers of the frames of the page that `browser` shows whose documents loaded, in
// document order: its own frames only, or with each frame's own frames after it.
std::vector<platform::ComPtr<IWebBrowser2>> ChildFrames(IWebBrowser2* browser);
std::vector<platform::ComPtr<IWebBrowser2>> FrameBrowsers(IWebBrowser2* browser);

// The tree node behind a node or element object of this host, or null.
dom::Node* NodeOf(IUnknown* object);

}  // namespace host::com
