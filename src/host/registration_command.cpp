#include "host/registration_command.h"

#include <dlfcn.h>

#include "platform/com/hresult.h"
#include "platform/win32/error_text.h"
#include "platform/win32/modules.h"

namespace host {
namespace {

// The library's self-registration entries, as the browser's registration tool calls them.
using RegistrationEntry = HRESULT (*)();

// Why LoadLibraryA failed. The loader's error code says only "not found" for every library
// that dlopen refuses; the system's own message, left by that dlopen, says which file or
// symbol was missing.
std::string LoadFailureReason(DWORD error, const char* system_message) {
  if (error == ERROR_MOD_NOT_FOUND && system_message) return system_message;
  return platform::ErrorText(error);
}

// LoadLibraryA runs the library's DllMain attach, so a failed start-up shows here too.
HMODULE Load(const std::string& library, const Console& console) {
  dlerror();  // so that only a message from this load is read below
  HMODULE module = LoadLibraryA(library.c_str());
  if (!module) {
    const DWORD error = GetLastError();
    console.err << "cannot load " << library << ": " << LoadFailureReason(error, dlerror()) << '\n';
  }
  return module;
}

bool Unload(HMODULE module, const std::string& library, const Console& console) {
  if (FreeLibrary(module)) return true;
  console.err << "cannot unload " << library << ": " << platform::ErrorText(GetLastError()) << '\n';
  return false;
}

int Register(const std::string& library, bool unregister, const Console& console) {
  const char* entry_name = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  HMODULE module = Load(library, console);
  if (!module) return kExitFailed;
  int status = kExitFailed;
  const auto entry = reinterpret_cast<RegistrationEntry>(GetProcAddress(module, entry_name));
  if (!entry) {
    console.err << library << " has no entry " << entry_name << '\n';
  } else if (const HRESULT hr = entry(); FAILED(hr)) {
    const std::string why = platform::HresultText(hr);
    console.err << entry_name << " in " << library << " failed"
                << (why.empty() ? std::string() : ": " + why) << '\n';
  } else {
    console.out << entry_name << " in " << library << " succeeded.\n";
    status = kExitOk;
  }
  // The library is unloaded whatever the entry said, as the browser's tool does.
  return Unload(module, library, console) ? status : kExitFailed;
}

int LoadAndUnload(const std::string& library, const Console& console) {
  HMODULE module = Load(library, console);
  if (!module) return kExitFailed;
  if (!Unload(module, library, console)) return kExitFailed;
  console.out << "loaded and unloaded " << library << '\n';
  return kExitOk;
}

}  // namespace

PreparedCommand PrepareRegsvrCommand(std::span<const std::string> args) {
  const bool unregister = !args.empty() && args.front() == "-u";
  if (unregister) args = args.subspan(1);
  ExpectArgumentCount(args, 1, 1, unregister ? "regsvr -u" : "regsvr");
  if (args.front().size() > 1 && args.front().front() == '-')
    throw UsageError("regsvr: unknown option " + args.front());
  return [library = args.front(), unregister](const Console& console) {
    return Register(library, unregister, console);
  };
}

PreparedCommand PrepareLoadCommand(std::span<const std::string> args) {
  ExpectArgumentCount(args, 1, 1, "load");
  return
      [library = args.front()](const Console& console) { return LoadAndUnload(library, console); };
}

}  // namespace host
