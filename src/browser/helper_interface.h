// The helper object's own interface: IDispatch and one method, through which page conversion
// has the helper watch the forms of a page that it has just converted.
#pragma once

#include "browser/ids.h"
#include "platform/browser/web_browser.h"
#include "platform/com/dispatch.h"

namespace browser {

struct IIEBrowserHelper : IDispatch {
  static constexpr IID kIid = kIIEBrowserHelperIid;

  // Watches the forms of the browser's current document, so that what is typed into them is
  // converted when they are submitted. Always S_OK: nothing that fails reaches the caller.
  virtual HRESULT HookForms(IWebBrowser2* browser) = 0;

 protected:
  ~IIEBrowserHelper() = default;
};

}  // namespace browser
