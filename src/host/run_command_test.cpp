/*
 * Tests the runner around the commands: rejection of bad command lines, exit statuses, and the
 * choice and opening of the machine folder. Cases run in-process where the returned status and
 * text are enough, and through the real program where the environment or the process's own exit
 * status matters. Paths lie in temporary folders, so the presence or absence of a folder
 * afterwards shows whether the machine was opened.
 */
#include "host/run_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "host/test_support.h"
#include "platform/win32/files.h"

namespace host {
namespace {

using testing::Outcome;
using testing::RunBrowser;
using testing::RunInProcess;
using testing::TempFolder;

constexpr const char* kUsageStart = "usage: kestrova-browser [--machine DIR] COMMAND ...";

// Each row is a command line and the first line of its error. Positions in the messages count from
// 1: in "ok\xE4\xBD" the cut-off character starts at byte 3, and in "C4XX" the first X is digit 3.
// "regsvr -x a.so" complains of a.so rather than of -x because the number of arguments is checked
// before the option.
TEST(RunCommandTest, RejectsUsageErrorsBeforeTouchingTheMachine) {
  const TempFolder temp;
  const std::string machine = temp.Path("machine");
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command frobnicate"},
      // regsvr and load.
      {{"regsvr"}, "regsvr: missing argument"},
      {{"regsvr", "-u"}, "regsvr -u: missing argument"},
      {{"regsvr", "a.so", "b.so"}, "regsvr: unexpected argument b.so"},
      {{"regsvr", "-x", "a.so"}, "regsvr: unexpected argument a.so"},
      {{"regsvr", "-x"}, "regsvr: unknown option -x"},
      {{"load"}, "load: missing argument"},
      {{"load", "a.so", "b.so"}, "load: unexpected argument b.so"},
      // clipboard.
      {{"clipboard"}, "clipboard: missing argument (get, set or set-ansi)"},
      {{"clipboard", "paste"}, "unknown command clipboard paste"},
      {{"clipboard", "get", "x"}, "clipboard get: unexpected argument x"},
      {{"clipboard", "set"}, "clipboard set: missing argument"},
      {{"clipboard", "set", "a", "b"}, "clipboard set: unexpected argument b"},
      {{"clipboard", "set", "ok\xE4\xBD"}, "clipboard set: TEXT is not UTF-8 from byte 3"},
      {{"clipboard", "set-ansi"}, "clipboard set-ansi: missing argument"},
      {{"clipboard", "set-ansi", "C4E"},
       "clipboard set-ansi: HEX has an odd number of digits: C4E"},
      {{"clipboard", "set-ansi", "C4XX"},
       "clipboard set-ansi: HEX has a character that is not a hex digit at 3: C4XX"},
      // machine.
      {{"machine"}, "machine: missing argument (show or set)"},
      {{"machine", "list"}, "unknown command machine list"},
      {{"machine", "show", "x"}, "machine show: unexpected argument x"},
      {{"machine", "set", "key"}, "machine set: missing argument"},
      {{"machine", "set", "k", "v", "w"}, "machine set: unexpected argument w"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--machine", machine};
    args.insert(args.end(), c.words.begin(), c.words.end());
    const Outcome outcome = RunInProcess(args);
    EXPECT_EQ(outcome.exit_code, 2) << c.message;
    EXPECT_EQ(outcome.out, "") << c.message;
    // Only the first line is compared, since RunCommand puts a blank line and the usage text after
    // it.
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), c.message);
    EXPECT_NE(outcome.err.find(kUsageStart), std::string::npos) << c.message;
  }
  // The folder was named in every case, yet none may have created it: arguments are checked before
  // the machine is opened.
  EXPECT_FALSE(platform::DirectoryExists(machine));
}

TEST(RunCommandTest, TheProgramExitsWithTheUsageStatus) {
  const Outcome bad = RunBrowser({"--bogus", "load", "x"});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_EQ(bad.out, "");
  // rfind with position 0 can match only at the start, so this is a test for a prefix.
  EXPECT_EQ(bad.err.rfind("unknown option --bogus\n\nusage: kestrova-browser", 0), 0) << bad.err;

  const Outcome none = RunBrowser({});
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_EQ(none.err.rfind("no command given\n", 0), 0) << none.err;

  const Outcome help = RunBrowser({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  // Help that was asked for goes to standard output with status 0; the same text after a usage
  // error goes to standard error with status 2.
  EXPECT_EQ(help.out.rfind(kUsageStart, 0), 0) << help.out;
  EXPECT_EQ(help.err, "");

  // Standard output that cannot be written is a failure, whatever the command did.
  const int status = std::system(
      (std::string("'") + testing::kBrowserPath + "' --help >/dev/full 2>/dev/null").c_str());
  // Writes to /dev/full fail for lack of space. std::system returns a wait status, so the exit
  // code is taken out only after making sure that the program exited by itself.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

TEST(RunCommandTest, CreatesTheDefaultMachineFolderInTheStateHome) {
  const TempFolder temp;
  const Outcome xdg =
      RunBrowser({"machine", "show"}, "XDG_STATE_HOME='" + temp.Path("state") + "'");
  EXPECT_EQ(xdg.exit_code, 0) << xdg.err;
  // The test makes none of these folders itself, so the missing parents have to be created along
  // with the last one.
  EXPECT_TRUE(platform::DirectoryExists(temp.Path("state/kestrova/machine")));

  // XDG_STATE_HOME is removed, not just left unset here, because the child would otherwise inherit
  // one from whoever runs the tests.
  const Outcome home =
      RunBrowser({"machine", "show"}, "env -u XDG_STATE_HOME HOME='" + temp.Path("home") + "'");
  EXPECT_EQ(home.exit_code, 0) << home.err;
  EXPECT_TRUE(platform::DirectoryExists(temp.Path("home/.local/state/kestrova/machine")));
}

TEST(RunCommandTest, SaysWhichMachineFolderCannotBeOpened) {
  const TempFolder temp;
  // A plain file stands where the folder should be, so the command line is well formed and only
  // opening the machine fails; hence status 1 and no usage error.
  ASSERT_TRUE(platform::WriteFileAtomic(temp.Path("file"), "not a folder"));
  const Outcome outcome = RunInProcess({"--machine", temp.Path("file"), "machine", "show"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.out, "");
  // The check stops after the colon, as the reason that follows is the platform's wording.
  EXPECT_EQ(outcome.err.rfind("cannot open the machine folder " + temp.Path("file") + ": ", 0), 0)
      << outcome.err;
}

}  // namespace
}  // namespace host
