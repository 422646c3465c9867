/*
 * Keeps a table of text cells with an object pointer each, paints it, and lets keys, the mouse and
 * an edit box laid over one cell work on it. Moves go through FocusCell, which asks SelectCell,
 * closes the editor, changes the current cell and scrolls to it. ColumnStarts and RowStarts turn
 * sizes and scroll position into pixels for painting, hit testing and placing the editor alike.
 * Typed text comes back through EditorChanged. cells_ holds at least one row more than row_count_,
 * and a change of size runs Clamp to bring current cell, edit and scroll position back inside.
 */
#include "toolkit/string_grid.h"

#include <algorithm>
#include <stdexcept>

#include "platform/win32/keyboard.h"
#include "toolkit/ansi_text.h"

namespace toolkit {

namespace {

constexpr int kLine = 1;        // the width of a grid line
constexpr int kTextMargin = 2;  // between a cell's edge and its text

}  // namespace

TInplaceEdit::TInplaceEdit(TStringGrid* grid) : TEdit(grid), grid_(grid) {
  // Starts hidden: ShowEditor brings it up once it has its text and its place over a cell.
  TControl::SetVisible(false);
  SetTabStop(false);
  SetParent(grid);
}

bool TInplaceEdit::WantsKey(WORD key, TShiftState shift) const {
  // The same rule as in the grid's own WantsKey, so Tab steps through the cells whether the grid
  // or the editor has the focus.
  return key == VK_TAB && (grid_->Options() & goTabs) ? true : TEdit::WantsKey(key, shift);
}

void TInplaceEdit::KeyDown(WORD& key, TShiftState shift) {
  switch (key) {
    case VK_TAB:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      // Keys that leave the cell go to the grid, whose FocusCell closes this editor on the way.
      // Left, Right, Home and End are not among them and stay with the edit box.
      grid_->KeyDown(key, shift);
      return;
    default:
      TEdit::KeyDown(key, shift);
  }
}

void TInplaceEdit::Change() {
  // filling_ is set while the grid itself writes the text. Without the test, opening a cell or
  // calling SetCells would be reported through OnSetEditText as if the user had typed.
  if (!filling_) grid_->EditorChanged();
  TEdit::Change();
}

TStringGrid::TStringGrid(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 320, 120);
  SetColor(clWindow);
  SetTabStop(true);
  cells_.assign(static_cast<std::size_t>(row_count_) + 1,
                std::vector<Cell>(static_cast<std::size_t>(col_count_)));
  col_widths_.assign(static_cast<std::size_t>(col_count_), default_col_width_);
  row_heights_.assign(5, default_row_height_);
}

void TStringGrid::SetColCount(int count) {
  count = std::max(count, 1);
  const int old = col_count_;
  if (count == old) return;
  col_count_ = count;
  for (auto& row : cells_) row.resize(static_cast<std::size_t>(count));
  col_widths_.resize(static_cast<std::size_t>(count), default_col_width_);
  // Clamp comes before SizeChanged, so that code run from there finds the current cell and scroll
  // position already inside the new size.
  Clamp();
  SizeChanged(old, row_count_);
}

void TStringGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  const int old = row_count_;
  if (count == old) return;
  // Storage grows here but never shrinks: after a cut from 10 rows to 4, rows 4 to 9 keep their
  // cells and show again when the count goes back up. Heights are not kept that way; row_heights_
  // is cut to the count and new rows get the default.
  if (cells_.size() < static_cast<std::size_t>(count) + 1)
    cells_.resize(static_cast<std::size_t>(count) + 1,
                  std::vector<Cell>(static_cast<std::size_t>(col_count_)));
  row_count_ = count;
  row_heights_.resize(static_cast<std::size_t>(count), default_row_height_);
  Clamp();
  SizeChanged(col_count_, old);
}

// The limit is StoredRowCount() and not row_count_, so the methods that check through here also
// take rows kept past the count.
void TStringGrid::CheckStoredRow(int row) const {
  if (row < 0 || row >= StoredRowCount())
    throw std::out_of_range("Grid index out of range (row " + std::to_string(row) + ")");
}

namespace {

// The item at `from` goes to `to`; those between shift one place towards `from`.
template <typename Items>
void MoveItem(Items& items, int from, int to) {
  const auto f = items.begin() + from;
  const auto t = items.begin() + to;
  // The direction decides which end of the range the item is rotated to. In A B C D, moving 1 to 3
  // gives A C D B, and moving 3 to 1 gives A D B C.
  if (from < to)
    std::rotate(f, f + 1, t + 1);
  else
    std::rotate(t, f, f + 1);
}

}  // namespace

