/*
 * Pins down how the Reg calls store, match, enumerate, delete and guard keys and values, and how
 * registry.txt carries them between processes. Create and Open supply handles, SetRaw and SetText
 * write, Query reads one value back, and Dump turns a tree into text so that whole states can be
 * compared before and after a change. The registry is shared by the whole process, so the fixture
 * resets it around each test. Tests run in memory until they call OpenMachineFolder; Reattach then
 * resets and loads the folder again, so what survives must have come from disk.
 */
#include "platform/win32/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/files.h"

namespace {

namespace fs = std::filesystem;

// The calls return LONG; the codes are DWORD.
DWORD Err(LONG result) {
  // Makes both sides of EXPECT_EQ unsigned, since the error codes are.
  return static_cast<DWORD>(result);
}

const BYTE* Bytes(std::string_view text) {
  return reinterpret_cast<const BYTE*>(text.data());
}

// Sends exactly the bytes given, embedded NULs included and no terminator added, so a test can
// choose malformed text or a wrong size.
LONG SetRaw(HKEY key, const char* name, DWORD type, std::string_view bytes) {
  return RegSetValueExA(key, name, 0, type, Bytes(bytes), static_cast<DWORD>(bytes.size()));
}

// As callers do: the text with its NUL.
LONG SetText(HKEY key, const char* name, const std::string& text) {
  // A std::string keeps a NUL at index size(), so reading one byte further is valid: "Both" goes
  // out as five bytes.
  return SetRaw(key, name, REG_SZ, std::string_view(text.c_str(), text.size() + 1));
}

// Type and bytes are compared together, so a value with the right data under the wrong type still
// fails.
struct Read {
  DWORD type = 0;
  std::string bytes;
  bool operator==(const Read&) const = default;
};

// Lets a failed comparison print the value instead of a raw byte dump of the struct.
std::ostream& operator<<(std::ostream& out, const Read& read) {
  return out << "type " << read.type << " [" << read.bytes << "]";
}

// The size query first, then the read, as callers do.
std::optional<Read> Query(HKEY key, const char* name) {
  Read read;
  DWORD size = 0;
  // Every failure becomes nullopt, a refusal as well as a missing value. Tests that care about the
  // code call the registry directly.
  if (RegQueryValueExA(key, name, nullptr, &read.type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  // The buffer is exactly as large as the first call reported, so the value must not change
  // between the two calls. The second call has to succeed and report the same size.
  read.bytes.assign(size, '\0');
  const LONG result = RegQueryValueExA(key, name, nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(read.bytes.data()), &size);
  EXPECT_EQ(Err(result), ERROR_SUCCESS);
  EXPECT_EQ(size, read.bytes.size());
  return read;
}

// Makes missing keys along the path too, or opens what exists. The caller closes the handle. A
// failure is recorded without ending the test, so the lines after it still run.
HKEY Create(HKEY parent, const char* path, REGSAM access = KEY_ALL_ACCESS) {
  HKEY key = nullptr;
  EXPECT_EQ(Err(RegCreateKeyExA(parent, path, 0, nullptr, 0, access, nullptr, &key, nullptr)),
            ERROR_SUCCESS)
      << path;
  return key;
}

// Returns the error code. With `key` the caller receives the handle and must close it; without it
// the handle is closed at once, which suits tests that only ask whether opening is allowed.
DWORD Open(HKEY parent, const char* path, REGSAM access, HKEY* key = nullptr) {
  HKEY opened = nullptr;
  const LONG result = RegOpenKeyExA(parent, path, 0, access, &opened);
  if (key)
    *key = opened;
  else if (opened)
    RegCloseKey(opened);
  return Err(result);
}

// Asks for read access only, so it still works while HKEY_LOCAL_MACHINE is read-only. Any failure
// to open counts as absent.
bool Exists(HKEY parent, const char* path) {
  return Open(parent, path, KEY_READ) == ERROR_SUCCESS;
}

// Walks the indexes upward until the call reports the end, so the key must not gain or lose
// subkeys meanwhile. Names come back in the registry's own order, which some tests compare.
std::vector<std::string> SubkeyNames(HKEY key) {
  std::vector<std::string> names;
  char name[256];
  for (DWORD i = 0;; ++i) {
    // The call replaces size with the length of the name, so the full capacity has to be set again
    // for every index.
    DWORD size = sizeof name;
    const LONG result = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS) {
      // Stopping for another reason, such as a missing right, would otherwise pass for a short
      // list.
      EXPECT_EQ(Err(result), ERROR_NO_MORE_ITEMS);
      return names;
    }
    names.emplace_back(name, size);
  }
}

// Everything under a key as text, through the enumeration calls alone.
std::string Dump(HKEY key, const std::string& path = "") {
  // Values come first, then each subkey followed by its own contents, depth first. The handle
  // needs only read access. A key gets a line even when it is empty, so Middle\Bottom without
  // values gives "\Middle" and then "\Middle\Bottom".
  std::string out;
  char name[256];
  for (DWORD i = 0;; ++i) {
    DWORD name_size = sizeof name;
    DWORD type = 0;
    DWORD size = 0;
    // A null data pointer asks for the size alone; the second call then fills a buffer of that
    // size.
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      break;
    std::string data(size, '\0');
    // The first call left the length of the name here, which has no room for the NUL that the
    // second call writes.
    name_size = sizeof name;
    EXPECT_EQ(Err(RegEnumValueA(key, i, name, &name_size, nullptr, &type,
                                reinterpret_cast<BYTE*>(data.data()), &size)),
              ERROR_SUCCESS);
    out += path + " [" + name + "] " + std::to_string(type) + " " + data + "\n";
  }
  for (const std::string& subkey : SubkeyNames(key)) {
    HKEY child = nullptr;
    // Opened by name relative to the parent handle, then closed after the recursion, so at most
    // one handle per level is open.
    EXPECT_EQ(Open(key, subkey.c_str(), KEY_READ, &child), ERROR_SUCCESS);
    out += path + "\\" + subkey + "\n" + Dump(child, path + "\\" + subkey);
    RegCloseKey(child);
  }
  return out;
}

// The three headings appear even when the trees are empty, so a fresh machine gives
// "CR\nCU\nLM\n".
std::string DumpAll() {
  return "CR\n" + Dump(HKEY_CLASSES_ROOT) + "CU\n" + Dump(HKEY_CURRENT_USER) + "LM\n" +
         Dump(HKEY_LOCAL_MACHINE);
}

// Resets on both sides of a test, because the machine outlives the fixture object and a folder
// left attached would receive the next test's writes.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }

  // A second process of the same machine: everything it sees comes from the folder.
  void Reattach() {
    // Drops the keys in memory first, and with them every open handle. Handles from before this
    // call must not be used afterwards.
    platform::ResetMachine();
    std::string error;
    ASSERT_TRUE(platform::OpenMachineFolder(dir_.string(), error)) << error;
  }

  // Reads the file past the registry calls, to check its exact text or that a refused change left
  // it alone.
  std::string File() const {
    std::string text;
    platform::ReadWholeFile((dir_ / "registry.txt").string(), text);
    return text;
  }

  // Has to be declared before dir_, which is initialised from it.
  platform::testing::TempFolder temp_{"kestrova-registry"};
  fs::path dir_ = temp_.dir() / "machine";
};

TEST_F(RegistryTest, ValuesReadBackAsWritten) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Kestrova");
  // `written` goes in and `read` must come back. The two differ only for REG_SZ, which is cut at
  // its first NUL and always ends in one; other types keep their bytes. The explicit lengths keep
  // NULs that a plain literal would lose.
  struct Case {
    const char* name;
    DWORD type;
    std::string written;
    std::string read;
  } cases[] = {
      {"Text", REG_SZ, std::string("abc\0", 4), std::string("abc\0", 4)},
      // Text without its NUL gets one; text stops at its first NUL.
      {"Bare", REG_SZ, "abc", std::string("abc\0", 4)},
      {"Cut", REG_SZ, std::string("ab\0cd\0", 6), std::string("ab\0", 3)},
      {"Empty", REG_SZ, "", std::string("\0", 1)},
      {"", REG_SZ, std::string("default\0", 8), std::string("default\0", 8)},
      {"Number", REG_DWORD, std::string("\x01\x02\x00\x80", 4), std::string("\x01\x02\x00\x80", 4)},
      {"Blob", REG_BINARY, std::string("\0\xFF\r\n", 4), std::string("\0\xFF\r\n", 4)},
      {"NoBytes", REG_BINARY, "", ""},
      {"Multi", 7, std::string("a\0b\0\0", 5), std::string("a\0b\0\0", 5)},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Err(SetRaw(key, c.name, c.type, c.written)), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(Query(key, c.name), (Read{c.type, c.read})) << c.name;
  }
  // The default value answers to a null name as well.
  EXPECT_EQ(Query(key, nullptr), (Read{REG_SZ, std::string("default\0", 8)}));

