/*
 * Checks which button answers each type of box, and what the two console handlers print while they
 * are installed. Each handler lives in an inner block and writes to a string stream, which is
 * compared once the handler is gone.
 */
#include "host/message_boxes.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/machine.h"

namespace host {
namespace {

TEST(MessageBoxesTest, AnswerWithTheFirstButton) {
  const struct {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK, IDOK}, {MB_OKCANCEL | MB_ICONQUESTION, IDOK}, {2, 3},  // abort, retry, ignore: abort
      {3, IDYES},    {MB_YESNO | MB_ICONWARNING, IDYES},    {5, 4},  // retry, cancel: retry
      {6, IDCANCEL},
  };
  // Rows with an icon flag show that only the low four bits choose the button.
  for (const auto& c : cases) EXPECT_EQ(FirstButton(c.type), c.answer) << c.type;
}

TEST(MessageBoxesTest, PrintEachBoxInUtf8WhileInstalled) {
  std::ostringstream out;
  {
    ConsoleMessageBoxes boxes(out);
    EXPECT_EQ(MessageBoxA(nullptr, "\xC4\xE3\xBA\xC3", "Kestrova", MB_YESNO), IDYES);
    // The same character is C4 E3 in the first box and A7 41 under code page 950, so the page must
    // be looked up for each box, not once at installation.
    platform::SetSystemCodePage(950);
    EXPECT_EQ(MessageBoxA(nullptr, "\xA7\x41", nullptr, MB_OK), IDOK);
    platform::ResetMachine();
  }
  EXPECT_EQ(out.str(), "[message box] Kestrova: 你好\n[message box] : 你\n");

  // Gone with its owner: the platform's own answer takes over again.
  testing::internal::CaptureStderr();
  MessageBoxA(nullptr, "after", "box", MB_OK);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(out.str().find("after"), std::string::npos);
}

TEST(MessageBoxesTest, DialogsArePrintedAndCancelled) {
  std::ostringstream out;
  platform::WindowParams params;
  params.title = "Options";
  HWND dialog = platform::CreateWindow(params);
  {
    ConsoleModalWindows dialogs(out);
    // The answer comes from the handler, so the call returns without anyone closing the dialog.
    EXPECT_EQ(platform::RunModalWindow(dialog), IDCANCEL);
  }
  EXPECT_EQ(out.str(), "[dialog] Options\n");
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace host