void TStringGrid::MoveRow(int from, int to) {
  CheckStoredRow(from);
  CheckStoredRow(to);
  if (from == to) return;
  // Only the cells move; heights and the current row stay with their row numbers. MoveColumn, by
  // contrast, takes the widths along.
  MoveItem(cells_, from, to);
  RowMoved(from, to);
}

void TStringGrid::MoveColumn(int from, int to) {
  if (from < 0 || from >= col_count_ || to < 0 || to >= col_count_)
    throw std::out_of_range("Grid index out of range (column " +
                            std::to_string(from < 0 || from >= col_count_ ? from : to) + ")");
  if (from == to) return;
  // Rows kept past the count are rotated too, so their cells still match the columns when they
  // come back into use.
  for (auto& row : cells_) MoveItem(row, from, to);
  MoveItem(col_widths_, from, to);
  ColumnMoved(from, to);
}

void TStringGrid::InsertRow(int row) {
  if (row < 0 || row > row_count_)
    throw std::out_of_range("Grid index out of range (row " + std::to_string(row) + ")");
  // The row enters cells_ before the count rises. SetRowCount then finds enough storage and adds
  // nothing at the end. A row equal to row_count_ appends.
  cells_.insert(cells_.begin() + row, std::vector<Cell>(static_cast<std::size_t>(col_count_)));
  SetRowCount(row_count_ + 1);
}

void TStringGrid::DeleteRow(int row) {
  CheckStoredRow(row);
  // The count cannot fall below 1, so a sole remaining row is emptied where it stands.
  if (row < row_count_ && row_count_ == 1) {
    ClearStoredRow(row);
  } else {
    cells_.erase(cells_.begin() + row);
    // A kept row past the count leaves the count as it is.
    if (row < row_count_) SetRowCount(row_count_ - 1);
  }
  // Erasing a row past the count can use up the spare one. With 5 rows in the count and 6 stored,
  // deleting row 5 leaves 5 stored, and a blank sixth is added here.
  if (cells_.size() < static_cast<std::size_t>(row_count_) + 1)
    cells_.resize(static_cast<std::size_t>(row_count_) + 1,
                  std::vector<Cell>(static_cast<std::size_t>(col_count_)));
}

void TStringGrid::DeleteColumn(int col) {
  // Moving the column to the end first lets SetColCount cut it off there, so the columns after it
  // keep their own texts and widths. ColumnMoved runs before SizeChanged, unless the column was
  // already the last.
  MoveColumn(col, col_count_ - 1);
  SetColCount(col_count_ - 1);
}

// Each entry names the row whose cells land at first plus the entry's index. With first 2, the
// sources 4, 2, 3 put old row 4 at 2, old row 2 at 3 and old row 3 at 4.
void TStringGrid::ReorderRows(int first, const std::vector<int>& sources) {
  const int n = static_cast<int>(sources.size());
  if (n == 0) return;
  CheckStoredRow(first);
  CheckStoredRow(first + n - 1);
  // The whole list is checked before a cell is touched, so a bad one throws with the grid
  // unchanged. A source given twice would read a row that had already been moved away.
  std::vector<bool> seen(static_cast<std::size_t>(n), false);
  for (int source : sources) {
    const int k = source - first;
    if (k < 0 || k >= n || seen[static_cast<std::size_t>(k)])
      throw std::invalid_argument("Grid rows reordered into no order of their own");
    seen[static_cast<std::size_t>(k)] = true;
  }
  // Through a scratch copy, so that no row is overwritten before it is read.
  std::vector<std::vector<Cell>> scratch(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k)
    scratch[static_cast<std::size_t>(k)] =
        std::move(cells_[static_cast<std::size_t>(sources[static_cast<std::size_t>(k)])]);
  for (int k = 0; k < n; ++k)
    cells_[static_cast<std::size_t>(first + k)] = std::move(scratch[static_cast<std::size_t>(k)]);
}

void TStringGrid::DropKeptRows() {
  // Cuts storage back to the one spare row and blanks that as well, so that raising the count
  // later brings back no old text.
  cells_.resize(static_cast<std::size_t>(row_count_) + 1);
  ClearStoredRow(row_count_);
}

void TStringGrid::ClearStoredRow(int row) {
  CheckStoredRow(row);
  for (Cell& cell : cells_[static_cast<std::size_t>(row)]) cell = Cell{};
}

