// The helper objects of one browser window, as the browser makes them: one object of each class
// that the Browser Helper Objects key lists, created through its library when the window opens
// and handed the window's browser as its site; the site taken back (SetSite(NULL)) and the
// objects released when the window closes. On the thread of the browser window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/inproc_servers.h"
#include "platform/browser/object_with_site.h"
#include "platform/browser/registry_keys.h"
#include "platform/browser/web_browser.h"
#include "platform/com/com_ptr.h"

namespace host {

class HelperObjects {
 public:
  HelperObjects() = default;
  // Detaches what is still attached, then frees the libraries.
  ~HelperObjects();
  HelperObjects(const HelperObjects&) = delete;
  HelperObjects& operator=(const HelperObjects&) = delete;

  // Creates the listed helpers and sites them on `browser`. A class that cannot be created, or
  // that refuses its site, is passed over, as the browser passes it over; what went wrong is
  // added to `warnings`.
  void Attach(IWebBrowser2* browser, std::vector<std::string>& warnings);
  // SetSite(NULL) on each, then releases them; their libraries stay loaded, since the browser
  // may still hold objects of theirs (a property, a sink) until it lets them go.
  void Detach();
  // Frees the libraries, once nothing of theirs is held.
  void FreeLibraries();

  std::size_t Count() const { return helpers_.size(); }
  IObjectWithSite* Helper(std::size_t i) const { return helpers_[i].Get(); }

 private:
  // Declared first, so the libraries are freed after the helpers are released.
  std::unique_ptr<ServerLibraries> libraries_;
  std::vector<platform::ComPtr<IObjectWithSite>> helpers_;
};

}  // namespace host
