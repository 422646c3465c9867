/*
 * Runs the clipboard commands on a test machine and checks exit code, output and the formats left
 * on the clipboard. RunBrowser's commands share nothing with the test but the machine, so what one
 * sets another must find there. Where a test looks at the clipboard itself, it calls Reattach
 * first and then reads with Format or uses the clipboard calls directly.
 */
#include "host/clipboard_command.h"

#include <gtest/gtest.h>

#include "host/test_support.h"
#include "platform/machine.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/files.h"
#include "platform/win32/global_memory.h"

namespace host {
namespace {

using testing::Outcome;
using testing::RunBrowser;
using testing::RunInProcess;

// The bytes of one clipboard format as the test process sees it; nullopt when it is missing.
std::optional<std::string> Format(UINT format) {
  // A clipboard that does not open gives nullopt as well.
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::string> bytes;
  if (HANDLE block = GetClipboardData(format)) {
    // Makes an empty string first, so that a format present with no bytes differs from a missing
    // one.
    bytes.emplace();
    platform::GlobalBlockBytes(block, *bytes);
  }
  CloseClipboard();
  return bytes;
}

// The units as they lie in memory, two bytes each. Callers count the terminating zero in the view:
// length 3 for two characters gives six bytes.
std::string Units(std::u16string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

class ClipboardCommandTest : public testing::MachineTest {};

TEST_F(ClipboardCommandTest, SetThenGetInSeparateProcesses) {
  const std::string texts[] = {
      "你好, world",
      "line one\nline two\n",
      "\xF0\x9F\x98\x80 outside the BMP",
      "",
  };
  // The empty text matters too: set stores a lone zero unit, so get finds the format, prints
  // nothing and exits with 0 instead of reporting that there is no text.
  for (const std::string& text : texts) {
    const Outcome set = RunBrowser(On({"clipboard", "set", text}));
    EXPECT_EQ(set.exit_code, 0) << set.err;
    EXPECT_EQ(set.out, "");
    const Outcome get = RunBrowser(On({"clipboard", "get"}));
    EXPECT_EQ(get.exit_code, 0) << get.err;
    EXPECT_EQ(get.out, text);
    EXPECT_EQ(get.err, "");
  }
}

TEST_F(ClipboardCommandTest, SetPutsUnicodeTextWhichTheNtFamilyAlsoGivesAsAnsi) {
  ASSERT_EQ(RunBrowser(On({"clipboard", "set", "你好"})).exit_code, 0);
  Reattach();
  EXPECT_EQ(Format(CF_UNICODETEXT), Units(std::u16string_view(u"你好", 3)));
  // Two GBK characters of two bytes each; the length 5 takes in the literal's own terminating
  // zero.
  EXPECT_EQ(Format(CF_TEXT), std::string("\xC4\xE3\xBA\xC3", 5));
}

TEST_F(ClipboardCommandTest, SetAnsiPutsTheBytesWithATerminatingZero) {
  // The mixed case shows that hex digits are taken in either case.
  ASSERT_EQ(RunBrowser(On({"clipboard", "set-ansi", "C4e3BAC3"})).exit_code, 0);
  Reattach();
  EXPECT_EQ(Format(CF_TEXT), std::string("\xC4\xE3\xBA\xC3", 5));
  EXPECT_EQ(Format(CF_UNICODETEXT), Units(std::u16string_view(u"你好", 3)));
  EXPECT_EQ(RunBrowser(On({"clipboard", "get"})).out, "你好");
}

TEST_F(ClipboardCommandTest, TheNinetyFiveFamilyMakesUpNoOtherForm) {
  // Set before any text is put, so that the set command already runs under this family.
  ASSERT_EQ(RunBrowser(On({"machine", "set", "windows-family", "95"})).exit_code, 0);
  ASSERT_EQ(RunBrowser(On({"clipboard", "set", "你好"})).exit_code, 0);
  Reattach();
  EXPECT_EQ(Format(CF_UNICODETEXT), Units(std::u16string_view(u"你好", 3)));
  EXPECT_EQ(Format(CF_TEXT), std::nullopt);

  // ANSI text alone is read in the system code page.
  ASSERT_EQ(RunBrowser(On({"machine", "set", "system-code-page", "950"})).exit_code, 0);
  // The same two characters in Big5. The command empties the clipboard before it puts the bytes,
  // so the Unicode text from above is gone and get has to take the ANSI way.
  ASSERT_EQ(RunBrowser(On({"clipboard", "set-ansi", "A741A66E"})).exit_code, 0);
  Reattach();
  EXPECT_EQ(Format(CF_UNICODETEXT), std::nullopt);
  const Outcome get = RunBrowser(On({"clipboard", "get"}));
  EXPECT_EQ(get.exit_code, 0) << get.err;
  EXPECT_EQ(get.out, "你好");
}

TEST_F(ClipboardCommandTest, ReadsTextUpToItsFirstZero) {
  // This family keeps get on the ANSI form, so the bytes are cut by the char reading and not by a
  // conversion.
  ASSERT_EQ(RunBrowser(On({"machine", "set", "windows-family", "95"})).exit_code, 0);
  // The bytes are 61 62 00 63 00 64: reading stops at the third, which leaves "ab".
  ASSERT_EQ(RunBrowser(On({"clipboard", "set-ansi", "616200630064"})).exit_code, 0);
  EXPECT_EQ(RunBrowser(On({"clipboard", "get"})).out, "ab");
}

TEST_F(ClipboardCommandTest, GetSaysWhenThereIsNoText) {
  const Outcome empty = RunBrowser(On({"clipboard", "get"}));
  EXPECT_EQ(empty.exit_code, 1);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err, "clipboard holds no text\n");

  // A picture is not text.
  Reattach();
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(CF_BITMAP, platform::GlobalBlockFromBytes("BM")));
  // Closed before the command runs; left open, it would give the message about another program
  // instead.
  ASSERT_TRUE(CloseClipboard());
  const Outcome bitmap = RunBrowser(On({"clipboard", "get"}));
  EXPECT_EQ(bitmap.exit_code, 1);
  EXPECT_EQ(bitmap.err, "clipboard holds no text\n");
}

TEST_F(ClipboardCommandTest, SaysWhenTheClipboardCannotBeOpened) {
  // Another process holds it open.
  Reattach();
  // Stays open through the whole loop, so each command meets a clipboard held by the test process.
  ASSERT_TRUE(OpenClipboard(nullptr));
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"clipboard", "get"}, {"clipboard", "set", "x"}, {"clipboard", "set-ansi", "41"}}) {
    const Outcome outcome = RunBrowser(On(words));
    EXPECT_EQ(outcome.exit_code, 1) << words[1];
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "cannot open the clipboard: another program holds it open; try again when it is "
              "done\n")
        << words[1];
  }
  CloseClipboard();
  // Still empty: the two set commands gave up before they changed anything.
  EXPECT_EQ(RunBrowser(On({"clipboard", "get"})).err, "clipboard holds no text\n");
}

