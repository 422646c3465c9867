/*
 * Exercises activation from registration to unloading with real libraries. The fixture resets the
 * machine, then registers the sample server and a ProgID for it; the tests create objects through
 * the public functions and check results and error codes. Loads and unloads are seen through the
 * recorded module events, which SetUp clears so that counts start at 0. TearDown unloads the
 * servers before it resets the machine, so no library stays listed for the next test.
 */
#include "platform/com/activation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/machine.h"
#include "platform/testdata/sample_module_events.h"
#include "platform/win32/modules.h"
#include "platform/win32/registry.h"

namespace {

// The class that the sample module serves.
constexpr CLSID kSampleClsid = {
    0x5A3C0E61, 0x2B7D, 0x4C19, {0x9E, 0x40, 0x8F, 0x1D, 0x2A, 0x6B, 0x7C, 0x01}};
// Differs from kSampleClsid in the last byte only. The fixture leaves it unregistered, so that a
// test can pair it with a server of its choice.
constexpr CLSID kOtherClsid = {
    0x5A3C0E61, 0x2B7D, 0x4C19, {0x9E, 0x40, 0x8F, 0x1D, 0x2A, 0x6B, 0x7C, 0x02}};

// Creates the key if need be. The size passed counts the NUL, as REG_SZ data should. A failed
// ASSERT_EQ leaves only this helper, and the calling test goes on with the failure recorded.
void SetDefault(const std::string& key, const std::string& value) {
  HKEY handle = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &handle, nullptr),
            static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1)),
            static_cast<LONG>(ERROR_SUCCESS));
  RegCloseKey(handle);
}

void RegisterServer(const CLSID& clsid, const std::string& path) {
  SetDefault("CLSID\\" + platform::StringFromGUID(clsid) + "\\InprocServer32", path);
}

int SampleEvents(DWORD reason) {
  int n = 0;
  // Each comparison adds 1 or 0, so n ends as the number of sample module events with this reason.
  for (const auto& event : platform_test::SampleModuleEvents())
    n += event.name == "platform_sample_module" && event.reason == reason;
  return n;
}

class ActivationTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    platform_test::ClearSampleModuleEvents();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    RegisterServer(kSampleClsid, KESTROVA_SAMPLE_MODULE);
    SetDefault("Sample.Object\\CLSID", platform::StringFromGUID(kSampleClsid));
  }
  void TearDown() override {
    CoFreeAllLibraries();
    CoUninitialize();
    platform::ResetMachine();
  }

  // Creates without aggregation and asks for IDispatch, through which the sample object's method
  // is called by name.
  static HRESULT Create(const CLSID& clsid, platform::ComPtr<IDispatch>* out,
                        DWORD context = CLSCTX_INPROC_SERVER) {
    return CoCreateInstance(clsid, nullptr, context, IID_IDispatch, out->PutVoid());
  }
};

TEST_F(ActivationTest, CreatesThroughTheRegisteredServer) {
  platform::ComPtr<IDispatch> object;
  ASSERT_EQ(Create(kSampleClsid, &object), S_OK);
  DISPID answer = 0;
  ASSERT_EQ(platform::DispatchId(object.Get(), u"Answer", &answer), S_OK);
  platform::Variant result;
  ASSERT_EQ(platform::InvokeDispatch(object.Get(), answer, DISPATCH_METHOD, {}, result.Put()),
            S_OK);
  EXPECT_EQ(result->vt, VT_I4);
  EXPECT_EQ(result->lVal, 42);

  platform::ComPtr<IDispatch> another;
  ASSERT_EQ(Create(kSampleClsid, &another), S_OK);
  // The second creation gives a distinct object while the attach count stays at 1, because
  // LoadServer finds the path in its map.
  EXPECT_NE(another, object);
  EXPECT_EQ(SampleEvents(DLL_PROCESS_ATTACH), 1) << "the server is loaded once and kept";
}

TEST_F(ActivationTest, FreeUnusedUnloadsOnlyIdleServers) {
  platform::ComPtr<IDispatch> object;
  ASSERT_EQ(Create(kSampleClsid, &object), S_OK);
  // The same call is made before and after the object is released, so the live object alone
  // accounts for the different outcome.
  CoFreeUnusedLibraries();
  EXPECT_EQ(SampleEvents(DLL_PROCESS_DETACH), 0) << "an object is alive";
  object.Reset();
  CoFreeUnusedLibraries();
  EXPECT_EQ(SampleEvents(DLL_PROCESS_DETACH), 1);
  // The next creation loads it afresh.
  ASSERT_EQ(Create(kSampleClsid, &object), S_OK);
  // Counts both loads: unloading removed the map entry, so the second creation had to call
  // LoadLibraryA again.
  EXPECT_EQ(SampleEvents(DLL_PROCESS_ATTACH), 2);
}

