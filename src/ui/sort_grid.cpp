/*
 * Changes the grid's rows and columns and keeps the sort column and scroll bar pages in step.
 * Inserting and deleting check the index first, switch the always-open editor off, do the work
 * through the base grid and raise their event last, so that a handler sees the finished change.
 * Re-sorting happens in the ColumnMoved and SizeChanged hooks; update_on_size_change_ and
 * inserting_ hold back the one in SizeChanged. BeginGridUpdate and EndGridUpdate must be paired,
 * also when an exception passes.
 */
#include "ui/sort_grid.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/win32/window_update.h"

namespace ui {
namespace {

using toolkit::goAlwaysShowEditor;

// Takes goAlwaysShowEditor off for one row or column operation, as an editor left open over a
// moving cell would write into the wrong one.
class EditorOptionOff {
 public:
  explicit EditorOptionOff(TSortGrid& grid) : grid_(grid), options_(grid.Options()) {
    if (options_ & goAlwaysShowEditor) grid_.SetOptions(options_ & ~goAlwaysShowEditor);
  }
  // Adds the bit to the options as they are now, so other changes made meanwhile survive. Nested
  // guards work: the inner one finds the bit already off and leaves restoring it to the outer one.
  ~EditorOptionOff() {
    if (options_ & goAlwaysShowEditor) grid_.SetOptions(grid_.Options() | goAlwaysShowEditor);
  }
  EditorOptionOff(const EditorOptionOff&) = delete;
  EditorOptionOff& operator=(const EditorOptionOff&) = delete;

