// A small library that the host's tests load in place of the product. It has the product's
// entries: DllMain says in a message box (text in code page 936) when it is attached and
// detached, and fails the attach when KESTROVA_HOST_TESTLIB_FAIL_ATTACH is set;
// DllRegisterServer writes its class under HKEY_CLASSES_ROOT and a value under
// HKEY_LOCAL_MACHINE, and DllUnregisterServer deletes both.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/com/hresult.h"
#include "platform/win32/message_box.h"
#include "platform/win32/modules.h"
#include "platform/win32/registry.h"

#define TESTLIB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Built a second time as another library, with keys of its own, for tests of libraries that
// register at the same time.
#ifdef TESTLIB_OTHER
#define TESTLIB_CLSID "{5A0E7C62-31D4-4B8E-9F1A-6C2D8E4B7A11}"
constexpr const char* kMachineKey = "SOFTWARE\\Kestrova Host Test Other";
#else
#define TESTLIB_CLSID "{5A0E7C62-31D4-4B8E-9F1A-6C2D8E4B7A10}"
constexpr const char* kMachineKey = "SOFTWARE\\Kestrova Host Test";
#endif
constexpr const char* kClassKey = "CLSID\\" TESTLIB_CLSID;
constexpr const char* kServerKey = "CLSID\\" TESTLIB_CLSID "\\InprocServer32";

std::string OwnPath() {
  char path[4096];
  const DWORD length = GetModuleFileNameA(ModuleFromAddress(&kClassKey), path, sizeof path);
  return std::string(path, length);
}

LONG SetString(HKEY root, const char* key_name, const char* value_name, const std::string& text) {
  HKEY key = nullptr;
  LONG status = RegCreateKeyExA(root, key_name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueExA(key, value_name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
  return status;
}

// A key that is gone already counts as deleted.
LONG DeleteTree(HKEY root, const char* key_name) {
  const LONG status = RegDeleteTreeA(root, key_name);
  return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

}  // namespace

TESTLIB_EXPORT BOOL DllMain(HMODULE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    MessageBoxA(nullptr, "attached \xC4\xE3\xBA\xC3", "test library", MB_OK);
    return std::getenv("KESTROVA_HOST_TESTLIB_FAIL_ATTACH") ? FALSE : TRUE;
  }
  if (reason == DLL_PROCESS_DETACH) MessageBoxA(nullptr, "detached", "test library", MB_OK);
  return TRUE;
}

TESTLIB_EXPORT HRESULT DllRegisterServer() {
  const std::string path = OwnPath();
  LONG status = SetString(HKEY_CLASSES_ROOT, kServerKey, nullptr, path);
  if (status == ERROR_SUCCESS)
    status = SetString(HKEY_CLASSES_ROOT, kServerKey, "ThreadingModel", "Apartment");
  if (status == ERROR_SUCCESS) status = SetString(HKEY_LOCAL_MACHINE, kMachineKey, "Library", path);
  return HRESULT_FROM_WIN32(static_cast<DWORD>(status));
}

TESTLIB_EXPORT HRESULT DllUnregisterServer() {
  LONG status = DeleteTree(HKEY_CLASSES_ROOT, kClassKey);
  if (status == ERROR_SUCCESS) status = DeleteTree(HKEY_LOCAL_MACHINE, kMachineKey);
  return HRESULT_FROM_WIN32(static_cast<DWORD>(status));
}