void TStringGrid::RowMoved(int, int) {}

void TStringGrid::ColumnMoved(int, int) {}

void TStringGrid::SizeChanged(int, int) {}

void TStringGrid::SetFixedCols(int count) {
  // At least one column stays free for the current cell. Initialize then moves back to the first
  // free cell and ends an edit, so setting the same number again still resets position and
  // scrolling.
  fixed_cols_ = std::clamp(count, 0, col_count_ - 1);
  Initialize();
}

void TStringGrid::SetFixedRows(int count) {
  fixed_rows_ = std::clamp(count, 0, RowCount() - 1);
  Initialize();
}

void TStringGrid::Initialize() {
  HideEditor();
  col_ = left_col_ = fixed_cols_;
  row_ = top_row_ = fixed_rows_;
  Clamp();
}

// The current cell, the edited cell and the scroll position back inside the grid.
void TStringGrid::Clamp() {
  const int last_col = col_count_ - 1;
  const int last_row = RowCount() - 1;
  if (editor_mode_ && (edited_.X > last_col || edited_.Y > last_row)) HideEditor();
  // std::clamp needs a lower bound no greater than the upper, and fixed_cols_ may exceed a count
  // that has just shrunk. With 3 fixed columns and 2 left, last_col is 1, both bounds become 1 and
  // so does col_.
  col_ = std::clamp(col_, std::min(fixed_cols_, last_col), last_col);
  row_ = std::clamp(row_, std::min(fixed_rows_, last_row), last_row);
  left_col_ = std::clamp(left_col_, std::min(fixed_cols_, last_col), last_col);
  top_row_ = std::clamp(top_row_, std::min(fixed_rows_, last_row), last_row);
}

void TStringGrid::SetDefaultColWidth(int width) {
  default_col_width_ = width;
  std::fill(col_widths_.begin(), col_widths_.end(), width);
}

void TStringGrid::SetDefaultRowHeight(int height) {
  default_row_height_ = height;
  std::fill(row_heights_.begin(), row_heights_.end(), height);
}

int TStringGrid::ColWidths(int col) const {
  // The cast turns a negative column into a huge index, so at() throws for it just as for one past
  // the end.
  return col_widths_.at(static_cast<std::size_t>(col));
}

void TStringGrid::SetColWidths(int col, int width) {
  col_widths_.at(static_cast<std::size_t>(col)) = width;
  ColWidthsChanged();
}

int TStringGrid::RowHeights(int row) const {
  return row_heights_.at(static_cast<std::size_t>(row));
}

void TStringGrid::SetRowHeights(int row, int height) {
  row_heights_.at(static_cast<std::size_t>(row)) = height;
  RowHeightsChanged();
}

void TStringGrid::SetOptions(unsigned options) {
  options_ = options;
  if (editor_mode_ && !(options_ & goEditing)) HideEditor();
}