  // A buffer that is too small is left alone and told the size.
  char buffer[3] = {'x', 'x', 'x'};
  // "Text" holds four bytes with its NUL, one more than the buffer offers.
  DWORD size = sizeof buffer;
  EXPECT_EQ(
      Err(RegQueryValueExA(key, "Text", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size)),
      ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::string(buffer, 3), "xxx");

  // Setting again replaces, type and all.
  ASSERT_EQ(Err(SetText(key, "Number", "now text")), ERROR_SUCCESS);
  EXPECT_EQ(Query(key, "Number"), (Read{REG_SZ, std::string("now text\0", 9)}));

  // With every output null the call is a plain test for existence.
  EXPECT_EQ(Err(RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, nullptr)),
            ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(Err(RegDeleteValueA(key, "Text")), ERROR_SUCCESS);
  EXPECT_FALSE(Query(key, "Text"));
  EXPECT_EQ(Err(RegDeleteValueA(key, "Text")), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheCaseTheyWereCreatedWith) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Kestrova\\Options");
  ASSERT_EQ(Err(SetText(key, "ThreadingModel", "Apartment")), ERROR_SUCCESS);
  // Differs from the first name in case alone, so it must replace the data rather than add a
  // second value.
  ASSERT_EQ(Err(SetText(key, "THREADINGMODEL", "Both")), ERROR_SUCCESS);
  RegCloseKey(key);

