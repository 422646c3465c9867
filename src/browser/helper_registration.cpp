#include "browser/helper_registration.h"

#include <stdexcept>

#include "browser/ids.h"
#include "platform/com/guid.h"
#include "platform/win32/registry.h"

namespace browser {
namespace {

constexpr char kHelperName[] = "Kestrova_Helper";

}  // namespace

std::string HelperKeyPath() {
  return std::string(kBrowserHelperObjectsKey) + "\\" + platform::StringFromGUID(kHelperClsid);
}

void RegisterHelper() {
  const std::string path = HelperKeyPath();
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("Failed to create key 'HKEY_LOCAL_MACHINE\\" + path + "'");
  const LONG written = RegSetValueExA(
      key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(kHelperName), sizeof kHelperName);
  RegCloseKey(key);
  if (written != ERROR_SUCCESS) throw std::runtime_error("Failed to set data for ''");
}

void UnregisterHelper() {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, HelperKeyPath().c_str());
}

void UpdateHelperRegistry(bool register_server) {
  if (register_server)
    RegisterHelper();
  else
    UnregisterHelper();
}

}  // namespace browser