// Checked against row_count_, not the storage: rows kept past the count cannot be reached through
// Cells, SetCells or Objects.
const TStringGrid::Cell& TStringGrid::At(int col, int row) const {
  if (col < 0 || col >= col_count_ || row < 0 || row >= row_count_)
    throw std::out_of_range("Grid index out of range (cell " + std::to_string(col) + ", " +
                            std::to_string(row) + ")");
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

TStringGrid::Cell& TStringGrid::At(int col, int row) {
  // Casting const away is allowed because the grid is not const here, and both forms share one
  // range check.
  return const_cast<Cell&>(static_cast<const TStringGrid*>(this)->At(col, row));
}

const std::string& TStringGrid::Cells(int col, int row) const {
  return At(col, row).text;
}

// The editor is refilled only when its text differs, so an OnSetEditText handler that stores the
// same text again leaves it alone.
void TStringGrid::SetCells(int col, int row, const std::string& text) {
  At(col, row).text = text;
  // The editor shows the cell it edits.
  if (editor_mode_ && editor_ && edited_.X == col && edited_.Y == row && editor_->Text() != text) {
    editor_->filling_ = true;
    editor_->SetText(text);
    editor_->filling_ = false;
  }
}

TObject* TStringGrid::Objects(int col, int row) const {
  return At(col, row).object;
}

void TStringGrid::SetObjects(int col, int row, TObject* object) {
  At(col, row).object = object;
}

bool TStringGrid::FocusCell(int col, int row) {
  // Fixed cells and cells outside the grid are refused without asking SelectCell. The result tells
  // whether the cell asked for is the current one.
  if (col < fixed_cols_ || col >= col_count_ || row < fixed_rows_ || row >= RowCount())
    return col == col_ && row == row_;
  if (col == col_ && row == row_) return true;
  // Asked before anything is changed here, so after a refusal the editor stays open on its cell.
  if (!SelectCell(col, row)) return false;
  // The old edit closes before the current cell moves. With goAlwaysShowEditor a new one opens
  // last, after scrolling, because ShowEditor places it by CellRect, which depends on the scroll
  // position.
  HideEditor();
  col_ = col;
  row_ = row;
  ScrollIntoView(col, row);
  if (options_ & goAlwaysShowEditor) SetEditorMode(true);
  return true;
}

void TStringGrid::ScrollIntoView(int col, int row) {
  // The room is measured once: it does not change with the scroll position.
  const int height = CellsHeight();
  // Going up jumps straight to the row; going down steps until the row fits, since heights may
  // differ. If 4 rows fit and the top is 0, row 5 moves the top to 2, showing rows 2 to 5. The
  // minimum of 1 ends the loop at the row itself when it is too tall to fit.
  if (row < top_row_) top_row_ = row;
  while (top_row_ < row && row >= top_row_ + std::max(RowsInView(top_row_, height), 1)) ++top_row_;
  const int width = CellsWidth();
  if (col < left_col_) left_col_ = col;
  while (left_col_ < col && col >= left_col_ + std::max(ColsInView(left_col_, width), 1))
    ++left_col_;
}

TGridRect TStringGrid::Selection() const {
  if (options_ & goRowSelect) return {fixed_cols_, row_, col_count_ - 1, row_};
  return {col_, row_, col_, row_};
}

void TStringGrid::SetTopRow(int row) {
  top_row_ = std::clamp(row, std::min(fixed_rows_, RowCount() - 1), RowCount() - 1);
}

void TStringGrid::SetLeftCol(int col) {
  left_col_ = std::clamp(col, std::min(fixed_cols_, col_count_ - 1), col_count_ - 1);
}

int TStringGrid::VisibleRowCount() const {
  return RowsInView(top_row_, CellsHeight());
}

int TStringGrid::VisibleColCount() const {
  return ColsInView(left_col_, CellsWidth());
}

int TStringGrid::RowsInView(int top, int room) const {
  int y = 0;
  // Fixed rows take their room first, whatever the scroll position. Then only rows that fit whole
  // with their line count: in 120 pixels with one fixed row and heights of 24, the sums 50, 75 and
  // 100 fit and 125 does not, which gives 3.
  for (int r = 0; r < fixed_rows_; ++r) y += RowHeights(r) + kLine;
  int count = 0;
  for (int r = top; r < RowCount(); ++r) {
    y += RowHeights(r) + kLine;
    if (y > room) break;
    ++count;
  }
  return count;
}

int TStringGrid::ColsInView(int left, int room) const {
  int x = 0;
  for (int c = 0; c < fixed_cols_; ++c) x += ColWidths(c) + kLine;
  int count = 0;
  for (int c = left; c < col_count_; ++c) {
    x += ColWidths(c) + kLine;
    if (x > room) break;
    ++count;
  }
  return count;
}

// Adds up all rows and not those from top_row_ on, so scrolling never makes a bar appear or
// vanish. ScrollIntoView relies on this when it measures the room once.
bool TStringGrid::RowsFit(int room) const {
  int y = 0;
  for (int r = 0; r < RowCount(); ++r) y += RowHeights(r) + kLine;
  return y <= room;
}

bool TStringGrid::ColsFit(int room) const {
  int x = 0;
  for (int c = 0; c < col_count_; ++c) x += ColWidths(c) + kLine;
  return x <= room;
}

bool TStringGrid::ScrollBarShown(bool vertical) const {
  const bool has_vert =
      scroll_bars_ == TScrollStyle::ssVertical || scroll_bars_ == TScrollStyle::ssBoth;
  const bool has_horz =
      scroll_bars_ == TScrollStyle::ssHorizontal || scroll_bars_ == TScrollStyle::ssBoth;
  // Each bar takes room from the other's direction: the vertical one is looked at first.
  bool vert = has_vert && !RowsFit(Height());
  const bool horz = has_horz && !ColsFit(Width() - (vert ? kScrollBarSize : 0));
  // Rows that fitted the full height may not fit above a horizontal bar, so they are measured
  // again. The columns need no second look: they already failed to fit, and a vertical bar only
  // narrows their room.
  if (horz && has_vert && !vert) vert = !RowsFit(Height() - kScrollBarSize);
  return vertical ? vert : horz;
}

int TStringGrid::CellsWidth() const {
  return Width() - (ScrollBarShown(true) ? kScrollBarSize : 0);
}

int TStringGrid::CellsHeight() const {
  return Height() - (ScrollBarShown(false) ? kScrollBarSize : 0);
}

TScrollInfo TStringGrid::ScrollInfo(bool vertical) const {
  // The position counts from the first row below the fixed ones, so an unscrolled grid stands at
  // 0.
  if (vertical) return {0, RowCount() - 1, vert_page_, top_row_ - fixed_rows_};
  return {0, col_count_ - 1, horz_page_, left_col_ - fixed_cols_};
}

void TStringGrid::SetScrollPage(bool vertical, int page, bool redraw) {
  (vertical ? vert_page_ : horz_page_) = std::max(page, 0);
  // The display list is made afresh at every paint: a redraw has nothing to add.
  (void)redraw;
}

namespace {

// Where each of the first `count` columns (rows) starts: -1 for those scrolled off behind the
// fixed ones and those that start past `room`.
template <typename Size>
std::vector<int> Starts(int count, int fixed, int first, int room, Size size) {
  // The offset advances over fixed items and those from `first` on. With one fixed column, first 3
  // and widths of 50, column 0 starts at 0, columns 1 and 2 get -1, column 3 starts at 51 and
  // column 4 at 102. An item that starts inside the room gets its place even if its end is cut
  // off.
  std::vector<int> starts(static_cast<std::size_t>(count), -1);
  int at = 0;
  for (int i = 0; i < count; ++i) {
    if (i >= fixed && i < first) continue;
    if (at < room) starts[static_cast<std::size_t>(i)] = at;
    at += size(i) + kLine;
  }
  return starts;
}

}  // namespace

std::vector<int> TStringGrid::ColumnStarts(int count) const {
  return Starts(count, fixed_cols_, left_col_, CellsWidth(),
                [this](int c) { return ColWidths(c); });
}

std::vector<int> TStringGrid::RowStarts(int count) const {
  return Starts(count, fixed_rows_, top_row_, CellsHeight(),
                [this](int r) { return RowHeights(r); });
}

int TStringGrid::ColumnX(int col) const {
  // Asking for one more item than the index puts the wanted column last. The index must be 0 or
  // more, since back() on an empty vector is undefined; CellRect checks that first.
  return ColumnStarts(col + 1).back();
}

int TStringGrid::RowY(int row) const {
  return RowStarts(row + 1).back();
}

RECT TStringGrid::CellRect(int col, int row) const {
  if (col < 0 || col >= col_count_ || row < 0 || row >= RowCount()) return {};
  const int x = ColumnX(col);
  const int y = RowY(row);
  // A cell scrolled out of sight gives the same all-zero rectangle as one outside the grid.
  if (x < 0 || y < 0) return {};
  return {x, y, x + ColWidths(col), y + RowHeights(row)};
}

TGridCoord TStringGrid::MouseCoord(int x, int y) const {
  TGridCoord at;
  const std::vector<int> lefts = ColumnStarts(col_count_);
  // The loop relies on a fresh TGridCoord being negative and stops at the first hit. A column also
  // owns the line after it, leaving no gaps: one that starts at 51 and is 50 wide takes x from 51
  // to 101.
  for (int c = 0; c < col_count_ && at.X < 0; ++c) {
    const int left = lefts[static_cast<std::size_t>(c)];
    if (left >= 0 && x >= left && x < left + ColWidths(c) + kLine) at.X = c;
  }
  const std::vector<int> tops = RowStarts(RowCount());
  for (int r = 0; r < RowCount() && at.Y < 0; ++r) {
    const int top = tops[static_cast<std::size_t>(r)];
    if (top >= 0 && y >= top && y < top + RowHeights(r) + kLine) at.Y = r;
  }
  if (at.X < 0 || at.Y < 0) return {};
  return at;
}

void TStringGrid::SetEditorMode(bool on) {
  if (on == editor_mode_) return;
  if (on) {
    // A request the options or the current cell do not allow is dropped quietly, so F2 and clicks
    // can ask without checking first.
    if (CanEditShow()) ShowEditor();
  } else {
    HideEditor();
  }
}

bool TStringGrid::CanEditShow() const {
  return (options_ & goEditing) && !(options_ & goRowSelect) && col_ >= fixed_cols_ &&
         row_ >= fixed_rows_;
}

void TStringGrid::ShowEditor() {
  // Made at the first edit and used again for later ones; HideEditor merely hides it.
  if (!editor_) editor_ = new TInplaceEdit(this);
  // Mode and cell are recorded before GetEditText runs a handler, since the test after it compares
  // against them.
  editor_mode_ = true;
  edited_ = {col_, row_};
  const std::string text = GetEditText(col_, row_);
  // The handler may have ended the edit, or moved the cell, meanwhile.
  if (!editor_mode_ || edited_.X != col_ || edited_.Y != row_) return;
  editor_->filling_ = true;
  editor_->SetText(text);
  editor_->filling_ = false;
  const RECT cell = CellRect(col_, row_);
  editor_->SetBounds(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
  editor_->Show();
  // A handler that edits the cell with a control of its own has taken the focus.
  if (Focused() && editor_->CanFocus()) editor_->SetFocus();
}

void TStringGrid::HideEditor() {
  if (!editor_mode_) return;
  // The state is cleared before the control is touched, so a call that comes back here while it is
  // being hidden returns at once.
  editor_mode_ = false;
  edited_ = {};
  if (!editor_) return;
  // Has to be read before Hide. If the editor held the focus, the grid takes it back so that the
  // keys keep moving through the cells.
  const bool had_focus = editor_->Focused();
  editor_->Hide();
  if (had_focus && CanFocus()) SetFocus();
}

void TStringGrid::EditorChanged() {
  if (editor_mode_ && edited_.X >= 0) SetEditText(edited_.X, edited_.Y, editor_->Text());
}

std::string TStringGrid::GetEditText(int col, int row) {
  // The handler is given a copy, so the text offered for editing can differ from what the cell
  // holds.
  std::string value = Cells(col, row);
  if (const TGetEditEvent handler = OnGetEditText) handler(this, col, row, value);
  return value;
}

void TStringGrid::SetEditText(int col, int row, const std::string& value) {
  // Written straight to the cell and not through SetCells, as the text has just come from the
  // editor. It is stored before the event, so a handler that reads the cell finds the new text.
  At(col, row).text = value;
  if (const TSetEditEvent handler = OnSetEditText) handler(this, col, row, value);
}

bool TStringGrid::SelectCell(int col, int row) {
  bool can_select = true;
  if (const TSelectCellEvent handler = OnSelectCell) handler(this, col, row, can_select);
  return can_select;
}

bool TStringGrid::WantsKey(WORD key, TShiftState shift) const {
  return key == VK_TAB && (options_ & goTabs) ? true : TCustomControl::WantsKey(key, shift);
}

void TStringGrid::KeyDown(WORD& key, TShiftState shift) {
  const int first_col = fixed_cols_;
  const int first_row = fixed_rows_;
  const int last_col = col_count_ - 1;
  const int last_row = RowCount() - 1;
  int col = col_;
  int row = row_;
  switch (key) {
    case VK_TAB:
      if (!(options_ & goTabs)) return TCustomControl::KeyDown(key, shift);
      // Tab runs through the free cells row by row, wrapping from the last column to the first
      // free one of the next row, and Shift+Tab runs back the same way. At either end of the grid
      // the cell stays where it is.
      if (shift & ssShift) {
        if (col > first_col) {
          --col;
        } else if (row > first_row) {
          col = last_col;
          --row;
        }
      } else if (col < last_col) {
        ++col;
      } else if (row < last_row) {
        col = first_col;
        ++row;
      }
      break;
    case VK_LEFT:
      col = std::max(col - 1, first_col);
      break;
    case VK_RIGHT:
      col = std::min(col + 1, last_col);
      break;
    case VK_UP:
      row = std::max(row - 1, first_row);
      break;
    case VK_DOWN:
      row = std::min(row + 1, last_row);
      break;
    case VK_PRIOR:
      // A page is the number of whole rows in view, and at least 1, so the key still moves when
      // not even one row fits.
      row = std::max(row - std::max(VisibleRowCount(), 1), first_row);
      break;
    case VK_NEXT:
      row = std::min(row + std::max(VisibleRowCount(), 1), last_row);
      break;
    case VK_HOME:
      col = first_col;
      break;
    case VK_END:
      col = last_col;
      break;
    case VK_F2:
      key = 0;
      SetEditorMode(true);
      return;
    default:
      return TCustomControl::KeyDown(key, shift);
  }
  // The key counts as used even when the target is the current cell or FocusCell refuses the move.
  key = 0;
  FocusCell(col, row);
}

void TStringGrid::KeyUp(WORD& key, TShiftState shift) {
  if (const TKeyEvent handler = OnKeyUp) handler(this, key, shift);
}

void TStringGrid::KeyPress(char& key) {
  if (const TKeyPressEvent handler = OnKeyPress) handler(this, key);
}

void TStringGrid::WndProc(TMessage& message) {
  // Key-up and character messages end here without reaching the base class. A handler that sets
  // the key to 0 makes the result 1.
  if (message.Msg == WM_KEYUP) {
    WORD key = static_cast<WORD>(message.WParam);
    KeyUp(key, KeyboardShiftState());
    message.Result = key == 0;
    return;
  }
  if (message.Msg == WM_CHAR) {
    char key = static_cast<char>(message.WParam);
    KeyPress(key);
    message.Result = key == 0;
    return;
  }
  TCustomControl::WndProc(message);
}

void TStringGrid::MouseMove(TShiftState, int x, int) {
  if (sizing_col_ < 0) return;
  // Reckoned from the width at the press and not from the last move, so dragging too far and back
  // brings the edge to the pointer again. Pressed at x 100 on a width of 50, x 130 gives 80 and x
  // 20 gives 0.
  SetColWidths(sizing_col_, std::max(sizing_start_width_ + x - sizing_start_x_, 0));
}

void TStringGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  sizing_col_ = -1;
  TCustomControl::MouseUp(button, shift, x, y);
}

void TStringGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TGridCoord at = MouseCoord(x, y);
  // A press on a column's right edge in the title rows sizes that column.
  constexpr int kEdge = 2;
  if (button == TMouseButton::mbLeft && (options_ & goColSizing) && at.Y >= 0 &&
      at.Y < fixed_rows_) {
    const std::vector<int> lefts = ColumnStarts(col_count_);
    for (int c = 0; c < col_count_; ++c) {
      const int left = lefts[static_cast<std::size_t>(c)];
      const int edge = left + ColWidths(c);
      // The press may lie 2 pixels to either side: a column starting at 51 and 50 wide is caught
      // from 99 to 103. Columns out of sight have a start of -1, which would give a false edge,
      // hence the test on left.
      if (left >= 0 && x >= edge - kEdge && x <= edge + kEdge) {
        sizing_col_ = c;
        sizing_start_x_ = x;
        sizing_start_width_ = ColWidths(c);
        TCustomControl::MouseDown(button, shift, x, y);
        return;
      }
    }
  }
  // A click on the cell being edited lands in the editor that lies over it.
  if (button == TMouseButton::mbLeft && editor_mode_ && editor_ && editor_->Visible() &&
      at.X == edited_.X && at.Y == edited_.Y) {
    if (editor_->CanFocus()) editor_->SetFocus();
    return;
  }
  // The focus first: whatever edited the cell before lets go of it now.
  if (button == TMouseButton::mbLeft && CanFocus() && !Focused()) SetFocus();
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::mbLeft) return;
  // This also stops a press outside the cells, for which MouseCoord gives negative coordinates.
  if (at.X < fixed_cols_ || at.Y < fixed_rows_) return;
  if (at.X == col_ && at.Y == row_)
    SetEditorMode(true);
  else
    FocusCell(at.X, at.Y);
}