  HKEY again = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(Err(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\kestrova\\OPTIONS", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &again, &disposition)),
            ERROR_SUCCESS);
  // The disposition shows that a path in other case found the existing key instead of making a new
  // one.
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(Query(again, "threadingmodel"), (Read{REG_SZ, std::string("Both\0", 5)}));
  // One value, under its first name.
  char name[32];
  DWORD size = sizeof name;
  ASSERT_EQ(Err(RegEnumValueA(again, 0, name, &size, nullptr, nullptr, nullptr, nullptr)),
            ERROR_SUCCESS);
  EXPECT_EQ(std::string(name, size), "ThreadingModel");
  size = sizeof name;
  EXPECT_EQ(Err(RegEnumValueA(again, 1, name, &size, nullptr, nullptr, nullptr, nullptr)),
            ERROR_NO_MORE_ITEMS);
  RegCloseKey(again);

  HKEY software = nullptr;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, "software", KEY_READ, &software), ERROR_SUCCESS);
  // One subkey in its first spelling, so opening it in lower case neither renamed nor duplicated
  // it.
  EXPECT_EQ(SubkeyNames(software), std::vector<std::string>{"Kestrova"});
  RegCloseKey(software);
  // Empty parts of a path do not count.
  EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, "\\Software\\\\Kestrova\\"));
}

TEST_F(RegistryTest, EnumeratesSubkeysByNameAndValuesInTheOrderSet) {
  HKEY key = Create(HKEY_CLASSES_ROOT, "Order");
  for (const char* name : {"beta", "Alpha", "_under", "Gamma", "delta"})
    RegCloseKey(Create(key, name));
  // Upper-cased, "_" comes after the letters.
  EXPECT_EQ(SubkeyNames(key),
            (std::vector<std::string>{"Alpha", "beta", "delta", "Gamma", "_under"}));
  // The names are in neither rising nor falling order, so any sorting would show.
  for (const char* name : {"z", "a", "m"}) ASSERT_EQ(Err(SetText(key, name, name)), ERROR_SUCCESS);
  std::vector<std::string> values;
  // Room for seven characters and a NUL, enough for every name in this test.
  char name[8];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name;
    if (RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    values.emplace_back(name, size);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"z", "a", "m"}));

  // Buffers: a name needs room for its NUL; data too small still gives the name and the size.
  DWORD size = 5;
  // "Alpha" has five characters and needs six bytes with its NUL, so a capacity of five fails by
  // one.
  EXPECT_EQ(Err(RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr)),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 5u);
  size = 6;
  FILETIME time{1, 2};
  EXPECT_EQ(Err(RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, &time)),
            ERROR_SUCCESS);
  // On success the size is the length without the NUL, one less than the capacity needed.
  EXPECT_EQ(size, 5u);
  // Key times are reported as zero. The OR is zero only if both halves, preset to 1 and 2, were
  // overwritten.
  EXPECT_EQ(time.dwLowDateTime | time.dwHighDateTime, 0u);
  BYTE data[1];
  DWORD data_size = sizeof data;
  DWORD type = 0;
  size = sizeof name;
  // "z" is stored as two bytes with its NUL, against a data buffer of one. The name buffer is
  // large enough, so only the data falls short.
  EXPECT_EQ(Err(RegEnumValueA(key, 0, name, &size, nullptr, &type, data, &data_size)),
            ERROR_MORE_DATA);
  EXPECT_EQ(std::string(name), "z");
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(data_size, 2u);
  RegCloseKey(key);
}

