// The toolbars of one browser window, as the browser shows them: each desk band class of the
// registry's toolbar list (or of one library) is created through its library's
// DllGetClassObject, handed its site and shown; a person's clicks reach the bands' windows
// through the automation message; the bands draw themselves into a picture. On the thread of
// the browser window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/inproc_servers.h"
#include "platform/browser/desk_band.h"
#include "platform/browser/object_with_site.h"
#include "platform/browser/registry_keys.h"
#include "platform/browser/web_browser.h"
#include "platform/com/com_ptr.h"
#include "platform/win32/automation.h"
#include "platform/win32/modules.h"

namespace host {

class ToolbarBands {
 public:
  ToolbarBands() = default;
  // Closes and releases the bands, then frees their libraries.
  ~ToolbarBands();
  ToolbarBands(const ToolbarBands&) = delete;
  ToolbarBands& operator=(const ToolbarBands&) = delete;

  // Shows in `window` the bands of the toolbar list, or with `library` the desk band classes
  // that the registry lists as served by that library. False with `error` when a library
  // cannot be loaded or no band could be shown.
  bool Show(HWND window, IWebBrowser2* browser, const std::string& library, std::string& error);

  // Acts on the part `name` of the first band that has it; false when none has.
  bool Click(const std::string& name);
  // The parts of every band, first band first.
  std::vector<platform::AutomationElement> Elements() const;
  // The bands drawn one below the other into a PNG file.
  bool Screenshot(const std::string& path, std::string& error) const;

  std::size_t Count() const { return bands_.size(); }
  IDeskBand* Band(std::size_t i) const { return bands_[i].band.Get(); }

 private:
  struct ShownBand {
    platform::ComPtr<IDeskBand> band;
    HWND window = nullptr;
  };
  bool Create(HMODULE module, const CLSID& clsid, IUnknown* site);

  // Declared first, so the libraries are freed after the bands are let go.
  ServerLibraries libraries_;
  std::vector<ShownBand> bands_;
};

}  // namespace host
