#include "platform/win32/modules.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

std::string ExecutablePath() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// A module handle is the address of the module's first byte, as dladdr gives it.
std::string ModulePath(HMODULE module) {
  if (!module) return ExecutablePath();
  Dl_info info{};
  if (!dladdr(module, &info) || !info.dli_fname || info.dli_fbase != module) return {};
  char resolved[PATH_MAX];
  if (realpath(info.dli_fname, resolved)) return resolved;
  // The main program reports an empty name.
  return info.dli_fname[0] ? info.dli_fname : ExecutablePath();
}

}  // namespace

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
