// The desk band: the COM object through which the browser shows the toolbar in one of its
// windows. It draws nothing itself: on its first site it creates the toolbar form as a child of
// the site's window and hands it the site's browser; the form does the work. Apartment-threaded:
// every call comes on the thread of its browser window.
#pragma once

#include <memory>

#include "browser/band_form_port.h"
#include "platform/browser/desk_band.h"
#include "platform/browser/object_with_site.h"
#include "platform/browser/persist_stream.h"
#include "platform/com/com_object.h"
#include "platform/com/error_info.h"

namespace browser {

class TDeskBand final : public platform::ComObject<IDeskBand, IObjectWithSite, IPersistStreamInit,
                                                   IInputObject, ISupportErrorInfo> {
 public:
  explicit TDeskBand(BandFormFactory make_form);

  // IOleWindow, IDockingWindow, IDeskBand.
  HRESULT GetWindow(HWND* window) override;
  HRESULT ContextSensitiveHelp(BOOL enter_mode) override;
  HRESULT ShowDW(BOOL show) override;
  HRESULT CloseDW(DWORD reserved) override;
  HRESULT ResizeBorderDW(const RECT* border, IUnknown* site, BOOL reserved) override;
  HRESULT GetBandInfo(DWORD band_id, DWORD view_mode, DESKBANDINFO* info) override;

  // IObjectWithSite.
  HRESULT SetSite(IUnknown* site) override;
  HRESULT GetSite(REFIID riid, void** site) override;

  // IPersist, IPersistStreamInit: the band keeps no state.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;
  HRESULT InitNew() override;

  // IInputObject.
  HRESULT UIActivateIO(BOOL activate, MSG* message) override;
  HRESULT HasFocusIO() override;
  HRESULT TranslateAcceleratorIO(MSG* message) override;

  // ISupportErrorInfo.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

 private:
  ~TDeskBand() override;
  void* FindInterface(REFIID riid) override;
  bool FormWindowValid() const;

  BandFormFactory make_form_;
  DWORD band_id_ = 0;
  std::unique_ptr<BandFormPort> form_;
  HWND site_window_ = nullptr;
  platform::ComPtr<IInputObjectSite> input_site_;
  platform::ComPtr<IWebBrowser2> site_browser_;
};

// A new band for the class factory, answering `iid`.
HRESULT CreateDeskBand(const BandFormFactory& make_form, const IID& iid, void** object);

}  // namespace browser
