#include "engine/module_dir.h"

#include "platform/win32/modules.h"

namespace engine {

AnsiString GetModuleDir() {
  // Linux paths can be far longer than the 500 characters a Windows module name had.
  char name[4096];
  const DWORD n = GetModuleFileNameA(
      ModuleFromAddress(reinterpret_cast<const void*>(&GetModuleDir)), name, sizeof name);
  const AnsiString path(name, n);
  const std::size_t slash = path.rfind('/');
  return slash == AnsiString::npos ? AnsiString() : path.substr(0, slash + 1);
}

}  // namespace engine