TEST_F(RegistryTest, DeleteKeyNeedsNoSubkeysAndDeleteTreeTakesEverything) {
  HKEY top = Create(HKEY_CURRENT_USER, "Top");
  RegCloseKey(Create(top, "Middle\\Bottom"));
  ASSERT_EQ(Err(SetText(top, "Kept", "no")), ERROR_SUCCESS);

  // Middle lies below Top, so the plain delete refuses. It takes a key with no subkeys, or else
  // RegDeleteTreeA must be used.
  EXPECT_EQ(Err(RegDeleteKeyA(HKEY_CURRENT_USER, "Top")), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Err(RegDeleteKeyA(HKEY_CURRENT_USER, "Top\\Missing")), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Err(RegDeleteKeyA(HKEY_CURRENT_USER, "")), ERROR_ACCESS_DENIED);  // a root
  // Deletes only the last key of the path and leaves Middle, the parent, in place.
  ASSERT_EQ(Err(RegDeleteKeyA(top, "middle\\bottom")), ERROR_SUCCESS);
  EXPECT_FALSE(Exists(top, "Middle\\Bottom"));
  EXPECT_TRUE(Exists(top, "Middle"));

  // A null subkey empties the key and keeps it.
  RegCloseKey(Create(top, "Middle\\Bottom"));
  // Takes the value "Kept" along with the subkeys, which is why the dump below is empty although
  // the handle remains usable.
  ASSERT_EQ(Err(RegDeleteTreeA(top, nullptr)), ERROR_SUCCESS);
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Top"));
  EXPECT_EQ(Dump(top), "");

  RegCloseKey(Create(top, "A\\B\\C"));
  // With a name the key itself goes too, unlike the null form above. The handle `top` is still
  // open on it and is closed at the end of the test.
  ASSERT_EQ(Err(RegDeleteTreeA(HKEY_CURRENT_USER, "TOP")), ERROR_SUCCESS);
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Top"));
  EXPECT_EQ(Err(RegDeleteTreeA(HKEY_CURRENT_USER, "Top")), ERROR_FILE_NOT_FOUND);

  // An empty subkey deletes the key that the handle is open on.
  HKEY alone = Create(HKEY_CURRENT_USER, "Alone");
  ASSERT_EQ(Err(RegDeleteKeyA(alone, "")), ERROR_SUCCESS);
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Alone"));
  RegCloseKey(alone);
  RegCloseKey(top);
}

