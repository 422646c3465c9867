/*
 * Drives the machine's settings through a folder on disk: values set while attached must still be
 * there after a detach and a new attach. The other tests cover refusals, where a bad setting, a
 * file that cannot be written or a malformed file has to leave the process as it was, and the
 * clearing of leftover temporary files. The settings belong to the process and not to a test, so
 * the fixture resets them before and after each test. Within a test, a reset followed by an attach
 * plays the part of a new process.
 */
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/temp_folder.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/files.h"

namespace {

namespace fs = std::filesystem;

using Settings = std::vector<std::pair<std::string, std::string>>;

// Comparing with this checks the order as well as the values, because vectors are equal only pair
// by pair.
const Settings kDefaults = {{"system-code-page", "936"},
                            {"windows-family", "nt"},
                            {"missing-code-pages", ""},
                            {"hklm-read-only", "0"},
                            {"executable-name", ""}};

class MachineFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }

  bool Open(std::string& error) const { return platform::OpenMachineFolder(dir_.string(), error); }

  // The reset drops what is in memory, so the values seen afterwards can only have come from the
  // folder. It returns void because ASSERT_TRUE leaves by a plain return.
  void Reattach() const {
    platform::ResetMachine();
    std::string error;
    ASSERT_TRUE(Open(error)) << error;
  }

  // Reads the file anew at each call, so comparing two results shows whether it changed in
  // between.
  std::string Ini() const {
    std::string text;
    platform::ReadWholeFile((dir_ / "machine.ini").string(), text);
    return text;
  }

  platform::testing::TempFolder temp_{"kestrova-machine"};
  // Built from temp_, so it must stay declared after it. This only names the folder; a test
  // creates it or leaves that to the attach.
  fs::path dir_ = temp_.dir() / "machine";
};

TEST_F(MachineFolderTest, SettingsRoundTripThroughTheFolder) {
  EXPECT_EQ(platform::MachineSettings(), kDefaults);
  // Open, Ini and Reattach use dir_ as it stands at the call, so they all follow this change.
  dir_ /= "nested/machine";  // made when missing
  std::string error;
  ASSERT_TRUE(Open(error)) << error;
  EXPECT_EQ(platform::MachineFolder(), dir_.string());
  const Settings changed = {{"system-code-page", "950"},
                            {"windows-family", "95"},
                            {"missing-code-pages", "936,1252"},
                            {"hklm-read-only", "1"},
                            {"executable-name", "explorer.exe"}};
  // The order counts: 936 is the system code page at the start and cannot be missing, so the move
  // to 950 has to come before the list that names 936.
  for (const auto& [key, value] : changed)
    ASSERT_TRUE(platform::SetMachineSetting(key, value, error)) << key << ": " << error;
  EXPECT_EQ(platform::MachineSettings(), changed);
  // The newlines make this a match of the whole line; a bare search would also accept a longer
  // number such as 9500.
  EXPECT_NE(Ini().find("\nsystem-code-page=950\n"), std::string::npos) << Ini();

  Reattach();
  EXPECT_EQ(platform::MachineSettings(), changed);
  // Asks the services themselves, to show that the values read from the file reach them and not
  // just the list of settings.
  EXPECT_EQ(GetACP(), 950u);
  EXPECT_EQ(platform::GetWindowsFamily(), platform::WindowsFamily::k95);
  EXPECT_FALSE(platform::CodePageInstalled(936));
  EXPECT_FALSE(IsValidCodePage(1252));
  EXPECT_TRUE(platform::HklmReadOnly());
  EXPECT_EQ(platform::ExecutableName(), "explorer.exe");

  // The setters that the tests use save too; a list may come with spaces and in any order.
  platform::SetHklmReadOnly(false);
  ASSERT_TRUE(platform::SetMachineSetting("missing-code-pages", " 1252 , 54936,1252", error));
  Reattach();
  EXPECT_FALSE(platform::HklmReadOnly());
  // Entry 2 is missing-code-pages. The new list replaces 936,1252 rather than adding to it; the
  // spaces and the second 1252 are gone and the numbers ascend.
  EXPECT_EQ(platform::MachineSettings()[2].second, "1252,54936");

  // Without a folder, the defaults and nothing written.
  const std::string ini = Ini();
  platform::ResetMachine();
  EXPECT_EQ(platform::MachineFolder(), "");
  EXPECT_EQ(platform::MachineSettings(), kDefaults);
  // Detached by now, so this changes memory only, and the file keeps its 950.
  ASSERT_TRUE(platform::SetMachineSetting("system-code-page", "1252", error));
  EXPECT_EQ(Ini(), ini);
}

