/*
 * Tests loading, freeing and symbol lookup with small sample libraries whose paths come from
 * macros. The samples report their DllMain calls through a function that this program exports,
 * which appends to one list under a mutex. The tests read copies of that list to see which attach
 * and detach calls were made and in what order. The fixture empties the list before each test.
 */
#include "platform/win32/modules.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "platform/machine.h"
#include "platform/testdata/sample_module_events.h"

namespace platform_test {
namespace {

std::mutex events_mutex;
std::vector<SampleModuleEvent> events;

}  // namespace

// Returns a copy taken under the lock, so a test can keep it while later loads add events.
std::vector<SampleModuleEvent> SampleModuleEvents() {
  std::lock_guard lock(events_mutex);
  return events;
}

void ClearSampleModuleEvents() {
  std::lock_guard lock(events_mutex);
  events.clear();
}

}  // namespace platform_test

// Found by the sample modules through the program's exported symbols.
extern "C" __attribute__((visibility("default"))) void KestrovaSampleModuleEvent(const char* name,
                                                                                 HMODULE module,
                                                                                 DWORD reason) {
  std::lock_guard lock(platform_test::events_mutex);
  platform_test::events.push_back({name, module, reason});
}

namespace {

using platform_test::ClearSampleModuleEvents;
using platform_test::SampleModuleEvents;

// The returned length bounds the string, so a failed call, which returns 0, gives an empty one.
std::string FileName(HMODULE module) {
  char path[4096];
  const DWORD n = GetModuleFileNameA(module, path, sizeof path);
  return std::string(path, n);
}

// The caller must name the function's real type, since the cast checks nothing. A null result
// stays null.
template <typename Func>
Func Proc(HMODULE module, const char* name) {
  return reinterpret_cast<Func>(GetProcAddress(module, name));
}

class ModulesTest : public testing::Test {
 protected:
  void SetUp() override { ClearSampleModuleEvents(); }
  void TearDown() override { platform::ResetMachine(); }
};

// Two loads make two references but one attach. The first free goes from 2 to 1 without an event,
// the second from 1 to 0 with the detach, and the third finds no entry.
TEST_F(ModulesTest, LoadCallsAttachOnceAndFreeDetachesAtZero) {
  const HMODULE first = LoadLibraryA(KESTROVA_SAMPLE_MODULE);
  ASSERT_NE(first, nullptr);
  const HMODULE second = LoadLibraryA(KESTROVA_SAMPLE_MODULE);
  EXPECT_EQ(second, first);
  // ASSERT rather than EXPECT, because the next lines index the list.
  ASSERT_EQ(SampleModuleEvents().size(), 1u);
  EXPECT_EQ(SampleModuleEvents()[0].reason, DLL_PROCESS_ATTACH);
  EXPECT_EQ(SampleModuleEvents()[0].module, first);

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(SampleModuleEvents().size(), 1u) << "one reference is left";
  EXPECT_TRUE(FreeLibrary(first));
  ASSERT_EQ(SampleModuleEvents().size(), 2u);
  EXPECT_EQ(SampleModuleEvents()[1].reason, DLL_PROCESS_DETACH);
  EXPECT_EQ(SampleModuleEvents()[1].module, first);

  // Cleared so that the code checked below must come from this call.
  SetLastError(0);
  EXPECT_FALSE(FreeLibrary(first)) << "already freed";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Three routes must give one address: the result of LoadLibraryA, the handle the library reports
// for itself, and the module found from a function inside it.
TEST_F(ModulesTest, HandleIsTheModuleBaseThatAddressesInsideGive) {
  const HMODULE module = LoadLibraryA(KESTROVA_SAMPLE_MODULE);
  ASSERT_NE(module, nullptr);
  const auto own_handle = Proc<HMODULE (*)()>(module, "SampleModuleHandle");
  ASSERT_NE(own_handle, nullptr);
  EXPECT_EQ(own_handle(), module);
  EXPECT_EQ(ModuleFromAddress(reinterpret_cast<const void*>(own_handle)), module);
  const std::string path = FileName(module);
  EXPECT_NE(path.find("platform_sample_module"), std::string::npos) << path;
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModulesTest, RefusedAttachUnloadsAndFails) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA(KESTROVA_SAMPLE_MODULE_FAILING), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
  // As on Windows, the refused attach is followed by a detach.
  const auto seen = SampleModuleEvents();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].reason, DLL_PROCESS_ATTACH);
  EXPECT_EQ(seen[1].reason, DLL_PROCESS_DETACH);
  // Not left half-loaded: the next load tries again from the start.
  EXPECT_EQ(LoadLibraryA(KESTROVA_SAMPLE_MODULE_FAILING), nullptr);
  // Two more events, attach and detach. Had an entry stayed in the loader's list, the second load
  // would have added a reference and returned a handle without any event.
  EXPECT_EQ(SampleModuleEvents().size(), 4u);
}

TEST_F(ModulesTest, LibraryWithoutDllMainLoads) {
  const HMODULE module = LoadLibraryA(KESTROVA_SAMPLE_MODULE_PLAIN);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(Proc<void (*)()>(module, "DllGetClassObject"), nullptr);
  EXPECT_TRUE(SampleModuleEvents().empty());
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModulesTest, MissingLibraryFails) {
  // A path, a bare name that dlopen searches for, and an empty name, which is refused before
  // dlopen is called.
  const char* const names[] = {"/nonexistent/lib.so", "uxtheme.dll", ""};
  for (const char* name : names) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND) << name;
  }
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

TEST_F(ModulesTest, GetProcAddressSeesOnlyTheModulesOwnExports) {
  const HMODULE module = LoadLibraryA(KESTROVA_SAMPLE_MODULE);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(Proc<void (*)()>(module, "DllCanUnloadNow"), nullptr);
  SetLastError(0);
  // The module links the C library, which exports getpid: not the module's own.
  EXPECT_EQ(Proc<void (*)()>(module, "getpid"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(Proc<void (*)()>(module, "NoSuchExport"), nullptr);
  // Null does not stand for the executable here, as it does in GetModuleFileNameA.
  EXPECT_EQ(Proc<void (*)()>(nullptr, "DllCanUnloadNow"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModulesTest, GetProcAddressWorksOnModulesLoadedOtherwise) {
  // The C library, linked into this program rather than loaded by LoadLibraryA.
  void* getpid_address = dlsym(RTLD_DEFAULT, "getpid");
  const HMODULE libc = ModuleFromAddress(getpid_address);
  ASSERT_NE(libc, nullptr);
  // The C library has no entry in the loader's list, so this takes the branch that reopens it by
  // file name with RTLD_NOLOAD.
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(libc, "getpid")), getpid_address);
}

TEST_F(ModulesTest, ExecutableNameStandsInForTheProcess) {
  const std::string real = FileName(nullptr);
  EXPECT_NE(real.find("platform_test"), std::string::npos) << real;
  for (const char* name : {"C:\\Program Files\\explorer.exe", "/usr/bin/explorer.exe"}) {
    platform::SetExecutableName(name);
    EXPECT_EQ(FileName(nullptr), name);
  }
  platform::SetExecutableName("");
  EXPECT_EQ(FileName(nullptr), real);
}

TEST_F(ModulesTest, FileNameIsCutToTheBuffer) {
  platform::SetExecutableName("/usr/bin/explorer.exe");
  // Nine bytes hold eight characters and the NUL, so the 21 characters of the path are cut to
  // "/usr/bin".
  char buffer[9];
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof buffer), 8u);
  EXPECT_STREQ(buffer, "/usr/bin");
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // An address on the stack is no module's base, so no path is found.
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&buffer), buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