// A clipboard file that does not read is said to be so, never taken for an empty clipboard.
TEST_F(ClipboardCommandTest, AJunkClipboardFileIsReported) {
  ASSERT_EQ(RunBrowser(On({"clipboard", "set", "x"})).exit_code, 0);
  ASSERT_TRUE(platform::WriteFileAtomic(machine() + "/clipboard.txt", "13 4100\njunk\n"));
  const Outcome attach = RunBrowser(On({"clipboard", "get"}));
  EXPECT_EQ(attach.exit_code, 1);
  EXPECT_EQ(attach.err, "cannot open the machine folder " + machine() + ": " + machine() +
                            "/clipboard.txt, line 2: a line starts with a format number (mend "
                            "that line, or delete the file to start with an empty clipboard)\n");

  // Spoilt while a process runs: its clipboard stays shut.
  ASSERT_TRUE(platform::WriteFileAtomic(machine() + "/clipboard.txt", "13 4100\n"));
  // Attaches while the file is still good; only then can the next write spoil it under a running
  // process.
  Reattach();
  // Three hex digits leave the second byte half written.
  ASSERT_TRUE(platform::WriteFileAtomic(machine() + "/clipboard.txt", "13 410\n"));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(OpenClipboard(nullptr));
  // The code that the clipboard command turns into its advice to delete clipboard.txt.
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
}

TEST_F(ClipboardCommandTest, RunsInProcessToo) {
  ASSERT_EQ(RunInProcess(On({"clipboard", "set", "你好"})).exit_code, 0);
  const Outcome get = RunInProcess(On({"clipboard", "get"}));
  EXPECT_EQ(get.exit_code, 0) << get.err;
  EXPECT_EQ(get.out, "你好");
  // A separate process finds the text too, so the in-process run left it on the machine and not
  // just in its own memory.
  EXPECT_EQ(RunBrowser(On({"clipboard", "get"})).out, "你好");
}

}  // namespace
}  // namespace host