void TStringGrid::DrawCell(platform::DeviceContext& context, int col, int row, RECT rect,
                           unsigned state) {
  if (default_drawing_) {
    platform::Font font = DeviceFont();
    TColor background = Color();
    if (state & gdFixed) {
      background = clBtnFace;
    } else if (state & gdSelected) {
      background = clHighlight;
      font.color = clHighlightText;
    }
    if (!Enabled()) font.color = clGrayText;
    context.FillRect(rect, background);
    if (state & gdFixed) {
      context.Line({rect.left, rect.top}, {rect.right - 1, rect.top}, clBtnHighlight);
      context.Line({rect.left, rect.top}, {rect.left, rect.bottom - 1}, clBtnHighlight);
    }
    context.Text({rect.left + kTextMargin, rect.top + kTextMargin},
                 AnsiToUtf8(Cells(col, row), Font().Charset), font);
  }
  // Runs after the default drawing, so the handler paints over it; with default_drawing_ off it
  // finds just the background Paint has filled in.
  if (const TDrawCellEvent handler = OnDrawCell) handler(this, col, row, rect, state, context);
}

void TStringGrid::Paint(platform::DeviceContext& context) {
  context.FillRect(ClientRect(), Color());
  const bool focused_cell_selected = (options_ & goDrawFocusSelected) || !Focused();
  // Measured once, and again only when a cell's drawing scrolls the grid (a marked row made
  // current): the cells after it are placed as the grid then stands.
  TGridCoord measured{left_col_, top_row_};
  std::vector<int> lefts = ColumnStarts(col_count_);
  std::vector<int> tops = RowStarts(RowCount());
  for (int row = 0; row < RowCount(); ++row) {
    for (int col = 0; col < col_count_; ++col) {
      if (measured.X != left_col_ || measured.Y != top_row_) {
        measured = {left_col_, top_row_};
        lefts = ColumnStarts(col_count_);
        tops = RowStarts(RowCount());
      }
      const int left = lefts[static_cast<std::size_t>(col)];
      const int top = tops[static_cast<std::size_t>(row)];
      if (left < 0 || top < 0) continue;
      const RECT rect{left, top, left + ColWidths(col), top + RowHeights(row)};
      // A column dragged down to width 0 is left out along with its grid lines.
      if (rect.right <= rect.left) continue;
      const bool fixed = col < fixed_cols_ || row < fixed_rows_;
      unsigned state = fixed ? gdFixed : 0;
      const bool current = col == col_ && row == row_;
      if (!fixed && (options_ & goRowSelect ? row == row_ : current)) {
        if (current) state |= gdFocused;
        // While the grid has the focus, the current cell is highlighted only with
        // goDrawFocusSelected or goRowSelect. The other cells of a selected row are highlighted
        // either way.
        if (!current || focused_cell_selected || (options_ & goRowSelect)) state |= gdSelected;
      }
      // Keeps long text and the OnDrawCell handler's drawing inside the cell. The clip is lifted
      // before the grid lines, which lie just outside the cell's rectangle.
      const platform::Clip clip = context.IntersectClip(rect);
      DrawCell(context, col, row, rect, state);
      context.RestoreClip(clip);
      // The lines right of and below the cell.
      const TColor line = fixed ? cl3DDkShadow : clBtnFace;
      if (options_ & (fixed ? goFixedVertLine : goVertLine))
        context.Line({rect.right, rect.top}, {rect.right, rect.bottom}, line);
      if (options_ & (fixed ? goFixedHorzLine : goHorzLine))
        context.Line({rect.left, rect.bottom}, {rect.right, rect.bottom}, line);
    }
  }
  // Bars and frame come last because cells cut off at the right or bottom edge are painted at full
  // size and run beneath them.
  if (ScrollBarShown(true)) PaintScrollBar(context, true);
  if (ScrollBarShown(false)) PaintScrollBar(context, false);
  context.FrameRect(ClientRect(), clBtnShadow);
}

