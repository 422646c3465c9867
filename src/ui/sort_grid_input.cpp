// The mouse and the keys: sorting by a click on a column's title, row marks, the extended keys
// and jumping to the row whose first column starts with the letter typed.
#include "platform/win32/keyboard.h"
#include "ui/sort_grid.h"

namespace ui {
namespace {

using toolkit::ssCtrl;
using toolkit::ssShift;
using toolkit::TMouseButton;
using toolkit::TShiftState;

// With multi-select and no modifier, KeyDown clears the marks for these keys and KeyUp marks the
// row they led to.
bool IsNavigationKey(WORD key) {
  switch (key) {
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

// Changes ASCII letters only, so bytes of other characters compare as they are, whatever the
// locale.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

// Masks out other bits the shift state may carry, such as mouse buttons, so that the modifiers can
// be compared exactly.
constexpr TShiftState kShiftKeys = ssShift | ssCtrl | toolkit::ssAlt;

}  // namespace

void TSortGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Taken before the base grid handles the press, which may scroll; MouseUp needs the old left
  // column to undo that.
  press_left_col_ = LeftCol();
  toolkit::TGridCoord at = MouseCoord(x, y);
  // A press below the last row counts as one on the last row.
  if (at.Y < 0) at.Y = RowCount() - 1;
  press_row_ = at.Y;
  press_col_ = at.X;
  if (multi_select_ && button == TMouseButton::mbLeft) {
    if ((shift & kShiftKeys) == 0) {
      ClearRowMarks();
      SetRowMark(at.Y, true);
      mark_anchor_row_ = at.Y;
    } else if ((shift & kShiftKeys) == ssCtrl) {
      const bool marked = IsRowMarked(at.Y);
      SetRowMark(at.Y, !marked);
      // The anchor moves only to a row Ctrl has just marked; unmarking a row leaves it where it
      // was.
      if (!marked) mark_anchor_row_ = at.Y;
    }
  }
  TStringGrid::MouseDown(button, shift, x, y);
}

void TSortGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // A click scrolls the clicked column into view; letting go scrolls back.
  SetLeftCol(press_left_col_);
  // Read after scrolling back, so the column is found under the same layout as at the press and
  // the two can be compared.
  const toolkit::TGridCoord at = MouseCoord(x, y);
  // Sorts only if press and release hit the same title and no column was being resized. A left
  // click sorts ascending, or descending if the column was already ascending; a right click sorts
  // descending.
  if (at.Y == 0 && at.X >= 0 && at.X == press_col_ && !Sizing()) {
    const bool was_ascending_here =
        sort_.direction_ == TSortDirection::sdAscending && sort_.sort_col_ == at.X;
    sort_.direction_ = was_ascending_here || button == TMouseButton::mbRight
                           ? TSortDirection::sdDescending
                           : TSortDirection::sdAscending;
    SortByColumn(at.X);
  }
  if (multi_select_ && at.Y >= 0 && at.Y != press_row_ && press_row_ >= 0)
    MarkRange(press_row_, at.Y);
  // Comes after the drag marking on purpose of order: with Shift, the range from the anchor
  // replaces whatever the drag added.
  if (multi_select_ && at.Y >= 0 && (shift & kShiftKeys) == ssShift) {
    ClearRowMarks();
    MarkRange(mark_anchor_row_, at.Y);
  }
  TStringGrid::MouseUp(button, shift, x, y);
}

void TSortGrid::KeyDown(WORD& key, TShiftState shift) {
  if (extended_keys_ && !EditorMode()) {
    const TShiftState held = shift & kShiftKeys;
    if (held == ssCtrl && key == VK_INSERT) {
      InsertRowAt(Row());
    } else if (held == ssCtrl && key == VK_DELETE) {
      // Keeps the title and at least one data row.
      if (RowCount() > 2) DeleteRowAt(Row());
    } else if (held == (ssCtrl | ssShift) && key == VK_INSERT) {
      InsertColumnAt(Col());
    } else if (held == (ssCtrl | ssShift) && key == VK_DELETE) {
      if (ColCount() > 1) DeleteColumnAt(Col());
    }
  }
  const bool navigation = IsNavigationKey(key);
  if (navigation && (!multi_select_ || (shift & kShiftKeys) == 0)) ClearRowMarks();
  if (multi_select_ && (shift & kShiftKeys) == ssShift) {
    if (navigation) ClearRowMarks();
    MarkRange(mark_anchor_row_, Row());
    mark_anchor_row_ = Row();
  }
  TStringGrid::KeyDown(key, shift);
}

void TSortGrid::KeyUp(WORD& key, TShiftState shift) {
  // Marking waits for the release, so a key held down to pass many rows marks only the one where
  // it stops.
  if (multi_select_ && (shift & kShiftKeys) == 0 && IsNavigationKey(key)) {
    SetRowMark(Row(), true);
    mark_anchor_row_ = Row();
  }
  TStringGrid::KeyUp(key, shift);
}

// Looks below the current row first, then wraps round: from row 3 of 5 the order is 4, 5, 1, 2, 3.
// The current row comes last, so repeated presses step through the matches. The base grid receives
// the upper-cased key.
void TSortGrid::KeyPress(char& key) {
  if (!EditorMode()) {
    key = Upper(key);
    const int current = Row();
    const auto starts_with_key = [this, key](int row) {
      const std::string& text = Cells(0, row);
      return !text.empty() && Upper(text[0]) == key;
    };
    int found = -1;
    for (int row = current + 1; row < RowCount() && found < 0; ++row)
      if (starts_with_key(row)) found = row;
    for (int row = 1; row <= current && found < 0; ++row)
      if (starts_with_key(row)) found = row;
    if (found >= 0) MoveToCell(0, found);
  }
  TStringGrid::KeyPress(key);
}

}  // namespace ui