 private:
  TSortGrid& grid_;
  unsigned options_;
};

// Two moves change places of a and b.
template <typename Move>
void SwapByMoves(int a, int b, const Move& move) {
  // The first move shifts the other item by one, hence the + 1. With A B C D at 1 to 4, swapping 1
  // and 4 gives D A B C, then moving 2 to 4 gives D B C A. Equal indexes move nothing.
  if (a < b) {
    move(b, a);
    move(a + 1, b);
  } else if (a > b) {
    move(a, b);
    move(b + 1, a);
  }
}

template <typename Event, typename... Args>
void Raise(const Event& event, Args... args) {
  // A copy: the handler may replace the event.
  if (const Event handler = event) handler(args...);
}

}  // namespace

TSortGrid::TSortGrid(toolkit::TComponent* owner) : TStringGrid(owner) {
  SetFixedCols(0);
  SetScrollBars(toolkit::TScrollStyle::ssBoth);
  row_marks_.assign(static_cast<std::size_t>(RowCount()), false);
  SetRowMark(1, true);
  // The options learn their grid only once they are made.
  search_.grid_ = this;
}

void TSortGrid::Check(const char* what, int index, int count) {
  if (index < 0 || index >= count)
    throw std::out_of_range(std::string("Grid index out of range (") + what + " " +
                            std::to_string(index) + " of " + std::to_string(count) + ")");
}

void TSortGrid::SetProportionalScrollBars(bool on) {
  proportional_ = on;
  UpdateScrollPages();
}

void TSortGrid::BeginGridUpdate() {
  platform::SetScreenCursor(kCursorHourGlass);
  if (Parent() && Parent()->HandleAllocated()) LockWindowUpdate(Parent()->Handle());
  saved_update_on_size_change_ = update_on_size_change_;
  update_on_size_change_ = false;
}

void TSortGrid::EndGridUpdate() {
  LockWindowUpdate(nullptr);
  update_on_size_change_ = saved_update_on_size_change_;
  platform::SetScreenCursor(kCursorDefault);
}

// Each row takes one pixel more than its height: with a height of 200, rows of 18 and no scroll
// bar, (200 - 19) / 19 gives 9 rows.
int TSortGrid::DataRowsInView() const {
  int room = Height() - (ScrollBarShown(false) ? toolkit::kScrollBarSize : 0);
  room -= RowHeights(0) + 1;
  return std::max(room / (DefaultRowHeight() + 1), 0);
}

void TSortGrid::MoveToCell(int col, int row) {
  col = std::max(col, 0);
  row = std::max(row, 1);
  Check("column", col, ColCount());
  Check("row", row, RowCount());
  if (!FocusCell(col, row)) return;
  const bool lock = Parent() && Parent()->HandleAllocated();
  if (lock) LockWindowUpdate(Parent()->Handle());
  while (col >= LeftCol() + std::max(VisibleColCount(), 1) && LeftCol() < ColCount() - 1)
    SetLeftCol(LeftCol() + 1);
  // The top row never goes past the point where the last rows fill the view. With 101 rows and 10
  // in view that is 91: row 95 gives top row 91, row 50 gives 49.
  const int last_top = std::max(RowCount() - DataRowsInView(), 1);
  SetTopRow(last_top < row ? last_top : row < 2 ? 1 : row - 1);
  if (lock) LockWindowUpdate(nullptr);
}

void TSortGrid::ClearRow(int row) {
  for (int col = 0; col < ColCount(); ++col) {
    SetCells(col, row, "");
    SetObjects(col, row, nullptr);
  }
}

void TSortGrid::ClearColumn(int col) {
  for (int row = 0; row < RowCount(); ++row) {
    SetCells(col, row, "");
    SetObjects(col, row, nullptr);
  }
}

void TSortGrid::InsertRowAt(int row) {
  Check("row", row - 1, RowCount());
  // With no match shown, the placeholder row would end among the data: the table first.
  if (search_.hidden_row_count_ < 0) search_.SetFiltered(false);
  const EditorOptionOff editor(*this);
  // Keeps SizeChanged from sorting the new empty row away from `row` before it is made current and
  // reported. The flag must be cleared on failure too, or later size changes would no longer
  // re-sort.
  inserting_ = true;
  try {
    InsertRow(row);
  } catch (...) {
    inserting_ = false;
    throw;
  }
  inserting_ = false;
  SetRow(row);
  Raise(OnRowInsert, this, row);
}

void TSortGrid::DeleteRowAt(int row) {
  Check("row", row - 1, RowCount() - 1);
  const EditorOptionOff editor(*this);
  ClearRow(row);
  // The row leaves the store: rows the filter hides keep their places after the shown ones.
  if (RowCount() > 2) DeleteRow(row);
  Raise(OnRowDelete, this, row);
}

void TSortGrid::InsertColumnAt(int col) {
  Check("column", col, ColCount() + 1);
  const EditorOptionOff editor(*this);
  SetColCount(ColCount() + 1);
  // The new column appears at the right end and is then moved into place, shifting the columns
  // from `col` on to the right.
  MoveColumnTo(ColCount() - 1, col);
  ClearColumn(col);
  SetCol(col);
  Raise(OnColumnInsert, this, col);
}

void TSortGrid::DeleteColumnAt(int col) {
  Check("column", col, ColCount());
  const EditorOptionOff editor(*this);
  ClearColumn(col);
  // A sort column past the last one becomes the last (SizeChanged).
  DeleteColumn(col);
  Raise(OnColumnDelete, this, col);
}

void TSortGrid::MoveRowTo(int from, int to) {
  Check("row", from, RowCount());
  Check("row", to, RowCount());
  const EditorOptionOff editor(*this);
  MoveRow(from, to);
}

void TSortGrid::MoveColumnTo(int from, int to) {
  Check("column", from, ColCount());
  Check("column", to, ColCount());
  const EditorOptionOff editor(*this);
  MoveColumn(from, to);
}

void TSortGrid::SwapRows(int a, int b) {
  Check("row", a, RowCount());
  Check("row", b, RowCount());
  SwapStoredRows(a, b);
}

// Leaves out the range check of SwapRows because the filter may pass the row just past the last.
void TSortGrid::SwapStoredRows(int a, int b) {
  const EditorOptionOff editor(*this);
  SwapByMoves(a, b, [this](int from, int to) { MoveRow(from, to); });
}

void TSortGrid::SwapColumns(int a, int b) {
  Check("column", a, ColCount());
  Check("column", b, ColCount());
  SwapByMoves(a, b, [this](int from, int to) { MoveColumnTo(from, to); });
}

void TSortGrid::ClearRows() {
  BeginGridUpdate();
  try {
    // Nothing of this table may wait past the rows for the next one.
    search_.hidden_row_count_ = 0;
    search_.filtered_ = false;
    for (int row = 1; row < RowCount(); ++row) ClearRow(row);
    SetRowCount(2);
    // Lowering the row count leaves cells stored past it, so they are dropped only after the count
    // is 2.
    DropKeptRows();
    AutoSizeAllColumns();
  } catch (...) {
    EndGridUpdate();
    throw;
  }
  EndGridUpdate();
}

void TSortGrid::ColumnMoved(int from, int to) {
  const int sort_col = sort_.sort_col_;
  int moved = -1;
  if (from == sort_col)
    moved = to;
  else if (from < sort_col && sort_col <= to)
    moved = sort_col - 1;
  else if (to <= sort_col && sort_col < from)
    moved = sort_col + 1;
  // The sort follows its column: with sort column 3, a move from 1 to 5 makes it 2, and one from 5
  // to 2 makes it 4. A move that does not touch it leaves -1 and sorts nothing.
  if (moved >= 0) SortByColumn(moved);
}

void TSortGrid::SizeChanged(int old_col_count, int old_row_count) {
  // Must come before the re-sort below, which would otherwise be given a column that is gone.
  if (sort_.sort_col_ > ColCount() - 1) sort_.sort_col_ = ColCount() - 1;
  UpdateScrollPages();
  if (update_on_size_change_ && !inserting_) SortByColumn(sort_.sort_col_);
  Raise(OnSizeChanged, this, old_col_count, old_row_count);
}

void TSortGrid::ColWidthsChanged() {
  Raise(OnColumnWidthsChanged, this);
  UpdateScrollPages();
}

void TSortGrid::RowHeightsChanged() {
  Raise(OnRowHeightsChanged, this);
  UpdateScrollPages();
}

void TSortGrid::SetBounds(int left, int top, int width, int height) {
  TStringGrid::SetBounds(left, top, width, height);
  UpdateScrollPages();
}

}  // namespace ui
