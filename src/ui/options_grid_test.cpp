// The options dialog's auto-zoom grid as a person edits it: the ratio editor over a ratio cell,
// Tab out of it, and the row buttons.
#include <gtest/gtest.h>

#include "platform/win32/keyboard.h"
#include "ui/options_dialog_test_support.h"
#include "ui/options_form.h"

namespace ui {
namespace {

using testing::ExpectPart;
using testing::Part;
using testing::Set;

class OptionsGridTest : public testing::OptionsDialogTest {
 protected:
  void SetUp() override {
    OptionsDialogTest::SetUp();
    Change([](browser::Settings& s) {
      s.auto_zoom_list = {{120, "http://a/*"}, {130, "http://b/*"}};
    });
  }
  // The dialog made directly, shown, and on its Zoom page.
  HWND Show(TForm1& dialog) {
    dialog.Show();
    HWND window = dialog.Handle();
    EXPECT_TRUE(testing::Click(window, "TabSheet6"));
    return window;
  }
};

TEST_F(OptionsGridTest, TheRatioEditorOpensOverTheCellWithItsNumber) {
  TForm1 dialog(nullptr);
  HWND window = Show(dialog);
  dialog.StringGrid1->SetCells(0, 2, "abc%");
  struct Case {
    const char* cell;
    const char* starts;  // what the ratio editor shows
  } cases[] = {{"StringGrid1[0,1]", "120"}, {"StringGrid1[0,2]", "100"}};
  for (const Case& c : cases) {
    dialog.StringGrid1->FocusCell(1, 1);
    ASSERT_TRUE(testing::Click(window, c.cell));  // to the cell
    ASSERT_TRUE(testing::Click(window, c.cell));  // and editing it
    // A third click lands on the ratio editor, which lies over the cell.
    ASSERT_TRUE(testing::Click(window, c.cell));
    const platform::AutomationElement spin = Part(window, "SpinEdit3");
    EXPECT_TRUE(spin.visible) << c.cell;
    EXPECT_EQ(spin.caption, c.starts) << c.cell;
    EXPECT_EQ(dialog.ActiveControl(), dialog.SpinEdit3);
    // It lies exactly over the cell.
    const RECT cell = Part(window, c.cell).bounds;
    EXPECT_EQ(spin.bounds.left, cell.left);
    EXPECT_EQ(spin.bounds.top, cell.top);
    EXPECT_EQ(spin.bounds.right, cell.right);
    dialog.StringGrid1->SetFocus();  // leaving it writes the cell
    EXPECT_FALSE(Part(window, "SpinEdit3").visible);
  }
  ExpectPart(window, "StringGrid1[0,2]", "100%");
  // A URL cell is edited by the grid's own editor.
  EXPECT_EQ(Set(window, "StringGrid1[1,1]", "http://c/*"), "");
  EXPECT_FALSE(Part(window, "SpinEdit3").visible);
  ExpectPart(window, "StringGrid1[1,1]", "http://c/*");
}

TEST_F(OptionsGridTest, TabFromTheRatioEditorWritesTheNumberAsTypedAndMovesOn) {
  TForm1 dialog(nullptr);
  HWND window = Show(dialog);
  struct Case {
    const char* typed;
    const char* cell;
  } cases[] = {{"999", "999%"}, {"abc", "10%"}, {"5", "5%"}};
  for (const Case& c : cases) {
    dialog.StringGrid1->FocusCell(1, 1);
    // Set types into whichever editor the cell opens: here the ratio editor.
    dialog.SpinEdit3->SetText("");
    EXPECT_EQ(Set(window, "StringGrid1[0,1]", "1"), "");
    ASSERT_EQ(dialog.ActiveControl(), dialog.SpinEdit3);
    dialog.SpinEdit3->TypeText(c.typed);
    dialog.PressKey(VK_TAB);
    ExpectPart(window, "StringGrid1[0,1]", c.cell);
    EXPECT_EQ(dialog.StringGrid1->Col(), 1) << c.typed;  // on to the URL of the same row
    EXPECT_EQ(dialog.StringGrid1->Row(), 1);
    EXPECT_TRUE(dialog.StringGrid1->Focused());
  }
}

TEST_F(OptionsGridTest, TheRowButtonsAddDeleteAndEdit) {
  TForm1 dialog(nullptr);
  HWND window = Show(dialog);
  // Adding on the first data row puts a new "100%" row above it.
  dialog.StringGrid1->FocusCell(1, 1);
  ASSERT_TRUE(testing::Click(window, "SpeedButton1"));
  ExpectPart(window, "StringGrid1[0,1]", "100%");
  ExpectPart(window, "StringGrid1[1,1]", "");
  ExpectPart(window, "StringGrid1[1,2]", "http://a/*");
  ExpectPart(window, "StringGrid1[1,3]", "http://b/*");
  EXPECT_EQ(dialog.StringGrid1->Row(), 1);
  // Deleting: rows go until one is left, which is emptied instead.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(testing::Click(window, "SpeedButton2"));
  EXPECT_EQ(dialog.StringGrid1->RowCount(), 2);
  ExpectPart(window, "StringGrid1[1,1]", "http://b/*");
  ASSERT_TRUE(testing::Click(window, "SpeedButton2"));
  EXPECT_EQ(dialog.StringGrid1->RowCount(), 2);
  ExpectPart(window, "StringGrid1[0,1]", "");
  ExpectPart(window, "StringGrid1[1,1]", "");
  // Edit opens the editor of the current cell: the ratio editor on a ratio.
  dialog.StringGrid1->FocusCell(0, 1);
  ASSERT_TRUE(testing::Click(window, "SpeedButton3"));
  EXPECT_TRUE(Part(window, "SpinEdit3").visible);
  EXPECT_EQ(Part(window, "SpeedButton1").hint, "Add");
}

// Adding a row while a ratio or a URL is being typed: what was typed stays with the row it was
// typed into, which moves down, and the new row is empty.
TEST_F(OptionsGridTest, AddingARowFirstEndsTheEditInProgress) {
  TForm1 dialog(nullptr);
  HWND window = Show(dialog);
  EXPECT_EQ(Set(window, "StringGrid1[0,2]", "250"), "");
  ASSERT_TRUE(Part(window, "SpinEdit3").visible);
  ASSERT_TRUE(testing::Click(window, "SpeedButton1"));
  EXPECT_FALSE(Part(window, "SpinEdit3").visible);
  ExpectPart(window, "StringGrid1[0,2]", "100%");
  ExpectPart(window, "StringGrid1[0,3]", "250%");
  ExpectPart(window, "StringGrid1[1,3]", "http://b/*");

  EXPECT_EQ(Set(window, "StringGrid1[1,1]", "http://typed/*"), "");
  ASSERT_TRUE(dialog.StringGrid1->EditorMode());
  ASSERT_TRUE(testing::Click(window, "SpeedButton1"));
  EXPECT_FALSE(dialog.StringGrid1->EditorMode());
  ExpectPart(window, "StringGrid1[1,1]", "");
  ExpectPart(window, "StringGrid1[1,2]", "http://typed/*");
  // Deleting while the ratio editor is open writes it first, then deletes that row.
  EXPECT_EQ(Set(window, "StringGrid1[0,1]", "300"), "");
  ASSERT_TRUE(testing::Click(window, "SpeedButton2"));
  ExpectPart(window, "StringGrid1[1,1]", "http://typed/*");
  EXPECT_FALSE(Part(window, "SpinEdit3").visible);
}

}  // namespace
}  // namespace ui
