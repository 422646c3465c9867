#include "platform/win32/modules.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/machine.h"

namespace {

struct LoadedModule {
  void* handle;  // from dlopen, closed once when the last reference goes
  int references;
  DllMainFunc dll_main;
};

// The modules that LoadLibraryA loaded: the one owner of that list. The lock is recursive
// because DllMain may load or free other libraries on the same thread.
struct Loader {
  std::recursive_mutex mutex;
  std::map<HMODULE, LoadedModule> modules;
};

Loader& TheLoader() {
  static Loader& loader = *new Loader;  // never destroyed: libraries may be freed at exit
  return loader;
}

std::string ExecutablePath() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// A module handle is the address of the module's first byte, as dladdr gives it.
std::string ModulePath(HMODULE module) {
  if (!module) {
    std::string name = platform::ExecutableName();
    return name.empty() ? ExecutablePath() : name;
  }
  Dl_info info{};
  if (!dladdr(module, &info) || !info.dli_fname || info.dli_fbase != module) return {};
  char resolved[PATH_MAX];
  if (realpath(info.dli_fname, resolved)) return resolved;
  // The main program reports an empty name.
  return info.dli_fname[0] ? info.dli_fname : ExecutablePath();
}

// The load base of a library opened by dlopen: the module that holds its dynamic section.
HMODULE BaseOf(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_ld) return nullptr;
  return ModuleFromAddress(map->l_ld);
}

// dlsym searches the library's dependencies too; Windows looks at the module's own exports.
void* OwnSymbol(void* handle, HMODULE module, const char* name) {
  void* symbol = dlsym(handle, name);
  return symbol && ModuleFromAddress(symbol) == module ? symbol : nullptr;
}

DllMainFunc EntryOf(void* handle, HMODULE module) {
  void* symbol = OwnSymbol(handle, module, "DllMain");
  DllMainFunc entry = nullptr;
  std::memcpy(&entry, &symbol, sizeof entry);
  return entry;
}

}  // namespace

HMODULE LoadLibraryA(const char* path) {
  if (!path || !*path) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  Loader& loader = TheLoader();
  std::lock_guard lock(loader.mutex);
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  const HMODULE module = handle ? BaseOf(handle) : nullptr;
  if (!module) {
    if (handle) dlclose(handle);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (auto it = loader.modules.find(module); it != loader.modules.end()) {
    ++it->second.references;
    dlclose(handle);  // the entry keeps the first handle
    return module;
  }
  const DllMainFunc entry = EntryOf(handle, module);
  // Listed before its DllMain runs, so that the entry may use its own handle.
  loader.modules[module] = {handle, 1, entry};
  if (entry && !entry(module, DLL_PROCESS_ATTACH, nullptr)) {
    entry(module, DLL_PROCESS_DETACH, nullptr);
    loader.modules.erase(module);
    dlclose(handle);
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  return module;
}

BOOL FreeLibrary(HMODULE module) {
  Loader& loader = TheLoader();
  std::lock_guard lock(loader.mutex);
  const auto it = loader.modules.find(module);
  if (it == loader.modules.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--it->second.references > 0) return TRUE;
  const LoadedModule gone = it->second;
  // DllMain may free other libraries, which changes the list: look the entry up again after.
  if (gone.dll_main) gone.dll_main(module, DLL_PROCESS_DETACH, nullptr);
  loader.modules.erase(module);
  dlclose(gone.handle);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  void* symbol = nullptr;
  if (module && name) {
    Loader& loader = TheLoader();
    std::lock_guard lock(loader.mutex);
    if (auto it = loader.modules.find(module); it != loader.modules.end()) {
      symbol = OwnSymbol(it->second.handle, module, name);
    } else if (Dl_info info{}; dladdr(module, &info) && info.dli_fbase == module) {
      // A module that the process loaded some other way (the executable, a linked library).
      void* handle = dlopen(info.dli_fname[0] ? info.dli_fname : nullptr, RTLD_NOW | RTLD_NOLOAD);
      if (handle) {
        symbol = OwnSymbol(handle, module, name);
        dlclose(handle);
      }
    }
  }
  if (!symbol) SetLastError(ERROR_PROC_NOT_FOUND);
  FARPROC proc = nullptr;
  std::memcpy(&proc, &symbol, sizeof proc);
  return proc;
}

HMODULE ModuleFromAddress(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fbase) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

DWORD GetModuleFileNameA(HMODULE module, char* file_name, DWORD size) {
  const std::string path = ModulePath(module);
  if (path.empty() || !file_name || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
  std::memcpy(file_name, path.data(), n);
  file_name[n] = '\0';
  SetLastError(n < path.size() ? ERROR_INSUFFICIENT_BUFFER : ERROR_SUCCESS);
  return static_cast<DWORD>(n);
}
