/*
 * Runs tables of command lines and a few direct calls through the parser, the folder default and
 * the argument count. Each failing row of the parsing table prints its arguments, because the
 * cases share one loop and a line number alone would not tell them apart. Rejections are compared
 * with the exact message, so a new wording in the parser has to be made here too.
 */
#include "host/command_line.h"

#include <gtest/gtest.h>

namespace host {
namespace {

using Words = std::vector<std::string>;

// Input arguments, then the three CommandLine fields that they must give. An empty machine_folder
// stands for "not given": the parser leaves it empty and does not fill in the default.
struct ParseCase {
  Words args;
  bool help;
  std::string machine_folder;
  Words words;
};

TEST(CommandLineTest, ParsesOptionsBeforeTheCommand) {
  // A repeated option keeps its last value, so "/a" then "/b" gives "/b". With help asked for, an
  // empty list of words is accepted, though it is an error otherwise.
  const ParseCase cases[] = {
      {{"load", "a.so"}, false, "", {"load", "a.so"}},
      {{"--machine", "/m", "load", "a.so"}, false, "/m", {"load", "a.so"}},
      {{"--machine=/m", "machine", "show"}, false, "/m", {"machine", "show"}},
      {{"--machine", "/a", "--machine", "/b", "load", "x"}, false, "/b", {"load", "x"}},
      // Options after the command belong to the command.
      {{"regsvr", "-u", "a.so"}, false, "", {"regsvr", "-u", "a.so"}},
      {{"clipboard", "set", "--machine"}, false, "", {"clipboard", "set", "--machine"}},
      // "--" ends the options; a lone "-" is a word.
      {{"--", "-x"}, false, "", {"-x"}},
      {{"-"}, false, "", {"-"}},
      {{"--help"}, true, "", {}},
      {{"-h", "load"}, true, "", {"load"}},
  };
  for (const ParseCase& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.help, c.help) << testing::PrintToString(c.args);
    EXPECT_EQ(line.machine_folder, c.machine_folder) << testing::PrintToString(c.args);
    EXPECT_EQ(line.words, c.words) << testing::PrintToString(c.args);
  }
}

TEST(CommandLineTest, RejectsMalformedOptions) {
  const struct {
    Words args;
    std::string message;
  } cases[] = {
      {{}, "no command given"},
      {{"--machine", "/m"}, "no command given"},
      {{"--"}, "no command given"},
      {{"--machine"}, "--machine needs a folder"},
      {{"--machine", "", "load", "x"}, "--machine needs a folder, not \"\""},
      {{"--machine=", "load", "x"}, "--machine needs a folder, not \"\""},
      {{"--verbose", "load", "x"}, "unknown option --verbose"},
      {{"-m", "/m", "load", "x"}, "unknown option -m"},
  };
  for (const auto& c : cases) {
    try {
      ParseCommandLine(c.args);
      // Reached only when nothing was thrown. An exception of another type passes the catch below
      // and fails the test by itself.
      ADD_FAILURE() << "accepted " << testing::PrintToString(c.args);
    } catch (const UsageError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(CommandLineTest, DefaultsTheMachineFolderToTheStateHome) {
  EXPECT_EQ(DefaultMachineFolder("/state", "/home/u"), "/state/kestrova/machine");
  EXPECT_EQ(DefaultMachineFolder(nullptr, "/home/u"), "/home/u/.local/state/kestrova/machine");
  // An empty or relative XDG_STATE_HOME is ignored.
  EXPECT_EQ(DefaultMachineFolder("", "/home/u"), "/home/u/.local/state/kestrova/machine");
  EXPECT_EQ(DefaultMachineFolder("state", "/home/u"), "/home/u/.local/state/kestrova/machine");
  EXPECT_EQ(DefaultMachineFolder(nullptr, nullptr), "");
  // An empty HOME counts as unset; joined as it is, it would give a folder under the root.
  EXPECT_EQ(DefaultMachineFolder(nullptr, ""), "");
}

TEST(CommandLineTest, CountsArguments) {
  const Words two = {"a", "b"};
  // Both bounds are inclusive: two arguments satisfy 1 to 2.
  EXPECT_NO_THROW(ExpectArgumentCount(two, 1, 2, "x"));
  EXPECT_THROW(ExpectArgumentCount(two, 3, 3, "x"), UsageError);
  try {
    ExpectArgumentCount(two, 1, 1, "clipboard set");
    ADD_FAILURE();
  } catch (const UsageError& e) {
    // The message names the first argument beyond the maximum: with at most one allowed, "a" is
    // accepted and "b" is reported.
    EXPECT_STREQ(e.what(), "clipboard set: unexpected argument b");
  }
}

}  // namespace
}  // namespace host
