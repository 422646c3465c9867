/*
 * Follows the form through one band's life: SetSite gathers the site's window, input site and
 * browser and builds the form, GetBandInfo measures it, ShowDW shows or hides it and CloseDW frees
 * it. They share form_, which is null until a SetSite has succeeded and again after CloseDW, so
 * its users test it first. A SetSite after CloseDW builds a new form through the stored factory.
 * The persistence methods touch no stream.
 */
#include "browser/desk_band.h"

#include <algorithm>

#include "browser/ids.h"
#include "browser/shared_state.h"
#include "platform/com/service_provider.h"
#include "platform/win32/code_page_strings.h"

namespace browser {
namespace {

constexpr WPARAM kTabKey = 9;
// One less than the title array's 256 units: a 300-unit caption is cut to 255 and title[255] takes
// the terminating zero.
constexpr int kMaxTitle = 255;

// The band's caption as the browser shows it: UTF-16 from the system code page.
void CopyTitle(const std::string& caption, WCHAR (&title)[256]) {
  std::u16string wide;
  platform::CodePageToWide(CP_ACP, caption, wide);
  const std::size_t n = std::min<std::size_t>(wide.size(), kMaxTitle);
  std::copy_n(wide.data(), n, title);
  title[n] = u'\0';
}

}  // namespace

TDeskBand::TDeskBand(BandFormFactory make_form) : make_form_(std::move(make_form)) {
  SharedState::Get().Server().ObjectCreated();
}

// A form that the browser never closed is freed here, so that its window leaves the list of
// toolbar windows.
TDeskBand::~TDeskBand() {
  // Explicit, because member destruction would free the form only after ObjectDestroyed; this way
  // the band still counts as alive while its form is torn down.
  form_.reset();
  SharedState::Get().Server().ObjectDestroyed();
}

void* TDeskBand::FindInterface(REFIID riid) {
  // IPersist is only an indirect base, reached through IPersistStreamInit, so it is answered here.
  if (riid == IID_IPersist) return static_cast<IPersist*>(static_cast<IPersistStreamInit*>(this));
  return nullptr;
}

bool TDeskBand::FormWindowValid() const {
  // The form object can outlast its window, since Windows destroys child windows along with their
  // parent.
  return form_ && IsWindow(form_->Handle());
}

HRESULT TDeskBand::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = form_ ? form_->Handle() : nullptr;
  return *window ? S_OK : E_FAIL;
}

HRESULT TDeskBand::ContextSensitiveHelp(BOOL) {
  return E_NOTIMPL;
}

HRESULT TDeskBand::ShowDW(BOOL show) {
  if (FormWindowValid()) form_->Show(show != FALSE);
  return S_OK;
}

HRESULT TDeskBand::CloseDW(DWORD) {
  if (!form_) return S_OK;
  // A form whose window is gone already is freed all the same, so it cannot leak.
  if (FormWindowValid()) form_->Show(false);
  // The browser is detached while the form still exists.
  form_->SetBandBrowser(nullptr);
  form_.reset();
  // Comes after the reset, so a call that re-enters the band during pumping finds form_ null.
  platform::PumpMessages();
  return S_OK;
}

HRESULT TDeskBand::ResizeBorderDW(const RECT*, IUnknown*, BOOL) {
  return E_NOTIMPL;
}

HRESULT TDeskBand::GetBandInfo(DWORD band_id, DWORD, DESKBANDINFO* info) {
  if (!info) return E_POINTER;
  band_id_ = band_id;
  // Without a form (before the first site, after CloseDW) the sizes are zero.
  const bool have = form_ != nullptr;
  // Only the fields asked for in dwMask are filled. The height adds 2 to the buttons: 22 becomes
  // 24.
  if (info->dwMask & DBIM_MINSIZE)
    info->ptMinSize = {have ? form_->PageButtonsWidth() : 0, have ? form_->ButtonHeight() + 2 : 0};
  if (info->dwMask & DBIM_MAXSIZE) info->ptMaxSize = {-1, -1};
  if (info->dwMask & DBIM_INTEGRAL) info->ptIntegral = {1, 1};
  if (info->dwMask & DBIM_ACTUAL)
    info->ptActual = {have ? form_->Width() : 0, have ? form_->Height() : 0};
  if (info->dwMask & DBIM_MODEFLAGS) info->dwModeFlags = DBIMF_NORMAL;
  // Clearing the bit tells the browser that the band supplies no background colour.
  info->dwMask &= ~DBIM_BKCOLOR;
  if (info->dwMask & DBIM_TITLE)
    CopyTitle(SharedState::Get().Snapshot().band_caption, info->wszTitle);
  return S_OK;
}

