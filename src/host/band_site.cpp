/*
 * Answers a band from the window and browser given at construction; a null window gives E_FAIL, a
 * null browser E_NOTIMPL.
 */
#include "host/band_site.h"

namespace host {

HRESULT BandSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  return window_ ? S_OK : E_FAIL;
}

HRESULT BandSite::QueryService(REFGUID service, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!browser_ || (service != SID_SWebBrowserApp && service != SID_STopLevelBrowser))
    return E_NOTIMPL;
  return browser_->QueryInterface(riid, object);
}

}  // namespace host
