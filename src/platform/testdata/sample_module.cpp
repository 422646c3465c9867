// A tiny in-process server for the loader and activation tests. Built three times:
// as is, with SAMPLE_FAIL_ATTACH (its DllMain refuses the attach) and with SAMPLE_NO_DLLMAIN.
// Each DllMain call is reported to the process's function KestrovaSampleModuleEvent, when
// there is one, so that a test sees the calls even after the library is gone.
#include <dlfcn.h>

#include <atomic>
#include <cstring>

#include "platform/com/class_factory.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "platform/win32/modules.h"

#define SAMPLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// {5A3C0E61-2B7D-4C19-9E40-8F1D2A6B7C01}
constexpr CLSID kSampleClsid = {
    0x5A3C0E61, 0x2B7D, 0x4C19, {0x9E, 0x40, 0x8F, 0x1D, 0x2A, 0x6B, 0x7C, 0x01}};
constexpr DISPID kAnswerId = 1;

std::atomic<int> live_objects{0};
std::atomic<int> server_locks{0};

// An object that answers one method, "Answer", with 42.
class Sample final : public platform::ComObject<IDispatch> {
 public:
  Sample() { ++live_objects; }
  ~Sample() override { --live_objects; }

  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (count != 1 || std::u16string_view(names[0]) != u"Answer") {
      ids[0] = DISPID_UNKNOWN;
      return DISP_E_UNKNOWNNAME;
    }
    ids[0] = kAnswerId;
    return S_OK;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    if (member != kAnswerId) return DISP_E_MEMBERNOTFOUND;
    if (result) *result = platform::VariantI4(42);
    return S_OK;
  }
};

class Factory final : public platform::ComObject<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto sample = platform::MakeComObject<Sample>();
    return sample->QueryInterface(riid, object);
  }
  HRESULT LockServer(BOOL lock) override {
    server_locks += lock ? 1 : -1;
    return S_OK;
  }
};

#ifndef SAMPLE_NO_DLLMAIN
void Report(HMODULE module, DWORD reason) {
  using EventFunc = void (*)(const char* name, HMODULE module, DWORD reason);
  void* symbol = dlsym(RTLD_DEFAULT, "KestrovaSampleModuleEvent");
  EventFunc report = nullptr;
  std::memcpy(&report, &symbol, sizeof report);
  if (report) report(KESTROVA_SAMPLE_NAME, module, reason);
}
#endif

}  // namespace

#ifndef SAMPLE_NO_DLLMAIN
SAMPLE_EXPORT BOOL DllMain(HMODULE module, DWORD reason, void*) {
  Report(module, reason);
#ifdef SAMPLE_FAIL_ATTACH
  if (reason == DLL_PROCESS_ATTACH) return FALSE;
#endif
  return TRUE;
}
#endif

SAMPLE_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != kSampleClsid) return CLASS_E_CLASSNOTAVAILABLE;
  return platform::MakeComObject<Factory>()->QueryInterface(riid, object);
}

SAMPLE_EXPORT HRESULT DllCanUnloadNow() {
  return live_objects == 0 && server_locks == 0 ? S_OK : S_FALSE;
}

// The module's own handle, as the platform finds it from an address inside.
SAMPLE_EXPORT HMODULE SampleModuleHandle() {
  return ModuleFromAddress(reinterpret_cast<const void*>(&SampleModuleHandle));
}
