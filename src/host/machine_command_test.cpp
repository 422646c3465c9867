/*
 * Runs the machine command with its real arguments and checks exit code, output and what stays in
 * the machine folder. The first tests share a fixture and cover the defaults, saved settings and
 * refused ones. The last one makes its own folder and lets several browser runs change it at once,
 * then reads the result both through the command and through the platform's functions.
 */
#include "host/machine_command.h"

#include <gtest/gtest.h>

#include "host/test_support.h"
#include "platform/machine.h"

namespace host {
namespace {

using testing::Outcome;
using testing::RunBrowser;
using testing::RunInProcess;

// Adds nothing to the shared fixture but a name, under which the tests below are reported.
class MachineCommandTest : public testing::MachineTest {};

TEST_F(MachineCommandTest, ShowsTheDefaultsOfAFreshMachine) {
  const Outcome outcome = RunBrowser(On({"machine", "show"}));
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  // The whole text is compared, so a new setting, another order or a changed default fails here. A
  // setting without a value still prints its name and "=".
  EXPECT_EQ(outcome.out,
            "system-code-page=936\n"
            "windows-family=nt\n"
            "missing-code-pages=\n"
            "hklm-read-only=0\n"
            "executable-name=\n");
  EXPECT_EQ(outcome.err, "");
}

TEST_F(MachineCommandTest, SetsAndSavesForLaterProcesses) {
  const std::vector<std::pair<std::string, std::string>> settings = {
      {"system-code-page", "950"},         {"windows-family", "95"},
      {"missing-code-pages", "936"},       {"hklm-read-only", "1"},
      {"executable-name", "explorer.exe"},
  };
  for (const auto& [key, value] : settings) {
    // Each setting is written by a run of its own and a further run shows them all, so a write
    // that dropped an earlier setting would be noticed.
    const Outcome outcome = RunBrowser(On({"machine", "set", key, value}));
    EXPECT_EQ(outcome.exit_code, 0) << key << ": " << outcome.err;
    EXPECT_EQ(outcome.out, "") << key;
  }
  EXPECT_EQ(RunBrowser(On({"machine", "show"})).out,
            "system-code-page=950\n"
            "windows-family=95\n"
            "missing-code-pages=936\n"
            "hklm-read-only=1\n"
            "executable-name=explorer.exe\n");

  Reattach();
  // The same settings as the platform's functions report them: the text "950" has become a number,
  // and listing 936 as missing makes CodePageInstalled(936) false.
  EXPECT_EQ(platform::SystemCodePage(), 950u);
  EXPECT_EQ(platform::GetWindowsFamily(), platform::WindowsFamily::k95);
  EXPECT_FALSE(platform::CodePageInstalled(936));
  EXPECT_TRUE(platform::HklmReadOnly());
  EXPECT_EQ(platform::ExecutableName(), "explorer.exe");
}

TEST_F(MachineCommandTest, SaysWhichSettingCannotBeSet) {
  const struct {
    std::string key, value;
  } cases[] = {
      {"bogus", "1"},
      {"system-code-page", "12345"},
      {"windows-family", "3.1"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunInProcess(On({"machine", "set", c.key, c.value}));
    EXPECT_EQ(outcome.exit_code, 1) << c.key;
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message.
    EXPECT_EQ(outcome.err.rfind("cannot set machine setting " + c.key + ": ", 0), 0) << outcome.err;
    // The message must be longer than its fixed part and line end, so an empty reason fails
    // without the test depending on the wording.
    EXPECT_GT(outcome.err.size(), ("cannot set machine setting " + c.key + ": \n").size());
  }
  // Nothing changed.
  EXPECT_EQ(
      RunBrowser(On({"machine", "show"})).out.rfind("system-code-page=936\nwindows-family=nt\n", 0),
      0u);
}

// Processes that share a machine folder take turns: what each changes survives the others,
// whatever order they come in. Several rounds, so that they do meet.
TEST(SharedMachineTest, ChangesOfProcessesAtOnceAllSurvive) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // A new folder for each round, so that no round finds settings or registrations of the one
    // before.
    const testing::TempFolder folder;
    const std::string machine = folder.Path("machine");
    const auto on = [&](std::vector<std::string> words) {
      // The two words go in front: {"machine", "show"} becomes {"--machine", machine, "machine",
      // "show"}. The list is taken by value, so the caller's is not touched.
      words.insert(words.begin(), {"--machine", machine});
      return words;
    };
    // The five runs change different things, so no order of them excuses a loss. One that wrote
    // back what it had read before another's change would wipe that change out.
    for (const Outcome& outcome : testing::RunBrowsersAtOnce({
             on({"machine", "set", "system-code-page", "950"}),
             on({"machine", "set", "windows-family", "95"}),
             on({"machine", "set", "executable-name", "iexplore.exe"}),
             on({"regsvr", testing::kTestLibraryPath}),
             on({"regsvr", testing::kOtherLibraryPath}),
         }))
      EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
    EXPECT_EQ(RunBrowser(on({"machine", "show"})).out,
              "system-code-page=950\nwindows-family=95\nmissing-code-pages=\nhklm-read-only=0\n"
              "executable-name=iexplore.exe\n");
    std::string error;
    platform::ResetMachine();
    // The registry is read in this process, so the folder has to be open here; without it the
    // checks below would mean nothing, hence the assertion that ends the test.
    ASSERT_TRUE(platform::OpenMachineFolder(machine, error)) << error;
    EXPECT_EQ(
        testing::ReadRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrova Host Test", "Library"),
        testing::kTestLibraryPath);
    EXPECT_EQ(testing::ReadRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrova Host Test Other",
                                          "Library"),
              testing::kOtherLibraryPath);

    // And both go when both unregister at once.
    for (const Outcome& outcome : testing::RunBrowsersAtOnce({
             on({"regsvr", "-u", testing::kTestLibraryPath}),
             on({"regsvr", "-u", testing::kOtherLibraryPath}),
         }))
      EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
    // Opened anew after the unregistering, so the checks are made against the folder as those runs
    // left it.
    platform::ResetMachine();
    ASSERT_TRUE(platform::OpenMachineFolder(machine, error)) << error;
    EXPECT_FALSE(testing::RegistryKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrova Host Test"));
    EXPECT_FALSE(
        testing::RegistryKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrova Host Test Other"));
    // Comes before the round's folder object is destroyed, so this process does not carry the
    // folder into the next round.
    platform::ResetMachine();
  }
}

}  // namespace
}  // namespace host
