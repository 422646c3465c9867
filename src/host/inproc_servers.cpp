/*
 * Turns a class identifier into a live object: the registry gives the library's path,
 * ServerLibraries loads it, and CreateFromLibrary asks its class factory for the object.
 * ServerLibraries owns the module handles, so it must outlive the objects made from them. Registry
 * failures come back as empty results, a failed load as null with a text, a failed creation as an
 * HRESULT.
 */
#include "host/inproc_servers.h"

#include "platform/com/class_factory.h"
#include "platform/com/com_ptr.h"
#include "platform/win32/error_text.h"

namespace host {

std::string RegistryDefault(HKEY root, const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "";
  char data[4096];
  DWORD size = sizeof data;
  DWORD type = 0;
  const bool ok = RegQueryValueExA(handle, "", nullptr, &type, reinterpret_cast<BYTE*>(data),
                                   &size) == ERROR_SUCCESS &&
                  type == REG_SZ;
  RegCloseKey(handle);
  // The stored size may or may not count a closing zero, so one is cut off only when it is there:
  // "abc" stored as 3 or as 4 bytes gives the same string. A value longer than the buffer fails
  // the query and reads as "".
  return ok ? std::string(data, size > 0 && data[size - 1] == '\0' ? size - 1 : size) : "";
}

std::vector<CLSID> ListedClasses(HKEY root, const std::string& key, Listing listing) {
  std::vector<CLSID> classes;
  HKEY list = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &list) != ERROR_SUCCESS) return classes;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // The size goes in as the buffer's capacity and comes back as the name's length, so it is set
    // again on each pass.
    DWORD size = sizeof name;
    const LONG found =
        listing == Listing::kValues
            ? RegEnumValueA(list, i, name, &size, nullptr, nullptr, nullptr, nullptr)
            : RegEnumKeyExA(list, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (found != ERROR_SUCCESS) break;
    if (const auto clsid = platform::ParseGUID(std::string_view(name, size)))
      classes.push_back(*clsid);
  }
  RegCloseKey(list);
  return classes;
}

std::string InprocServerOf(const CLSID& clsid) {
  return RegistryDefault(HKEY_CLASSES_ROOT,
                         "CLSID\\" + platform::StringFromGUID(clsid) + "\\InprocServer32");
}

ServerLibraries::~ServerLibraries() {
  for (const Library& library : libraries_) FreeLibrary(library.module);
}

HMODULE ServerLibraries::Load(const std::string& path, std::string& error) {
  // Paths are compared byte for byte, so two spellings of one file make two entries, each with its
  // own load and its own FreeLibrary.
  for (const Library& library : libraries_)
    if (library.path == path) return library.module;
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) {
    error = "cannot load " + path + ": " + platform::ErrorText(GetLastError());
    return nullptr;
  }
  libraries_.push_back({module, path});
  return module;
}

HRESULT CreateFromLibrary(HMODULE module, const CLSID& clsid, const IID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const auto get_class_object =
      reinterpret_cast<DllGetClassObjectFunc>(GetProcAddress(module, "DllGetClassObject"));
  if (!get_class_object) return E_FAIL;
  platform::ComPtr<IClassFactory> factory;
  HRESULT hr = get_class_object(clsid, IID_IClassFactory, factory.PutVoid());
  if (FAILED(hr)) return hr;
  if (!factory) return E_FAIL;
  hr = factory->CreateInstance(nullptr, iid, object);
  // A success without an object becomes E_FAIL, so a caller may use the object whenever SUCCEEDED
  // holds.
  if (SUCCEEDED(hr) && !*object) return E_FAIL;
  return hr;
}

}  // namespace host
