/*
 * Brings the registered helper classes to life for one browser window and keeps them in step with
 * their libraries. Attach goes from the registry's list to a library, then to an object, then to a
 * sited helper, and a failure on the way costs only that one class. Detach has to come before
 * FreeLibraries, because releasing a helper runs code inside its library.
 */
#include "host/helper_objects.h"

#include "platform/com/guid.h"

namespace host {
HelperObjects::~HelperObjects() {
  Detach();
  FreeLibraries();
}

void HelperObjects::Attach(IWebBrowser2* browser, std::vector<std::string>& warnings) {
  if (!libraries_) libraries_ = std::make_unique<ServerLibraries>();
  for (const CLSID& clsid :
       ListedClasses(HKEY_LOCAL_MACHINE, kBrowserHelperObjectsKey, Listing::kSubkeys)) {
    const std::string id = platform::StringFromGUID(clsid);
    const std::string server = InprocServerOf(clsid);
    if (server.empty()) {
      warnings.push_back("the helper " + id + " has no library in the registry");
      continue;
    }
    std::string error;
    HMODULE module = libraries_->Load(server, error);
    if (!module) {
      warnings.push_back(error);
      continue;
    }
    platform::ComPtr<IObjectWithSite> helper;
    HRESULT hr = CreateFromLibrary(module, clsid, IID_IObjectWithSite, helper.PutVoid());
    // One hr carries a failed creation or a refused site to the check below; a helper that refuses
    // is released without entering helpers_, so Detach never calls it.
    if (SUCCEEDED(hr)) hr = helper->SetSite(browser);
    if (FAILED(hr)) {
      warnings.push_back("the helper " + id + " of " + server + " could not be started");
      continue;
    }
    helpers_.push_back(helper);
  }
}

void HelperObjects::Detach() {
  for (const platform::ComPtr<IObjectWithSite>& helper : helpers_) helper->SetSite(nullptr);
  helpers_.clear();
}

void HelperObjects::FreeLibraries() {
  libraries_.reset();
}

}  // namespace host
