/*
 * Writes or deletes one machine-wide registry key, as the flag given to UpdateHelperRegistry says;
 * only registering reports a failure, by throwing.
 */
#include "browser/helper_registration.h"

#include "browser/ids.h"
#include "platform/browser/registry_keys.h"
#include "platform/com/guid.h"
#include "platform/win32/registry_access.h"

namespace browser {
namespace {

constexpr char kHelperName[] = "Kestrova_Helper";

}  // namespace

std::string HelperKeyPath() {
  return std::string(kBrowserHelperObjectsKey) + "\\" + platform::StringFromGUID(kHelperClsid);
}

void RegisterHelper() {
  const std::string path = HelperKeyPath();
  platform::Registry registry(HKEY_LOCAL_MACHINE);
  // The true lets OpenKey create a missing key; failure comes back as false, so it is turned into
  // an exception here.
  if (!registry.OpenKey(path, true))
    throw platform::RegistryError("Failed to create key 'HKEY_LOCAL_MACHINE\\" + path + "'");
  // The empty name addresses the key's default value.
  registry.WriteString("", kHelperName);
}

void UnregisterHelper() {
  platform::Registry(HKEY_LOCAL_MACHINE).DeleteKey(HelperKeyPath());
}

void UpdateHelperRegistry(bool register_server) {
  if (register_server)
    RegisterHelper();
  else
    UnregisterHelper();
}

}  // namespace browser
