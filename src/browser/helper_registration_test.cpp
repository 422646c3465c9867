// The helper's key through the platform's real registry store, called directly and through
// the real library's registration entry points.
#include "browser/helper_registration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "browser/ids.h"
#include "browser/settings_loading.h"
#include "platform/browser/registry_keys.h"
#include "platform/machine.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/message_box.h"
#include "platform/win32/modules.h"
#include "platform/win32/registry.h"

namespace browser {
namespace {

namespace fs = std::filesystem;

// The names of the direct subkeys in the order the registry lists them; a key that cannot be
// opened gives an empty list, just like one without subkeys.
std::vector<std::string> Subkeys(const char* path) {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  char name[256];
  // In and out: the buffer's capacity before each call, the name's length without its terminator
  // after it. Hence the reset in the loop's step, without which a short name would shrink the room
  // for the next one.
  DWORD size = sizeof name;
  for (DWORD i = 0;
       RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
       ++i, size = sizeof name)
    names.emplace_back(name, size);
  RegCloseKey(key);
  return names;
}

// The two bracketed answers stand for failures, so that a failed expectation shows whether the key
// or its string value was missing.
std::string DefaultValue(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "<no key>";
  char data[256] = {};
  // One byte is held back, so the zeroed buffer ends the string even if the stored data has no
  // terminator.
  DWORD size = sizeof data - 1;
  DWORD type = 0;
  const LONG result =
      RegQueryValueExA(key, "", nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_SZ ? std::string(data) : "<no value>";
}

// A failed ASSERT leaves only this function: the calling test is marked as failed but goes on.
void CreateKey(const std::string& path) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// Gives each test an empty machine whose registry is kept in a file of its own temporary folder,
// so that a test can check what was really saved.
class HelperRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    std::string error;
    // The registry lives in the machine folder's file, as across processes.
    ASSERT_TRUE(platform::OpenMachineFolder((dir_ / "machine").string(), error)) << error;
  }
  void TearDown() override { platform::ResetMachine(); }

  // Reads the registry back from its file, as the next process would.
  void Reattach() {
    std::string error;
    ASSERT_TRUE(platform::AttachRegistry((dir_ / "machine").string(), error)) << error;
  }

  // Declared before dir_, which is initialized from it; the order must stay.
  platform::testing::TempFolder temp_{"kestrova-helper"};
  fs::path dir_ = temp_.dir();
};

TEST_F(HelperRegistrationTest, RegisteringTwiceLeavesOneKeyAndUnregisteringTakesItAll) {
  // A neighbour that belongs to someone else, to show that unregistering leaves the parent key and
  // its other subkeys alone.
  const std::string other = std::string(kBrowserHelperObjectsKey) + "\\{OTHER}";
  CreateKey(other);
  RegisterHelper();
  RegisterHelper();
  Reattach();
  // The order is by name, not by creation: the helper's identifier starts with 8, which sorts
  // before the O of the key created first.
  EXPECT_EQ(Subkeys(kBrowserHelperObjectsKey),
            (std::vector<std::string>{platform::StringFromGUID(kHelperClsid), "{OTHER}"}));
  EXPECT_EQ(DefaultValue(HelperKeyPath()), "Kestrova_Helper");
  EXPECT_TRUE(HelperRegistered());

  // A subkey, because a plain registry delete may refuse a key that still has children; the
  // helper's key must go all the same.
  CreateKey(HelperKeyPath() + "\\Settings");
  UnregisterHelper();
  Reattach();
  EXPECT_FALSE(HelperRegistered());
  EXPECT_EQ(Subkeys(kBrowserHelperObjectsKey), std::vector<std::string>{"{OTHER}"});

  // Absent: nothing changes and nothing is reported.
  UnregisterHelper();
  EXPECT_EQ(Subkeys(kBrowserHelperObjectsKey), std::vector<std::string>{"{OTHER}"});
}

TEST_F(HelperRegistrationTest, WithoutWriteAccessRegisteringFails) {
  platform::SetHklmReadOnly(true);
  // The test names the base class std::runtime_error, so it also holds for a RegistryError caught
  // as such.
  EXPECT_THROW(RegisterHelper(), std::runtime_error);
  EXPECT_FALSE(HelperRegistered());

  // A key that cannot be deleted stays, silently.
  platform::SetHklmReadOnly(false);
  RegisterHelper();
  platform::SetHklmReadOnly(true);
  UnregisterHelper();
  // UnregisterHelper returned without throwing, yet the key is still there.
  EXPECT_TRUE(HelperRegistered());
}

TEST_F(HelperRegistrationTest, TheLibrarysEntryPointsReportIt) {
  // The library looks for its settings file beside itself, so it is loaded from a copy in the
  // test's folder.
  const fs::path copy = dir_ / "libkestrova.so";
  fs::copy_file(KESTROVA_LIBRARY, copy);
  // Answers any message box at once, so that an error shown by the library cannot hold up the
  // test.
  const platform::MessageBoxHandler previous =
      platform::SetMessageBoxHandler([](const platform::MessageBoxCall&) { return IDOK; });
  HMODULE module = LoadLibraryA(copy.c_str());
  ASSERT_NE(module, nullptr);
  using EntryPoint = HRESULT (*)();
  // Looks the function up by name and calls it in the same step; the cast fits only exports that
  // take nothing and return an HRESULT.
  const auto entry = [&](const char* name) {
    return reinterpret_cast<EntryPoint>(GetProcAddress(module, name))();
  };

  platform::SetHklmReadOnly(true);
  // The exception from the helper's registration must not leave the library; the caller sees it as
  // E_FAIL.
  EXPECT_EQ(entry("DllRegisterServer"), E_FAIL);
  EXPECT_FALSE(HelperRegistered());

  platform::SetHklmReadOnly(false);
  EXPECT_EQ(entry("DllRegisterServer"), S_OK);
  Reattach();
  EXPECT_EQ(DefaultValue(HelperKeyPath()), "Kestrova_Helper");

  EXPECT_EQ(entry("DllUnregisterServer"), S_OK);
  EXPECT_FALSE(HelperRegistered());
  // Unregistering a second time finds no key, and that still counts as success.
  EXPECT_EQ(entry("DllUnregisterServer"), S_OK);

  EXPECT_TRUE(FreeLibrary(module));
  platform::SetMessageBoxHandler(previous);
}

}  // namespace
}  // namespace browser
