/*
 * Turns a class identifier or ProgID into an object by way of HKEY_CLASSES_ROOT. CoCreateInstance
 * asks CoGetClassObject for a factory; that reads the library's path with DefaultValue, has
 * LoadServer load or reuse the library, and calls its exported DllGetClassObject. The map of
 * loaded servers is the shared state: LoadServer adds to it, and FreeServers, behind both CoFree
 * functions, takes from it.
 */
#include "platform/com/activation.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/class_factory.h"
#include "platform/com/com_ptr.h"
#include "platform/win32/modules.h"
#include "platform/win32/registry.h"

namespace {

// The servers that COM loaded, by path: the one owner of that list.
struct Servers {
  std::mutex mutex;
  // Each entry stands for one LoadLibraryA reference, given back when FreeServers erases it. The
  // key is the path exactly as registered.
  std::map<std::string, HMODULE> loaded;
};

Servers& TheServers() {
  static Servers& servers = *new Servers;  // never destroyed: servers may be freed at exit
  return servers;
}

bool Succeeded(LONG result) {
  return result == static_cast<LONG>(ERROR_SUCCESS);
}

// The default value of HKEY_CLASSES_ROOT\`key` when it is text.
std::optional<std::string> DefaultValue(const std::string& key) {
  HKEY handle = nullptr;
  if (!Succeeded(RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle)))
    return std::nullopt;
  DWORD type = 0, size = 0;
  std::string data;
  // Without a buffer this query only learns the type and the size in bytes, so that data can be
  // sized before the second one fills it.
  LONG result = RegQueryValueExA(handle, nullptr, nullptr, &type, nullptr, &size);
  if (Succeeded(result) && type == REG_SZ) {
    data.resize(size);
    result = RegQueryValueExA(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                              &size);
  }
  RegCloseKey(handle);
  if (!Succeeded(result) || type != REG_SZ) return std::nullopt;
  // Cuts the text to the bytes really read, then at the first NUL, since REG_SZ data usually holds
  // its terminator: "a.so" stored with its NUL is 5 bytes and comes back as 4 characters.
  data.resize(std::min<std::size_t>(size, data.size()));
  if (const auto nul = data.find('\0'); nul != std::string::npos) data.resize(nul);
  return data;
}

// The server at `path`, loaded once and kept; null with the loader's error.
HMODULE LoadServer(const std::string& path) {
  Servers& servers = TheServers();
  {
    std::lock_guard lock(servers.mutex);
    if (const auto it = servers.loaded.find(path); it != servers.loaded.end()) return it->second;
  }
  // Loading runs the server's DllMain, which may itself create objects: not under the lock.
  const HMODULE module = LoadLibraryA(path.c_str());
  if (!module) return nullptr;
  bool raced = false;
  {
    std::lock_guard lock(servers.mutex);
    // emplace changes nothing and reports false when the path is already there, so the map keeps
    // one reference per path however many threads race here.
    raced = !servers.loaded.emplace(path, module).second;
  }
  if (raced) FreeLibrary(module);  // another thread loaded it meanwhile; keep one reference
  return module;
}

// Gives null when the module has no such export. The bytes are copied because FARPROC and Func are
// unrelated function pointer types.
template <typename Func>
Func Export(HMODULE module, const char* name) {
  const FARPROC proc = GetProcAddress(module, name);
  Func func = nullptr;
  static_assert(sizeof func == sizeof proc);
  std::memcpy(&func, &proc, sizeof func);
  return func;
}

// Works on a snapshot, so that the lock is free while a server's code runs. With only_unused, a
// server that exports no DllCanUnloadNow stays loaded; otherwise no server is asked.
void FreeServers(bool only_unused) {
  Servers& servers = TheServers();
  std::vector<std::pair<std::string, HMODULE>> candidates;
  {
    std::lock_guard lock(servers.mutex);
    candidates.assign(servers.loaded.begin(), servers.loaded.end());
  }
  for (const auto& [path, module] : candidates) {
    if (only_unused) {
      const auto can_unload = Export<DllCanUnloadNowFunc>(module, "DllCanUnloadNow");
      if (!can_unload || can_unload() != S_OK) continue;
    }
    bool ours = false;
    {
      std::lock_guard lock(servers.mutex);
      // erase gives 0 when another call has already taken the entry; only the call that removed it
      // frees the module.
      ours = servers.loaded.erase(path) > 0;
    }
    if (ours) FreeLibrary(module);
  }
}

}  // namespace

HRESULT CoInitialize(void*) {
  return S_OK;
}
HRESULT CoInitializeEx(void*, DWORD) {
  return S_OK;
}
void CoUninitialize() {}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Decided before the registry is read. CLSCTX_ALL, 0x17, contains the in-process bit 0x1 and
  // passes; CLSCTX_LOCAL_SERVER, 0x4, does not.
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  const std::optional<std::string> path =
      DefaultValue("CLSID\\" + platform::StringFromGUID(clsid) + "\\InprocServer32");
  if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
  const HMODULE module = LoadServer(*path);
  // LoadServer returns at once after a failed LoadLibraryA, so the thread's last error is still
  // the loader's.
  if (!module) return HRESULT_FROM_WIN32(GetLastError());
  const auto get_class_object = Export<DllGetClassObjectFunc>(module, "DllGetClassObject");
  if (!get_class_object) return CO_E_ERRORINDLL;
  return get_class_object(clsid, riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  platform::ComPtr<IClassFactory> factory;
  const HRESULT hr =
      CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, factory.PutVoid());
  if (FAILED(hr)) return hr;
  if (!factory) return E_UNEXPECTED;  // a server that answered S_OK without a factory
  return factory->CreateInstance(outer, riid, object);
}

HRESULT CLSIDFromProgID(const char* prog_id, CLSID* clsid) {
  if (!clsid) return E_INVALIDARG;
  *clsid = GUID_NULL;
  if (!prog_id || !*prog_id) return CO_E_CLASSSTRING;
  const std::optional<std::string> text = DefaultValue(std::string(prog_id) + "\\CLSID");
  const std::optional<GUID> guid = text ? platform::ParseGUID(*text) : std::nullopt;
  if (!guid) return CO_E_CLASSSTRING;
  *clsid = *guid;
  return S_OK;
}

HRESULT CLSIDFromProgID(LPCOLESTR prog_id, CLSID* clsid) {
  if (!clsid) return E_INVALIDARG;
  *clsid = GUID_NULL;
  std::string narrow;
  // A null prog_id skips the loop and reaches the narrow overload as an empty string, which
  // answers CO_E_CLASSSTRING.
  for (const OLECHAR* c = prog_id; c && *c; ++c) {
    if (*c > 0x7F) return CO_E_CLASSSTRING;
    narrow.push_back(static_cast<char>(*c));
  }
  return CLSIDFromProgID(narrow.c_str(), clsid);
}

void CoFreeUnusedLibraries() {
  FreeServers(true);
}
void CoFreeAllLibraries() {
  FreeServers(false);
}
