// The string grid: cells, the current cell, the keys and clicks that move it, and the in-place
// editor.
#include "toolkit/string_grid.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/keyboard.h"
#include "toolkit/form.h"
#include "toolkit/spin_edit.h"

namespace toolkit {
namespace {

class StringGridTest : public ::testing::Test {
 protected:
  StringGridTest() {
    form.SetBounds(0, 0, 400, 300);
    grid = new TStringGrid(&form);
    grid->SetName("Grid");
    grid->SetParent(&form);
    grid->SetBounds(0, 0, 300, 128);
    grid->SetColCount(2);
    grid->SetFixedCols(0);
    grid->SetRowCount(3);
    grid->SetOptions(grid->Options() | goEditing | goTabs);
    other = new TSpinEdit(&form);
    other->SetParent(&form);
    other->SetTop(200);
    form.Show();
  }
  // A click in the middle of a cell.
  void Click(int col, int row) {
    const RECT r = grid->CellRect(col, row);
    grid->MouseDown(TMouseButton::mbLeft, 0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  TForm form{nullptr};
  TStringGrid* grid;
  TSpinEdit* other;
};

TEST_F(StringGridTest, CellsKeepTheirTextAsTheGridGrowsAndShrinks) {
  grid->SetCells(1, 2, "http://a/*");
  TObject marker;
  grid->SetObjects(0, 2, &marker);
  grid->SetRowCount(10);
  EXPECT_EQ(grid->Cells(1, 2), "http://a/*");
  EXPECT_EQ(grid->Objects(0, 2), &marker);
  EXPECT_EQ(grid->Cells(1, 9), "");
  grid->SetRow(9);
  grid->SetRowCount(2);
  EXPECT_EQ(grid->Row(), 1);  // the current cell stays inside
  EXPECT_THROW(grid->Cells(1, 2), std::out_of_range);
  EXPECT_THROW(grid->SetCells(2, 0, "x"), std::out_of_range);
}

TEST_F(StringGridTest, TabWalksTheRowsAndTheCurrentCellScrollsIntoView) {
  grid->SetRowCount(12);
  grid->SetFocus();
  // Without fixed columns the current cell starts in the first column.
  EXPECT_EQ(grid->Col(), 0);
  std::vector<std::pair<int, int>> walked;
  for (int i = 0; i < 3; ++i) {
    form.PressKey(VK_TAB);
    walked.emplace_back(grid->Col(), grid->Row());
  }
  EXPECT_EQ(walked, (std::vector<std::pair<int, int>>{{1, 1}, {0, 2}, {1, 2}}));
  form.PressKey(VK_TAB, ssShift);
  EXPECT_EQ(grid->Col(), 0);
  EXPECT_EQ(grid->Row(), 2);
  form.PressKey(VK_DOWN);
  EXPECT_EQ(grid->Row(), 3);
  // Far down: the grid scrolls so that the current cell shows whole.
  grid->SetRow(11);
  EXPECT_GT(grid->TopRow(), 1);
  const RECT cell = grid->CellRect(0, 11);
  EXPECT_GT(cell.bottom, cell.top);
  EXPECT_LE(cell.bottom, grid->Height());
  EXPECT_EQ(grid->MouseCoord(cell.left + 1, cell.top + 1).Y, 11);
  // The title row stays in view above the scrolled rows.
  EXPECT_EQ(grid->CellRect(0, 0).top, 0);
  EXPECT_EQ(grid->CellRect(0, 1).right, 0);  // scrolled out
  // Without goTabs the Tab key leaves the grid.
  grid->SetOptions(grid->Options() & ~goTabs);
  form.PressKey(VK_TAB);
  EXPECT_EQ(form.ActiveControl(), other);
}

TEST_F(StringGridTest, TheEditorWritesEveryChangeBackToTheCellItEdits) {
  std::vector<std::string> set_texts;
  grid->OnSetEditText = [&](TObject*, int, int, const std::string& value) {
    set_texts.push_back(value);
  };
  grid->SetCells(0, 1, "old");
  Click(1, 1);
  Click(0, 1);  // to the cell
  EXPECT_FALSE(grid->EditorMode());
  Click(0, 1);  // on the current cell: editing begins
  ASSERT_TRUE(grid->EditorMode());
  TInplaceEdit* editor = grid->InplaceEditor();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->Focused());
  EXPECT_EQ(editor->Text(), "old");
  editor->TypeText("new");
  EXPECT_EQ(grid->Cells(0, 1), "new");
  EXPECT_EQ(set_texts, (std::vector<std::string>{"new"}));
  // Another click there lands in the editor.
  other->SetFocus();
  Click(0, 1);
  EXPECT_TRUE(editor->Focused());
  // Moving on ends the edit and gives the focus back to the grid.
  form.PressKey(VK_TAB);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_FALSE(editor->Visible());
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
  // F2 opens the editor too; fixed cells and a grid without goEditing do not edit.
  form.PressKey(VK_F1 + 1);
  EXPECT_TRUE(grid->EditorMode());
  grid->SetOptions(grid->Options() & ~goEditing);
  EXPECT_FALSE(grid->EditorMode());
  grid->SetEditorMode(true);
  EXPECT_FALSE(grid->EditorMode());
}

// OnGetEditText may put a control of its own over the cell and give it the focus: the grid's
// editor then opens without taking the focus back.
TEST_F(StringGridTest, AnOwnEditorOverTheCellKeepsTheFocus) {
  grid->OnGetEditText = [&](TObject*, int col, int, std::string&) {
    if (col == 0) other->SetFocus();
  };
  grid->SetFocus();
  grid->SetEditorMode(true);
  EXPECT_TRUE(grid->EditorMode());
  EXPECT_TRUE(other->Focused());
  EXPECT_FALSE(grid->InplaceEditor()->Focused());
}

TEST_F(StringGridTest, SelectCellMayRefuseAMove) {
  grid->OnSelectCell = [](TObject*, int, int row, bool& can) { can = row != 2; };
  EXPECT_FALSE(grid->FocusCell(0, 2));
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_TRUE(grid->FocusCell(1, 1));
  // Fixed cells are never current.
  EXPECT_FALSE(grid->FocusCell(1, 0));
  EXPECT_EQ(grid->Row(), 1);
}

// The store keeps the rows a lower count cuts off; rows never shown come empty.
TEST_F(StringGridTest, RowsCutOffComeBackWithTheirCells) {
  grid->SetCells(0, 2, "kept");
  grid->SetRowCount(2);
  EXPECT_THROW(grid->Cells(0, 2), std::out_of_range);
  grid->SetRowCount(4);
  EXPECT_EQ(grid->Cells(0, 2), "kept");
  EXPECT_EQ(grid->Cells(0, 3), "");
}

// Bars show only while the cells do not fit, and take their room from the cells.
TEST_F(StringGridTest, ScrollBarsShowWhenTheCellsDoNotFit) {
  grid->SetScrollBars(TScrollStyle::ssBoth);
  EXPECT_FALSE(grid->ScrollBarShown(true));
  EXPECT_FALSE(grid->ScrollBarShown(false));
  const int fitting = grid->VisibleRowCount();
  grid->SetRowCount(40);
  EXPECT_TRUE(grid->ScrollBarShown(true));
  EXPECT_FALSE(grid->ScrollBarShown(false));
  grid->SetColWidths(1, 300 - 64 - 2 - kScrollBarSize + 1);  // fits only without the bar
  EXPECT_TRUE(grid->ScrollBarShown(false));
  EXPECT_LT(grid->VisibleRowCount(), std::max(fitting, 1) + 2);
  EXPECT_EQ(grid->ScrollInfo(true).Max, 39);
  grid->SetScrollBars(TScrollStyle::ssNone);
  EXPECT_FALSE(grid->ScrollBarShown(true));
}

}  // namespace
}  // namespace toolkit