TEST_F(RegistryTest, HandlesOfADeletedKeyStayOpenAndFail) {
  // This handle belongs to the key itself, not to its path. It is tested after another key has
  // taken the same path.
  HKEY deep = Create(HKEY_CURRENT_USER, "Gone\\Deep");
  ASSERT_EQ(Err(SetText(deep, "Name", "value")), ERROR_SUCCESS);
  ASSERT_EQ(Err(RegDeleteTreeA(HKEY_CURRENT_USER, "Gone")), ERROR_SUCCESS);
  // A new key of the same name is another key.
  RegCloseKey(Create(HKEY_CURRENT_USER, "Gone\\Deep"));

  HKEY key = nullptr;
  DWORD size = 0;
  char name[8];
  // A handle that looked its path up again would reach the new Gone\Deep and report a missing
  // value instead.
  EXPECT_EQ(Err(RegQueryValueExA(deep, "Name", nullptr, nullptr, nullptr, &size)),
            ERROR_KEY_DELETED);
  EXPECT_EQ(Err(SetText(deep, "Name", "again")), ERROR_KEY_DELETED);
  EXPECT_EQ(Err(RegDeleteValueA(deep, "Name")), ERROR_KEY_DELETED);
  EXPECT_EQ(
      Err(RegCreateKeyExA(deep, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)),
      ERROR_KEY_DELETED);
  EXPECT_EQ(key, nullptr);
  // An empty path means the key of the handle itself, so reopening cannot revive it.
  EXPECT_EQ(Open(deep, "", KEY_READ), ERROR_KEY_DELETED);
  size = sizeof name;
  EXPECT_EQ(Err(RegEnumKeyExA(deep, 0, name, &size, nullptr, nullptr, nullptr, nullptr)),
            ERROR_KEY_DELETED);
  EXPECT_EQ(Err(RegDeleteTreeA(deep, nullptr)), ERROR_KEY_DELETED);
  // A deleted key still leaves its handle to be closed. The second close fails, which shows that
  // the first one really released it.
  EXPECT_EQ(Err(RegCloseKey(deep)), ERROR_SUCCESS);
  EXPECT_EQ(Err(RegCloseKey(deep)), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, AHandleAnswersForTheRightsItWasOpenedWith) {
  // The expected code for each operation under one set of rights. KEY_WRITE may set values and
  // create subkeys but not read or enumerate, and of these four only KEY_ALL_ACCESS may empty the
  // key with RegDeleteTreeA.
  struct Case {
    REGSAM access;
    DWORD query, set, create, enumerate, tree;
  } cases[] = {
      {KEY_READ, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_SUCCESS,
       ERROR_ACCESS_DENIED},
      {KEY_WRITE, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_ACCESS_DENIED,
       ERROR_ACCESS_DENIED},
      {KEY_QUERY_VALUE, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED,
       ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
      {KEY_ALL_ACCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.access);
    // Each round starts with Sub present, for the enumeration and the delete by name, and with New
    // absent, so that the create below really makes a key. In the first round there is no New to
    // delete, so that result is ignored.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Rights\\Sub"));
    RegDeleteTreeA(HKEY_CURRENT_USER, "Rights\\New");
    HKEY key = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Rights", c.access, &key), ERROR_SUCCESS);
    DWORD size = 0;
    // The value may be missing; only a refusal matters here.
    const DWORD query = Err(RegQueryValueExA(key, "V", nullptr, nullptr, nullptr, &size));
    // V is missing in the first round, because KEY_READ comes before any round that may set it.
    // "Not found" means the query was allowed, so it counts as success.
    EXPECT_EQ(query == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : query, c.query);
    EXPECT_EQ(Err(SetText(key, "V", "v")), c.set);
    HKEY created = nullptr;
    EXPECT_EQ(Err(RegCreateKeyExA(key, "New", 0, nullptr, 0, KEY_READ, nullptr, &created, nullptr)),
              c.create);
    // After a refused create the handle is still null, and the result of closing it is ignored.
    RegCloseKey(created);
    char name[8];
    DWORD name_size = sizeof name;
    // Sub is still there, so index 0 exists and an allowed call cannot end in ERROR_NO_MORE_ITEMS.
    EXPECT_EQ(Err(RegEnumKeyExA(key, 0, name, &name_size, nullptr, nullptr, nullptr, nullptr)),
              c.enumerate);
    // Deleting a named subkey does not depend on the handle's rights.
    EXPECT_EQ(Err(RegDeleteKeyA(key, "Sub")), ERROR_SUCCESS);
    // Comes last because, where it is allowed, it empties the key that the other checks need.
    EXPECT_EQ(Err(RegDeleteTreeA(key, nullptr)), c.tree);
    RegCloseKey(key);
  }
}

TEST_F(RegistryTest, ReadOnlyLocalMachineRefusesEveryChange) {
  // Opened with full access and kept open across the switch, to test that rights granted earlier
  // do not get around it.
  HKEY writable = Create(HKEY_LOCAL_MACHINE, "Software\\Kestrova");
  ASSERT_EQ(Err(SetText(writable, "Name", "before")), ERROR_SUCCESS);
  RegCloseKey(Create(writable, "Empty"));
  const std::string before = DumpAll();
  platform::SetHklmReadOnly(true);

  // Each of these rights is refused when the key is opened, before any change is tried.
  for (const REGSAM access : {KEY_SET_VALUE, KEY_CREATE_SUB_KEY, KEY_WRITE, KEY_ALL_ACCESS, DELETE})
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, "Software\\Kestrova", access), ERROR_ACCESS_DENIED)
        << access;
  HKEY key = nullptr;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, "Software\\Kestrova", KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(Query(key, "Name"), (Read{REG_SZ, std::string("before\0", 7)}));

  HKEY created = nullptr;
  DWORD disposition = 0;
  // Asking only for KEY_READ does not help here, since the key is missing and making it would be a
  // change.
  EXPECT_EQ(Err(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\New", 0, nullptr, 0, KEY_READ,
                                nullptr, &created, nullptr)),
            ERROR_ACCESS_DENIED);
  // The key exists, so here it is the requested access that is refused.
  EXPECT_EQ(Err(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Kestrova", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &created, nullptr)),
            ERROR_ACCESS_DENIED);
  // Opening an existing key for reading is no change.
  ASSERT_EQ(Err(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Kestrova", 0, nullptr, 0, KEY_READ,
                                nullptr, &created, &disposition)),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(created);

  // Neither the predefined handle nor one opened for writing before the switch can change it.
  for (HKEY handle : {writable, HKEY_LOCAL_MACHINE}) {
    EXPECT_EQ(Err(SetText(handle, "Name", "after")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Err(RegDeleteValueA(handle, "Name")), ERROR_ACCESS_DENIED);
  }
  EXPECT_EQ(Err(RegDeleteKeyA(writable, "Empty")), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Err(RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software")), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Err(RegDeleteTreeA(writable, nullptr)), ERROR_ACCESS_DENIED);
  // Compares all three trees, so a refused delete that had already removed part of its branch
  // would be caught.
  EXPECT_EQ(DumpAll(), before);

  // The other trees stay writable.
  HKEY user = Create(HKEY_CURRENT_USER, "Software\\Kestrova");
  EXPECT_EQ(Err(SetText(user, "Name", "user")), ERROR_SUCCESS);
  RegCloseKey(user);
  RegCloseKey(Create(HKEY_CLASSES_ROOT, "Kestrova.Helper"));

  platform::SetHklmReadOnly(false);
  // The same handle writes again, so read-only is checked at each call and does not spoil handles
  // that are already open.
  EXPECT_EQ(Err(SetText(writable, "Name", "after")), ERROR_SUCCESS);
  RegCloseKey(writable);
  RegCloseKey(key);
}

TEST_F(RegistryTest, BadHandlesAndArgumentsAreRefused) {
  // A number of this form is refused like a null handle or an arbitrary one, so the shape of a
  // value is not enough to make it a root.
  const auto users = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u));
  for (HKEY bad : {HKEY{}, reinterpret_cast<HKEY>(0x1234), users})
    EXPECT_EQ(Open(bad, "Software", KEY_READ), ERROR_INVALID_HANDLE);
  EXPECT_EQ(Err(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, nullptr)),
            ERROR_INVALID_PARAMETER);
  HKEY key = nullptr;
  EXPECT_EQ(Open(HKEY_CURRENT_USER, "Missing", KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);

  key = Create(HKEY_CURRENT_USER, "Args");
  // REG_DWORD data must be four bytes, and this is three.
  EXPECT_EQ(Err(SetRaw(key, "Short", REG_DWORD, "abc")), ERROR_INVALID_PARAMETER);
  // Null data is refused when the size says there are bytes to read.
  EXPECT_EQ(Err(RegSetValueExA(key, "Null", 0, REG_BINARY, nullptr, 4)), ERROR_INVALID_PARAMETER);
  BYTE data[4];
  // A buffer without a size cannot be filled, since the call would not know how much fits.
  EXPECT_EQ(Err(RegQueryValueExA(key, "", nullptr, nullptr, data, nullptr)),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Err(RegCreateKeyExA(key, nullptr, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr)),
            ERROR_INVALID_PARAMETER);
  // Closing a predefined handle succeeds and has no effect; the last line of this test still uses
  // it.
  EXPECT_EQ(Err(RegCloseKey(HKEY_CURRENT_USER)), ERROR_SUCCESS);

  // A reset machine closes every handle but the predefined ones.
  platform::ResetMachine();
  EXPECT_EQ(Err(SetText(key, "Name", "x")), ERROR_INVALID_HANDLE);
  EXPECT_EQ(Err(RegCloseKey(key)), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Args"));
}

TEST_F(RegistryTest, ASecondProcessReadsWhatTheFirstWrote) {
  std::string error;
  ASSERT_TRUE(platform::OpenMachineFolder(dir_.string(), error)) << error;
  // The writes that follow collect the cases in which text on disk could go wrong: unusual
  // characters, empty data, keys without values and a value on a root.
  HKEY key = Create(HKEY_CLASSES_ROOT, "CLSID\\{0B5E2F4A-0000-4000-8000-00AA00BBCCDD}");
  ASSERT_EQ(Err(SetText(key, nullptr, "Kestrova helper")), ERROR_SUCCESS);
  // The file marks the default value with a bare @, so a value that is really named "@" must stay
  // distinct from it after loading.
  ASSERT_EQ(Err(SetText(key, "@", "a value named @")), ERROR_SUCCESS);
  RegCloseKey(key);
  key = Create(HKEY_CURRENT_USER, "Software\\Odd \"names\" 100%\\\xE4\xB8\xAD\x01");
  ASSERT_EQ(Err(SetText(key, "Quote\"%", "line\none \"two\" 100% \xB0\xA1 \\path")), ERROR_SUCCESS);
  // Stored low byte first, so 78 56 34 12 appears in the file as 0x12345678.
  ASSERT_EQ(Err(SetRaw(key, "Flags", REG_DWORD, std::string("\x78\x56\x34\x12", 4))),
            ERROR_SUCCESS);
  ASSERT_EQ(Err(SetRaw(key, "Blob", REG_BINARY, std::string("\0\x01\xFF", 3))), ERROR_SUCCESS);
  ASSERT_EQ(Err(SetRaw(key, "Empty", REG_BINARY, "")), ERROR_SUCCESS);
  ASSERT_EQ(Err(SetRaw(key, "Multi", 7, std::string("a\0\0", 3))), ERROR_SUCCESS);
  ASSERT_EQ(Err(SetText(key, "Blank", "")), ERROR_SUCCESS);
  RegCloseKey(key);
  // None of these keys has a value, so they survive only if the file records keys for their own
  // sake.
  RegCloseKey(Create(HKEY_LOCAL_MACHINE, "Software\\Empty\\Keys\\Too"));
  ASSERT_EQ(Err(SetText(HKEY_LOCAL_MACHINE, "RootValue", "on the root")), ERROR_SUCCESS);
  const std::string written = DumpAll();

  // The file is text a person can read.
  const std::string file = File();
  // Quotes, percent signs, control bytes and bytes above ASCII become % and two hex digits: a
  // quote is %22, a percent sign %25, a line feed %0A. Spaces stay, and so does the backslash
  // inside data.
  EXPECT_NE(file.find("\nHKEY_CURRENT_USER\\Software\\Odd %22names%22 100%25\\%E4%B8%AD%01\n"
                      "  \"Quote%22%25\" REG_SZ \"line%0Aone %22two%22 100%25 %B0%A1 \\path\"\n"
                      "  \"Flags\" REG_DWORD 0x12345678\n"
                      "  \"Blob\" REG_BINARY 00 01 FF\n"),
            std::string::npos)
      << file;

  Reattach();
  EXPECT_EQ(DumpAll(), written);
  // Every change is on disk at once.
  ASSERT_EQ(Err(RegDeleteTreeA(HKEY_CURRENT_USER, "Software")), ERROR_SUCCESS);
  Reattach();
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Software"));
  EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, "Software\\Empty\\Keys\\Too"));

  // Without a folder nothing is kept.
  platform::ResetMachine();
  EXPECT_EQ(DumpAll(), "CR\nCU\nLM\n");
}

