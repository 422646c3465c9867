#include "browser/library_file.h"

#include "platform/win32/modules.h"

namespace browser {

std::string GetLibraryFileName() {
  const HMODULE module = ModuleFromAddress(reinterpret_cast<const void*>(&GetLibraryFileName));
  // A path may be longer than any buffer chosen in advance: grow until it fits.
  std::string path(512, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace browser
