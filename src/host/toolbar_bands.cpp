/*
 * Hosts desk bands in a window: Show picks the classes from the registry, loads their libraries
 * and has Create make, site and show each band. The bands kept in bands_ are what the other
 * methods work on, in the order they were shown. Clicks and queries go to a band's window as
 * synchronous messages whose request structure also carries the answer back. The destructor undoes
 * Create's steps while the libraries are still loaded.
 */
#include "host/toolbar_bands.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "host/band_site.h"
#include "platform/com/guid.h"
#include "platform/png/png_writer.h"
#include "platform/win32/error_text.h"
#include "platform/win32/registry.h"

namespace host {
namespace {

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  // A path that cannot be resolved, for example of a file that does not exist, is kept as written.
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// The classes whose in-process server, by the registry, is the library at `path`.
std::vector<CLSID> ClassesServedBy(const std::string& path) {
  std::vector<CLSID> classes;
  // Both sides are resolved before they are compared, so a symbolic link or a path such as
  // /a/../b/x.so matches the library it leads to.
  const std::string wanted = RealPath(path);
  for (const CLSID& clsid : ListedClasses(HKEY_CLASSES_ROOT, "CLSID", Listing::kSubkeys)) {
    const std::string server = InprocServerOf(clsid);
    if (!server.empty() && RealPath(server) == wanted) classes.push_back(clsid);
  }
  return classes;
}

}  // namespace

ToolbarBands::~ToolbarBands() {
  // As the browser lets a toolbar go: hide, close, no site, release.
  for (ShownBand& band : bands_) {
    band.band->ShowDW(FALSE);
    band.band->CloseDW(0);
    platform::ComPtr<IObjectWithSite> with_site;
    // Taking the site away lets the band drop its references to it; otherwise band and site could
    // keep each other alive.
    if (SUCCEEDED(band.band.As(&with_site))) with_site->SetSite(nullptr);
  }
  bands_.clear();
}

bool ToolbarBands::Create(HMODULE module, const CLSID& clsid, IUnknown* site) {
  platform::ComPtr<IDeskBand> band;
  // Each early return leaves bands_ as it was, and the local pointers release a band that was made
  // but refused.
  if (FAILED(CreateFromLibrary(module, clsid, IID_IDeskBand, band.PutVoid()))) return false;
  platform::ComPtr<IObjectWithSite> with_site;
  if (FAILED(band.As(&with_site)) || FAILED(with_site->SetSite(site))) return false;
  HWND band_window = nullptr;
  // By desk band convention the window is made when the site is set, so it is asked for after
  // SetSite. A band that gives no window is still kept, with a null one.
  if (FAILED(band->GetWindow(&band_window))) band_window = nullptr;
  band->ShowDW(TRUE);
  bands_.push_back({band, band_window});
  return true;
}

bool ToolbarBands::Show(HWND window, IWebBrowser2* browser, const std::string& library,
                        std::string& error) {
  // One site serves all the bands of this call.
  auto site = platform::MakeComObject<BandSite>(window, browser);
  const std::vector<CLSID> classes =
      library.empty() ? ListedClasses(HKEY_LOCAL_MACHINE, kToolbarListKey, Listing::kValues)
                      : ClassesServedBy(library);
  for (const CLSID& clsid : classes) {
    const std::string server = library.empty() ? InprocServerOf(clsid) : library;
    if (server.empty()) continue;
    HMODULE module = libraries_.Load(server, error);
    // One library that fails to load ends the whole call; bands created before it stay in bands_
    // until the destructor closes them.
    if (!module) return false;
    // A class of the library that is no desk band (the helper, the automation object) is
    // passed over, as the browser passes over what does not answer IDeskBand.
    Create(module, clsid, site->Unknown());
  }
  // Create's result is not looked at in the loop; what counts is whether any band was kept.
  if (bands_.empty()) {
    error = library.empty() ? "no toolbar is registered"
                            : "no desk band of " + library +
                                  " is registered (register it first: regsvr " + library + ")";
    return false;
  }
  return true;
}

bool ToolbarBands::Click(const std::string& name) {
  for (const ShownBand& band : bands_) {
    platform::AutomationRequest request;
    request.action = platform::AutomationRequest::Action::kInvoke;
    request.name = name;
    // SendMessageA returns after the window has handled the message, so a request on this stack
    // frame can be passed by address and read right after.
    SendMessageA(band.window, WM_AUTOMATION, 0, reinterpret_cast<LPARAM>(&request));
    if (request.found) return true;
  }
  return false;
}

std::vector<platform::AutomationElement> ToolbarBands::Elements() const {
  std::vector<platform::AutomationElement> all;
  for (const ShownBand& band : bands_) {
    platform::AutomationRequest request;
    SendMessageA(band.window, WM_AUTOMATION, 0, reinterpret_cast<LPARAM>(&request));
    all.insert(all.end(), request.elements.begin(), request.elements.end());
  }
  return all;
}

bool ToolbarBands::Screenshot(const std::string& path, std::string& error) const {
  std::vector<POINTL> sizes;
  LONG width = 0;
  LONG height = 0;
  for (const ShownBand& band : bands_) {
    // The first pass measures, because the picture's size must be known before anything is drawn.
    // Bands of 300 by 30 and 200 by 24 need a picture of 300 by 54, and the second is drawn from y
    // = 30.
    DESKBANDINFO info{};
    info.dwMask = DBIM_ACTUAL;
    band.band->GetBandInfo(0, 0, &info);
    sizes.push_back(info.ptActual);
    width = std::max(width, info.ptActual.x);
    height += info.ptActual.y;
  }
  platform::DeviceContext context(width, height);
  LONG top = 0;
  for (std::size_t i = 0; i < bands_.size(); ++i) {
    context.SetOrigin({0, top});
    SendMessageA(bands_[i].window, WM_PRINT, reinterpret_cast<WPARAM>(&context),
                 PRF_CLIENT | PRF_CHILDREN);
    top += sizes[i].y;
  }
  // Cleared so that an error left over from an earlier call is not reported as the reason. If it
  // is still clear after a failure, the message gives no reason.
  SetLastError(ERROR_SUCCESS);
  if (FAILED(platform::WritePng(context, path))) {
    // The file's own failure, when it was the file that failed.
    const DWORD why = GetLastError();
    error = "cannot write the picture " + path +
            (why == ERROR_SUCCESS ? std::string() : ": " + platform::ErrorText(why));
    return false;
  }
  return true;
}

}  // namespace host
