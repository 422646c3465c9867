/*
 * Drives the Registry wrapper through a full round trip under HKEY_CURRENT_USER and then through
 * refusals under HKEY_LOCAL_MACHINE. What the wrapper writes is also read back with raw Reg calls,
 * so its stored types and bytes are checked apart from its own reader. The fixture resets the
 * machine around each test, so no key carries over.
 */
#include "platform/win32/registry_access.h"

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace {

using platform::Registry;
using platform::RegistryError;

class RegistryAccessTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }
};

// Gives the stored bytes with any terminating NUL. The two marker strings tell a key that does not
// open from a value that cannot be read into 64 bytes, and type stays as it was when the key does
// not open.
std::string RawValue(HKEY root, const char* path, const char* name, DWORD& type) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  BYTE data[64];
  DWORD size = sizeof data;
  const LONG result = RegQueryValueExA(key, name, nullptr, &type, data, &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(reinterpret_cast<char*>(data), size) : "<none>";
}

TEST_F(RegistryAccessTest, WritesReadsAndDeletesFromTheRoot) {
  Registry registry(HKEY_CURRENT_USER);
  ASSERT_FALSE(registry.OpenKey("\\Software\\A\\B", false));
  ASSERT_TRUE(registry.OpenKey("\\Software\\A\\B", true));
  registry.WriteString("", "text");
  registry.WriteBinaryInteger("Context", -2);
  EXPECT_EQ(registry.ReadString(""), "text");
  // Not text: no string.
  EXPECT_EQ(registry.ReadString("Context"), std::nullopt);
  EXPECT_EQ(registry.ReadString("Missing"), std::nullopt);

  DWORD type = 0;
  // -2 is 0xFFFFFFFE, stored as FE FF FF FF.
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, "Software\\A\\B", "Context", type),
            std::string("\xFE\xFF\xFF\xFF", 4));
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, "Software\\A\\B", "", type), std::string("text\0", 5));
  EXPECT_EQ(type, REG_SZ);

  EXPECT_TRUE(registry.DeleteValue("Context"));
  EXPECT_FALSE(registry.DeleteValue("Context"));

  // The path starts at the root with or without the backslash; subkeys go with their key.
  ASSERT_TRUE(registry.OpenKey("Software\\A", false));
  // Software\A is open here, so a lookup relative to the open key would miss this path.
  EXPECT_TRUE(registry.KeyExists("\\Software\\A\\B"));
  EXPECT_TRUE(registry.DeleteKey("Software\\A"));
  EXPECT_FALSE(registry.KeyExists("Software\\A\\B"));
  EXPECT_FALSE(registry.DeleteKey("Software\\A"));
  // Never the root itself.
  EXPECT_FALSE(registry.DeleteKey(""));
  EXPECT_FALSE(registry.DeleteKey("\\"));
  EXPECT_TRUE(registry.KeyExists("Software"));
}

TEST_F(RegistryAccessTest, AValueThatCannotBeWrittenThrowsWithItsName) {
  Registry registry(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey("Software\\Kept", true));
  // Leaves the object without a key, which is what makes the writes below throw.
  registry.CloseKey();

  struct Case {
    const char* name;
    const char* message;
  } cases[] = {{"", "Failed to set data for ''"}, {"Flags", "Failed to set data for 'Flags'"}};
  for (const Case& c : cases) {
    // No key open.
    try {
      registry.WriteString(c.name, "x");
      ADD_FAILURE() << c.name;
    } catch (const RegistryError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }

  // A read-only HKEY_LOCAL_MACHINE opens nothing with full access, not even to read.
  platform::SetHklmReadOnly(true);
  EXPECT_FALSE(registry.OpenKey("Software\\Kept", false));
  EXPECT_FALSE(registry.OpenKey("Software\\New", true));
  EXPECT_FALSE(registry.KeyExists("Software\\Kept"));
  // The failed OpenKey calls left no key open, so this throws as well.
  EXPECT_THROW(registry.WriteBinaryInteger("Flags", 0), RegistryError);
  EXPECT_FALSE(registry.DeleteKey("Software\\Kept"));
  platform::SetHklmReadOnly(false);
  // Proves that the refused delete removed nothing.
  EXPECT_TRUE(registry.KeyExists("Software\\Kept"));
}

}  // namespace