void TStringGrid::PaintScrollBar(platform::DeviceContext& context, bool vertical) const {
  // With both bars shown, each one stops short of the corner where they would overlap.
  const bool both = ScrollBarShown(!vertical);
  const RECT track =
      vertical
          ? RECT{Width() - kScrollBarSize, 0, Width(), Height() - (both ? kScrollBarSize : 0)}
          : RECT{0, Height() - kScrollBarSize, Width() - (both ? kScrollBarSize : 0), Height()};
  context.FillRect(track, cl3DLight);
  const TScrollInfo info = ScrollInfo(vertical);
  const int length = vertical ? track.bottom - track.top : track.right - track.left;
  const int range = info.Max - info.Min + 1;
  // Page 0: a thumb of the bar's own width.
  const int thumb = info.Page > 0 ? std::clamp(length * info.Page / std::max(range, 1),
                                               kScrollBarSize / 2, length)
                                  : kScrollBarSize;
  const int free = length - thumb;
  // The thumb reaches the end of the track when the position is the range less one page. With a
  // track of 200, a thumb of 40, a range of 100 and a page of 20, free is 160 and span 80, so
  // position 40 puts the thumb at 80. The minimum of 1 avoids a division by zero.
  const int span = std::max(range - std::max(info.Page, 1), 1);
  // The top row may be scrolled further than the last full page, so the offset is held within the
  // track.
  const int at = std::clamp(free * info.Pos / span, 0, free);
  const RECT box = vertical
                       ? RECT{track.left, track.top + at, track.right, track.top + at + thumb}
                       : RECT{track.left + at, track.top, track.left + at + thumb, track.bottom};
  context.FillRect(box, clBtnFace);
  context.FrameRect(box, clBtnShadow);
}

}  // namespace toolkit
