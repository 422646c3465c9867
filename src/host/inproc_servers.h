// In-process servers as the browser reaches them: a class's library found through the
// registry, loaded once for its holder and freed when the holder goes, and objects made through
// the library's DllGetClassObject.
#pragma once

#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/win32/modules.h"
#include "platform/win32/registry.h"

namespace host {

// The default value of a registry key when it is a string; "" otherwise.
std::string RegistryDefault(HKEY root, const std::string& key);

// The class identifiers that name the values, or the subkeys, of a registry key, in the
// registry's order; names that are no class identifier are passed over.
enum class Listing { kValues, kSubkeys };
std::vector<CLSID> ListedClasses(HKEY root, const std::string& key, Listing listing);

// The library that the registry names as the class's in-process server; "" when none.
std::string InprocServerOf(const CLSID& clsid);

// The libraries that one holder (a window's toolbars, its helpers) has loaded.
class ServerLibraries {
 public:
  ServerLibraries() = default;
  // Frees each library once.
  ~ServerLibraries();
  ServerLibraries(const ServerLibraries&) = delete;
  ServerLibraries& operator=(const ServerLibraries&) = delete;

  // The library at `path`, loaded at its first request. Null with `error` when it cannot be.
  HMODULE Load(const std::string& path, std::string& error);

 private:
  struct Library {
    HMODULE module = nullptr;
    std::string path;
  };
  std::vector<Library> libraries_;
};

// An object of the class, through the library's class factory, answering `iid`; a failure of
// any step is its HRESULT (E_FAIL for a library without DllGetClassObject).
HRESULT CreateFromLibrary(HMODULE module, const CLSID& clsid, const IID& iid, void** object);

}  // namespace host