TEST_F(RegistryTest, AMalformedFileIsRefusedAndChangesNothing) {
  const struct {
    const char* text;
    const char* where;
  } cases[] = {
      {"HKEY_NOWHERE\\Software\n", "line 1: unknown root"},
      {"# comment\n  \"V\" REG_SZ \"x\"\n", "line 2: a value before any key"},
      {"HKEY_CURRENT_USER\\A\\\\B\n", "line 1: bad key name"},
      {"HKEY_CURRENT_USER\\A%G0\n", "line 1: bad key name"},
      {"HKEY_CURRENT_USER\\A\n  V REG_SZ \"x\"\n", "line 2: a value name"},
      {"HKEY_CURRENT_USER\\A\n  @ REG_SZ x\n", "line 2: REG_SZ data"},
      {"HKEY_CURRENT_USER\\A\n  @ REG_DWORD 12\n", "line 2: REG_DWORD data"},
      {"HKEY_CURRENT_USER\\A\n  @ REG_DWORD 0x123456789\n", "line 2: REG_DWORD data"},
      {"HKEY_CURRENT_USER\\A\n  @ 4 01 02\n", "line 2: REG_DWORD data is four bytes"},
      {"HKEY_CURRENT_USER\\A\n  @ REG_BINARY 0102\n", "line 2: data is hex bytes"},
      {"HKEY_CURRENT_USER\\A\n  @ REG_QWORD 01\n", "line 2: unknown type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    platform::ResetMachine();
    // Made before the folder is opened, so a load that replaced the registry before it had checked
    // the whole file would lose it.
    RegCloseKey(Create(HKEY_CURRENT_USER, "InMemory"));
    fs::create_directories(dir_);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // folder is opened. Binary mode keeps the line ends as written.
    std::ofstream(dir_ / "registry.txt", std::ios::binary) << c.text;
    std::string error;
    EXPECT_FALSE(platform::OpenMachineFolder(dir_.string(), error));
    EXPECT_NE(error.find("registry.txt, " + std::string(c.where)), std::string::npos) << error;
    // The refused folder is not left attached, so later changes cannot overwrite the malformed
    // file.
    EXPECT_EQ(platform::MachineFolder(), "");
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "InMemory"));
  }
  // What the format allows besides what it writes: CRLF lines, lower-case hex, loose spacing.
  platform::ResetMachine();
  std::ofstream(dir_ / "registry.txt", std::ios::binary)
      << "hkey_current_user\\A\r\n\r\n\t@   REG_DWORD   0xff\r\n  \"b\" 3 0a  ff\r\n";
  Reattach();
  HKEY key = nullptr;
  ASSERT_EQ(Open(HKEY_CURRENT_USER, "A", KEY_READ, &key), ERROR_SUCCESS);
  // 0xff widens to four bytes, low byte first: FF 00 00 00.
  EXPECT_EQ(Query(key, ""), (Read{REG_DWORD, std::string("\xFF\0\0\0", 4)}));
  // The type was written as the number 3 and reads back as REG_BINARY.
  EXPECT_EQ(Query(key, "b"), (Read{REG_BINARY, "\x0A\xFF"}));
  RegCloseKey(key);
}