HRESULT TDeskBand::SetSite(IUnknown* site) {
  // A null site changes nothing: the browser lets the band go through CloseDW and Release.
  if (!site) return S_OK;
  // Cleared first, so the one test below catches both a missing IOleWindow and a failed GetWindow.
  site_window_ = nullptr;
  platform::ComPtr<IOleWindow> ole_window;
  if (SUCCEEDED(site->QueryInterface(IID_IOleWindow, ole_window.PutVoid())) && ole_window)
    ole_window->GetWindow(&site_window_);
  if (!site_window_) return E_FAIL;

  input_site_.Reset();
  if (FAILED(site->QueryInterface(IID_IInputObjectSite, input_site_.PutVoid())) || !input_site_)
    return E_FAIL;

  site_browser_.Reset();
  platform::ComPtr<IServiceProvider> services;
  if (FAILED(site->QueryInterface(IID_IServiceProvider, services.PutVoid())) || !services)
    return E_FAIL;
  // The browser is optional, unlike the window and the input site: without it the form is still
  // built and receives null.
  if (FAILED(services->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2, site_browser_.PutVoid())))
    site_browser_.Reset();

  // A later site keeps the existing form and only replaces its browser.
  if (!form_) {
    // No exception may cross the COM boundary, so a throwing factory ends in the same E_FAIL as an
    // empty one.
    try {
      form_ = make_form_ ? make_form_(site_window_) : nullptr;
    } catch (...) {
      form_.reset();
    }
    if (!form_) return E_FAIL;
  }
  form_->SetBandBrowser(site_browser_.Get());
  return S_OK;
}

HRESULT TDeskBand::GetSite(REFIID riid, void** site) {
  if (!site) return E_POINTER;
  *site = nullptr;
  if (!input_site_) return E_FAIL;
  return input_site_->QueryInterface(riid, site);
}

HRESULT TDeskBand::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = kDeskBandClsid;
  return S_OK;
}

HRESULT TDeskBand::IsDirty() {
  return S_FALSE;
}

HRESULT TDeskBand::Load(IStream*) {
  return S_OK;
}

HRESULT TDeskBand::Save(IStream*, BOOL) {
  return S_OK;
}

HRESULT TDeskBand::GetSizeMax(ULARGE_INTEGER*) {
  return E_NOTIMPL;
}

HRESULT TDeskBand::InitNew() {
  return E_NOTIMPL;
}

HRESULT TDeskBand::UIActivateIO(BOOL, MSG*) {
  return S_OK;
}

HRESULT TDeskBand::HasFocusIO() {
  return S_OK;
}

HRESULT TDeskBand::TranslateAcceleratorIO(MSG* message) {
  if (!message) return E_POINTER;
  // S_FALSE leaves Tab to the browser, which moves the focus with it; other messages are
  // dispatched here and reported as handled.
  if (message->wParam == kTabKey) return S_FALSE;
  TranslateMessage(message);
  DispatchMessageA(message);
  return S_OK;
}

HRESULT TDeskBand::InterfaceSupportsErrorInfo(REFIID riid) {
  platform::ComPtr<IUnknown> answered;
  return SUCCEEDED(QueryInterface(riid, answered.PutVoid())) ? S_OK : S_FALSE;
}

HRESULT CreateDeskBand(const BandFormFactory& make_form, const IID& iid, void** object) {
  auto band = platform::MakeComObject<TDeskBand>(make_form);
  return band->QueryInterface(iid, object);
}

}  // namespace browser
