// The library's exported entry points: the loader's entry and those of an in-process COM
// server. No exception leaves through them.
#include "browser/shared_state.h"
#include "browser/startup.h"
#include "engine/module_dir.h"
#include "platform/win32/modules.h"
#include "ui/band_form_factory.h"

// C linkage keeps the names unmangled, so they can be looked up by their plain spelling; default
// visibility exports them even in a build that hides symbols.
#define KESTROVA_EXPORT extern "C" __attribute__((visibility("default")))

// FALSE on attach, from a failed start or an exception, tells the loader that the load failed.
// Reasons other than attach and detach do nothing and return TRUE.
KESTROVA_EXPORT BOOL DllMain(HMODULE, DWORD reason, void*) {
  try {
    if (reason == DLL_PROCESS_ATTACH)
      return browser::StartLibrary(engine::GetModuleDir(), ui::CreateBandForm) ? TRUE : FALSE;
    if (reason == DLL_PROCESS_DETACH) browser::StopLibrary();
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

KESTROVA_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
  try {
    return browser::SharedState::Get().Server().GetClassObject(clsid, iid, object);
  } catch (...) {
    // COM callers read only the HRESULT, so an exception has to become one here.
    return E_UNEXPECTED;
  }
}

KESTROVA_EXPORT HRESULT DllCanUnloadNow() {
  return browser::SharedState::Get().Server().CanUnloadNow();
}

KESTROVA_EXPORT HRESULT DllRegisterServer() {
  try {
    return browser::SharedState::Get().Server().RegisterServer();
  } catch (...) {
    return E_FAIL;
  }
}

KESTROVA_EXPORT HRESULT DllUnregisterServer() {
  try {
    return browser::SharedState::Get().Server().UnregisterServer();
  } catch (...) {
    return E_FAIL;
  }
}