TEST_F(RegistryTest, AChangeThatCannotBeWrittenIsUndone) {
  std::string error;
  ASSERT_TRUE(platform::OpenMachineFolder(dir_.string(), error)) << error;
  HKEY key = Create(HKEY_CURRENT_USER, "Kept");
  ASSERT_EQ(Err(SetText(key, "Name", "old")), ERROR_SUCCESS);
  RegCloseKey(Create(key, "Child"));
  // Both the memory and the file are recorded, because a failed write must leave the two as they
  // were and in agreement.
  const std::string before = DumpAll();
  const std::string file = File();
  // The file layer refuses to replace a read-only file, even for root.
  ASSERT_TRUE(platform::SetFileReadOnly((dir_ / "registry.txt").string(), true));

  // The calls below cover replacing a value, adding one, removing one, and creating and deleting
  // keys, since each has something different to put back.
  EXPECT_EQ(Err(SetText(key, "Name", "new")), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Err(SetText(key, "Other", "new")), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Err(RegDeleteValueA(key, "Name")), ERROR_ACCESS_DENIED);
  HKEY created = nullptr;
  // Two keys would be made here, so undoing the change has to remove New as well as Deeper.
  EXPECT_EQ(
      Err(RegCreateKeyExA(key, "New\\Deeper", 0, nullptr, 0, KEY_READ, nullptr, &created, nullptr)),
      ERROR_ACCESS_DENIED);
  EXPECT_EQ(Err(RegDeleteKeyA(key, "Child")), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Err(RegDeleteTreeA(key, nullptr)), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Err(RegDeleteTreeA(HKEY_CURRENT_USER, "Kept")), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DumpAll(), before);
  EXPECT_EQ(File(), file);

  ASSERT_TRUE(platform::SetFileReadOnly((dir_ / "registry.txt").string(), false));
  // Uses the handle from before the refused deletes, so the restored key must be the same key, not
  // a copy that would leave this handle with ERROR_KEY_DELETED.
  EXPECT_EQ(Err(SetText(key, "Name", "new")), ERROR_SUCCESS);
  RegCloseKey(key);
}

