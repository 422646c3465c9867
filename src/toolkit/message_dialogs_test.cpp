/*
 * Answers and inspects message boxes through testing::RecordedBoxes, which supplies the button id
 * a box returns and keeps the text, caption and flags of each call.
 */
#include "toolkit/message_dialogs.h"

#include <gtest/gtest.h>

#include "toolkit/test_support.h"

namespace toolkit {
namespace {

TEST(MessageDialogsTest, GoThroughMessageBoxWithTheTypesCaptionAndIcon) {
  struct Case {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    int answer;
    const char* caption;
    UINT flags;
  };
  const Case cases[] = {
      {TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK, IDOK, "Warning", MB_OK | MB_ICONWARNING},
      {TMsgDlgType::mtError, TMsgDlgButtons::mbOK, IDOK, "Error", MB_OK | MB_ICONERROR},
      {TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNo, IDNO, "Confirm",
       MB_YESNO | MB_ICONQUESTION},
      {TMsgDlgType::mtInformation, TMsgDlgButtons::mbOKCancel, IDCANCEL, "Information",
       MB_OKCANCEL | MB_ICONINFORMATION},
  };
  for (const Case& c : cases) {
    testing::RecordedBoxes boxes;
    boxes.answer = c.answer;
    // The result is compared with the Win32 id itself, so this holds only while the mr values
    // equal the ID values, mrNo being IDNO and so on.
    EXPECT_EQ(MessageDlg("Cannot read user_b5fix.dat", c.type, c.buttons), c.answer);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Cannot read user_b5fix.dat");
    EXPECT_EQ(boxes.calls[0].caption, c.caption);
    EXPECT_EQ(boxes.calls[0].type, c.flags);
  }
  testing::RecordedBoxes boxes;
  ShowMessage("Done");
  ASSERT_EQ(boxes.calls.size(), 1u);
  // MB_OK is 0, so equality also shows that no icon flag was added.
  EXPECT_EQ(boxes.calls[0].type, MB_OK);
}

}  // namespace
}  // namespace toolkit