TEST_F(MachineFolderTest, BadSettingsAreRefusedAndChangeNothing) {
  // Each row is tried against the same state: 936 is the system code page and 950 is missing. That
  // is why 950 is refused as the system code page and 936 as a missing one. 12345 passes as a
  // number but has no conversion, while 70000 is not accepted as a code page number at all.
  const struct {
    const char* key;
    const char* value;
    const char* says;
  } cases[] = {
      {"code-page", "936", "unknown setting \"code-page\""},
      {"system-code-page", "abc", "a code page number"},
      {"system-code-page", "0", "a code page number"},
      {"system-code-page", "70000", "a code page number"},
      {"system-code-page", "12345", "cannot convert code page 12345"},
      {"system-code-page", "950", "the system code page 950 cannot be missing"},
      {"windows-family", "98", "nt or 95"},
      {"missing-code-pages", "950;936", "code page numbers separated by commas"},
      {"missing-code-pages", "936", "the system code page 936 cannot be missing"},
      {"hklm-read-only", "yes", "0 or 1"},
      {"executable-name", "two\nlines", "a file name on one line"},
      {"executable-name", " padded", "a file name on one line"},
  };
  std::string error;
  ASSERT_TRUE(Open(error)) << error;
  ASSERT_TRUE(platform::SetMachineSetting("missing-code-pages", "950", error));
  const Settings before = platform::MachineSettings();
  // Taken after the successful change above, which itself rewrites the file.
  const std::string ini = Ini();
  for (const auto& c : cases) {
    EXPECT_FALSE(platform::SetMachineSetting(c.key, c.value, error)) << c.key << " " << c.value;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(platform::MachineSettings(), before);
  }
  EXPECT_EQ(Ini(), ini);

  // A file that cannot be written keeps the old value too.
  ASSERT_TRUE(platform::SetFileReadOnly((dir_ / "machine.ini").string(), true));
  // The value is a good one, so only the failed write can refuse it.
  EXPECT_FALSE(platform::SetMachineSetting("windows-family", "95", error));
  EXPECT_NE(error.find("machine.ini"), std::string::npos) << error;
  EXPECT_EQ(platform::MachineSettings(), before);
  ASSERT_TRUE(platform::SetFileReadOnly((dir_ / "machine.ini").string(), false));
}

TEST_F(MachineFolderTest, AMalformedSettingsFileKeepsTheProcessAsItWas) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"# settings\nsystem-code-page=950\ncolour=blue\n", "line 3: unknown setting"},
      {"windows-family\n", "line 1: not a key=value line"},
      {"hklm-read-only = 2\n", "line 1: bad value \"2\" for hklm-read-only"},
      {"system-code-page=950\nmissing-code-pages=950\n", "cannot be missing"},
  };
  fs::create_directories(dir_);
  for (const auto& c : cases) {
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // attach reads it; opening it also cuts off the previous row's text.
    std::ofstream(dir_ / "machine.ini", std::ios::binary) << c.text;
    // 1252 is neither the default 936 nor the 950 in two of the files, so finding it afterwards
    // rules out both a reset and a half-applied file.
    platform::SetSystemCodePage(1252);
    std::string error;
    EXPECT_FALSE(Open(error)) << c.text;
    EXPECT_NE(error.find("machine.ini"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(platform::MachineFolder(), "");
    EXPECT_EQ(GetACP(), 1252u);
  }
  // Spaces, comments, CRLF lines and missing keys are fine.
  std::ofstream(dir_ / "machine.ini", std::ios::binary)
      << "; comment\r\n  windows-family = 95 \r\n\r\nexecutable-name=host.exe\r\n";
  Reattach();
  // Two of the five keys are in the file and the other three take their defaults. Neither the
  // spaces nor the carriage returns may end up in a value.
  EXPECT_EQ(platform::MachineSettings(), (Settings{{"system-code-page", "936"},
                                                   {"windows-family", "95"},
                                                   {"missing-code-pages", ""},
                                                   {"hklm-read-only", "0"},
                                                   {"executable-name", "host.exe"}}));

  // A folder that cannot be one.
  std::ofstream(dir_ / "file") << "x";
  std::string error;
  // A plain file already has this name, so no folder can be made there.
  EXPECT_FALSE(platform::OpenMachineFolder((dir_ / "file").string(), error));
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
  EXPECT_FALSE(platform::OpenMachineFolder("", error));
}

TEST_F(MachineFolderTest, AJunkFileIsNamedWithItsLineAndHowToStartAfresh) {
  fs::create_directories(dir_);
  // Each row spoils one of the three files that an attach reads. The message is compared whole,
  // advice included, so a change of its wording has to be made here too.
  const struct {
    const char* file;
    const char* text;
    std::string says;
  } cases[] = {
      {"machine.ini", "windows-family=nt\nbogus\n",
       "machine.ini, line 2: not a key=value line (mend that line, or delete the file to start "
       "with the default settings)"},
      {"registry.txt", "HKEY_NOWHERE\n",
       "registry.txt, line 1: unknown root HKEY_NOWHERE (mend that line, or delete the file to "
       "start with an empty registry)"},
      {"clipboard.txt", "x 41\n",
       "clipboard.txt, line 1: a line starts with a format number (mend that line, or delete "
       "the file to start with an empty clipboard)"},
  };
  for (const auto& c : cases) {
    std::ofstream(dir_ / c.file, std::ios::binary) << c.text;
    std::string error;
    EXPECT_FALSE(Open(error)) << c.file;
    EXPECT_EQ(error, dir_.string() + "/" + c.says);
    // Leaves the next row's file as the only bad one; otherwise the attach could stop at this one
    // again.
    fs::remove(dir_ / c.file);
  }
}

// What a process killed in the middle of a write leaves goes when the folder is next attached;
// files that only look alike stay.
TEST_F(MachineFolderTest, TemporaryFilesOfAKilledProcessGoAtTheNextAttach) {
  fs::create_directories(dir_);
  // The pattern is the name of a machine file, a dot and six letters or digits.
  const char* left[] = {"machine.ini.a1B2c3", "registry.txt.Zz09Yy", "clipboard.txt.qwerty"};
  // Each name misses the pattern in one way: notes.txt is no machine file, "toolong" has seven
  // characters and "abc" three.
  const char* kept[] = {"notes.txt.abcdef", "registry.txt.toolong", "machine.ini.abc"};
  for (const char* name : left) std::ofstream(dir_ / name) << "half";
  for (const char* name : kept) std::ofstream(dir_ / name) << "mine";
  std::string error;
  ASSERT_TRUE(Open(error)) << error;
  for (const char* name : left) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
}

}  // namespace