// All threads share one handle and one parent key, but each uses names that start with its own
// number, so they contend for the parent's lists and never for the same entry. A lost update shows
// up in the final count.
TEST_F(RegistryTest, ThreadsChangeOneKeyTogether) {
  HKEY key = Create(HKEY_CURRENT_USER, "Shared");
  constexpr int kThreads = 4;
  constexpr int kValues = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([key, t] {
      for (int i = 0; i < kValues; ++i) {
        const std::string name = std::to_string(t) + "-" + std::to_string(i);
        // Results are not checked inside the threads; the totals after the join stand in for them.
        SetText(key, name.c_str(), name);
        HKEY sub = nullptr;
        RegCreateKeyExA(key, name.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr);
        RegCloseKey(sub);
        // Odd numbers lose their subkey again, so each thread leaves 100 of its 200.
        if (i % 2) RegDeleteKeyA(key, name.c_str());
      }
    });
  }
  // The count and the closing of the shared handle must wait until no thread uses it.
  for (std::thread& thread : threads) thread.join();
  // 4 threads times 200 names, halved, is 400 subkeys.
  EXPECT_EQ(SubkeyNames(key).size(), std::size_t{kThreads * kValues / 2});
  // 199 is odd, so the subkey "3-199" is gone, yet the value of that name remains: values and
  // subkeys are named apart. Its five characters and the NUL make six bytes.
  EXPECT_EQ(Query(key, "3-199"), (Read{REG_SZ, std::string("3-199\0", 6)}));
  RegCloseKey(key);
}

}  // namespace
