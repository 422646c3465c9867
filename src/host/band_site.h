// The site that the browser hands each desk band: the browser window that holds the band
// (IOleWindow), the input-object site, and the services of the window's browser.
#pragma once

#include "platform/browser/desk_band.h"
#include "platform/browser/web_browser.h"
#include "platform/com/com_object.h"
#include "platform/com/service_provider.h"

namespace host {

class BandSite final : public platform::ComObject<IOleWindow, IInputObjectSite, IServiceProvider> {
 public:
  BandSite(HWND window, IWebBrowser2* browser) : window_(window), browser_(browser) {}

  HRESULT GetWindow(HWND* window) override;
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // SID_SWebBrowserApp and SID_STopLevelBrowser: the window's browser.
  HRESULT QueryService(REFGUID service, REFIID riid, void** object) override;

 private:
  HWND window_;
  platform::ComPtr<IWebBrowser2> browser_;
};

}  // namespace host