TEST_F(ActivationTest, ClassObjectIsTheFactory) {
  platform::ComPtr<IClassFactory> factory;
  // Takes the two steps of CoCreateInstance one at a time: the factory first, then an object from
  // it.
  ASSERT_EQ(CoGetClassObject(kSampleClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             factory.PutVoid()),
            S_OK);
  platform::ComPtr<IUnknown> object;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, object.PutVoid()), S_OK);
}

TEST_F(ActivationTest, Failures) {
  // The address of SetLastError leads to the library that holds it, whose path then serves as a
  // server that loads but exports no DllGetClassObject.
  const HMODULE platform_module = ModuleFromAddress(reinterpret_cast<const void*>(&SetLastError));
  char platform_path[4096];
  ASSERT_GT(GetModuleFileNameA(platform_module, platform_path, sizeof platform_path), 0u);

  // The cases stop activation at successive steps: the path, the load, the export, the server's
  // own answer. The last one registers a working server, so only its context can cause the
  // refusal.
  struct Case {
    const char* what;
    const char* server;  // registered for kOtherClsid; null: not registered
    DWORD context;
    HRESULT expected;
  } const cases[] = {
      {"not registered", nullptr, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
      {"empty path", "", CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
      {"no such library", "/nonexistent/server.so", CLSCTX_INPROC_SERVER,
       HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
      {"refused attach", KESTROVA_SAMPLE_MODULE_FAILING, CLSCTX_INPROC_SERVER,
       HRESULT_FROM_WIN32(ERROR_DLL_INIT_FAILED)},
      {"no DllGetClassObject", platform_path, CLSCTX_INPROC_SERVER, CO_E_ERRORINDLL},
      {"server lacks the class", KESTROVA_SAMPLE_MODULE, CLSCTX_INPROC_SERVER,
       CLASS_E_CLASSNOTAVAILABLE},
      {"out of process only", KESTROVA_SAMPLE_MODULE, CLSCTX_LOCAL_SERVER, REGDB_E_CLASSNOTREG},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset machine, so that the registration made for the case before
    // cannot decide this one.
    platform::ResetMachine();
    if (c.server) RegisterServer(kOtherClsid, c.server);
    platform::ComPtr<IDispatch> object;
    EXPECT_EQ(Create(kOtherClsid, &object, c.context), c.expected) << c.what;
    EXPECT_FALSE(object) << c.what;
  }
}

TEST_F(ActivationTest, AggregationIsRefusedByTheServer) {
  platform::ComPtr<IDispatch> outer;
  ASSERT_EQ(Create(kSampleClsid, &outer), S_OK);
  // Starts as a non-null address, so that the null check at the end proves the slot was cleared.
  void* inner = &outer;
  EXPECT_EQ(CoCreateInstance(kSampleClsid, outer.Get(), CLSCTX_ALL, IID_IUnknown, &inner),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(inner, nullptr);
}

TEST_F(ActivationTest, ProgIdGivesTheClass) {
  // This ProgID is registered, but its value does not parse as a GUID; it must fail with the same
  // code as an unknown one.
  SetDefault("Broken.Object\\CLSID", "not a guid");
  struct Case {
    const char* prog_id;
    HRESULT expected;
    CLSID clsid;
  } const cases[] = {
      {"Sample.Object", S_OK, kSampleClsid},
      {"sample.object", S_OK, kSampleClsid},  // registry names ignore case
      {"No.Such", CO_E_CLASSSTRING, GUID_NULL},
      {"Broken.Object", CO_E_CLASSSTRING, GUID_NULL},
      {"", CO_E_CLASSSTRING, GUID_NULL},
  };
  for (const Case& c : cases) {
    // Starts as a valid but wrong class, so GUID_NULL after a failure shows that the function
    // wrote it.
    CLSID clsid = kOtherClsid;
    EXPECT_EQ(CLSIDFromProgID(c.prog_id, &clsid), c.expected) << c.prog_id;
    EXPECT_EQ(clsid, c.clsid) << c.prog_id;
  }
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"Sample.Object", &clsid), S_OK);
  EXPECT_EQ(clsid, kSampleClsid);
  // U+00D6 lies above 0x7F, so the wide overload refuses the name before any registry lookup.
  EXPECT_EQ(CLSIDFromProgID(u"Sample.\u00D6bject", &clsid), CO_E_CLASSSTRING);
}

}  // namespace
