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
  TControl::SetVisible(false);
  SetTabStop(false);
  SetParent(grid);
}

bool TInplaceEdit::WantsKey(WORD key, TShiftState shift) const {
  return key == VK_TAB && (grid_->Options() & goTabs) ? true : TEdit::WantsKey(key, shift);
}

void TInplaceEdit::KeyDown(WORD& key, TShiftState shift) {
  switch (key) {
    case VK_TAB:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      grid_->KeyDown(key, shift);
      return;
    default:
      TEdit::KeyDown(key, shift);
  }
}

void TInplaceEdit::Change() {
  if (!filling_) grid_->EditorChanged();
  TEdit::Change();
}

TStringGrid::TStringGrid(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 320, 120);
  SetColor(clWindow);
  SetTabStop(true);
  cells_.assign(5, std::vector<Cell>(static_cast<std::size_t>(col_count_)));
  col_widths_.assign(static_cast<std::size_t>(col_count_), default_col_width_);
  row_heights_.assign(5, default_row_height_);
}

void TStringGrid::SetColCount(int count) {
  count = std::max(count, 1);
  col_count_ = count;
  for (auto& row : cells_) row.resize(static_cast<std::size_t>(count));
  col_widths_.resize(static_cast<std::size_t>(count), default_col_width_);
  Clamp();
}

void TStringGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  cells_.resize(static_cast<std::size_t>(count),
                std::vector<Cell>(static_cast<std::size_t>(col_count_)));
  row_heights_.resize(static_cast<std::size_t>(count), default_row_height_);
  Clamp();
}

void TStringGrid::SetFixedCols(int count) {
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
  return col_widths_.at(static_cast<std::size_t>(col));
}

void TStringGrid::SetColWidths(int col, int width) {
  col_widths_.at(static_cast<std::size_t>(col)) = width;
}

int TStringGrid::RowHeights(int row) const {
  return row_heights_.at(static_cast<std::size_t>(row));
}

void TStringGrid::SetRowHeights(int row, int height) {
  row_heights_.at(static_cast<std::size_t>(row)) = height;
}

void TStringGrid::SetOptions(unsigned options) {
  options_ = options;
  if (editor_mode_ && !(options_ & goEditing)) HideEditor();
}

const TStringGrid::Cell& TStringGrid::At(int col, int row) const {
  if (col < 0 || col >= col_count_ || row < 0 || row >= RowCount())
    throw std::out_of_range("Grid index out of range (cell " + std::to_string(col) + ", " +
                            std::to_string(row) + ")");
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

TStringGrid::Cell& TStringGrid::At(int col, int row) {
  return const_cast<Cell&>(static_cast<const TStringGrid*>(this)->At(col, row));
}

const std::string& TStringGrid::Cells(int col, int row) const {
  return At(col, row).text;
}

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
  if (col < fixed_cols_ || col >= col_count_ || row < fixed_rows_ || row >= RowCount())
    return col == col_ && row == row_;
  if (col == col_ && row == row_) return true;
  if (!SelectCell(col, row)) return false;
  HideEditor();
  col_ = col;
  row_ = row;
  ScrollIntoView(col, row);
  if (options_ & goAlwaysShowEditor) SetEditorMode(true);
  return true;
}

void TStringGrid::ScrollIntoView(int col, int row) {
  if (row < top_row_) top_row_ = row;
  while (top_row_ < row && row >= top_row_ + std::max(VisibleRowCount(), 1)) ++top_row_;
  if (col < left_col_) left_col_ = col;
  while (left_col_ < col && col >= left_col_ + std::max(VisibleColCount(), 1)) ++left_col_;
}

void TStringGrid::SetTopRow(int row) {
  top_row_ = std::clamp(row, std::min(fixed_rows_, RowCount() - 1), RowCount() - 1);
}

void TStringGrid::SetLeftCol(int col) {
  left_col_ = std::clamp(col, std::min(fixed_cols_, col_count_ - 1), col_count_ - 1);
}

int TStringGrid::VisibleRowCount() const {
  int y = 0;
  for (int r = 0; r < fixed_rows_; ++r) y += RowHeights(r) + kLine;
  int count = 0;
  for (int r = top_row_; r < RowCount(); ++r) {
    y += RowHeights(r) + kLine;
    if (y > Height()) break;
    ++count;
  }
  return count;
}

int TStringGrid::VisibleColCount() const {
  int x = 0;
  for (int c = 0; c < fixed_cols_; ++c) x += ColWidths(c) + kLine;
  int count = 0;
  for (int c = left_col_; c < col_count_; ++c) {
    x += ColWidths(c) + kLine;
    if (x > Width()) break;
    ++count;
  }
  return count;
}

int TStringGrid::ColumnX(int col) const {
  if (col >= fixed_cols_ && col < left_col_) return -1;
  int x = 0;
  for (int c = 0; c < col; ++c)
    if (c < fixed_cols_ || c >= left_col_) x += ColWidths(c) + kLine;
  return x < Width() ? x : -1;
}

int TStringGrid::RowY(int row) const {
  if (row >= fixed_rows_ && row < top_row_) return -1;
  int y = 0;
  for (int r = 0; r < row; ++r)
    if (r < fixed_rows_ || r >= top_row_) y += RowHeights(r) + kLine;
  return y < Height() ? y : -1;
}

RECT TStringGrid::CellRect(int col, int row) const {
  if (col < 0 || col >= col_count_ || row < 0 || row >= RowCount()) return {};
  const int x = ColumnX(col);
  const int y = RowY(row);
  if (x < 0 || y < 0) return {};
  return {x, y, x + ColWidths(col), y + RowHeights(row)};
}

TGridCoord TStringGrid::MouseCoord(int x, int y) const {
  TGridCoord at;
  for (int c = 0; c < col_count_ && at.X < 0; ++c) {
    const int left = ColumnX(c);
    if (left >= 0 && x >= left && x < left + ColWidths(c) + kLine) at.X = c;
  }
  for (int r = 0; r < RowCount() && at.Y < 0; ++r) {
    const int top = RowY(r);
    if (top >= 0 && y >= top && y < top + RowHeights(r) + kLine) at.Y = r;
  }
  if (at.X < 0 || at.Y < 0) return {};
  return at;
}

void TStringGrid::SetEditorMode(bool on) {
  if (on == editor_mode_) return;
  if (on) {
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
  if (!editor_) editor_ = new TInplaceEdit(this);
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
  editor_mode_ = false;
  edited_ = {};
  if (!editor_) return;
  const bool had_focus = editor_->Focused();
  editor_->Hide();
  if (had_focus && CanFocus()) SetFocus();
}

void TStringGrid::EditorChanged() {
  if (editor_mode_ && edited_.X >= 0) SetEditText(edited_.X, edited_.Y, editor_->Text());
}

std::string TStringGrid::GetEditText(int col, int row) {
  std::string value = Cells(col, row);
  if (const TGetEditEvent handler = OnGetEditText) handler(this, col, row, value);
  return value;
}

void TStringGrid::SetEditText(int col, int row, const std::string& value) {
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
  key = 0;
  FocusCell(col, row);
}

void TStringGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TGridCoord at = MouseCoord(x, y);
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
    context.Text({rect.left + kTextMargin, rect.top + kTextMargin}, AnsiToUtf8(Cells(col, row)),
                 font);
  }
  if (const TDrawCellEvent handler = OnDrawCell) handler(this, col, row, rect, state, context);
}

void TStringGrid::Paint(platform::DeviceContext& context) {
  context.FillRect(ClientRect(), Color());
  const bool focused_cell_selected = (options_ & goDrawFocusSelected) || !Focused();
  for (int row = 0; row < RowCount(); ++row) {
    for (int col = 0; col < col_count_; ++col) {
      const RECT rect = CellRect(col, row);
      if (rect.right <= rect.left) continue;
      const bool fixed = col < fixed_cols_ || row < fixed_rows_;
      unsigned state = fixed ? gdFixed : 0;
      const bool current = col == col_ && row == row_;
      if (!fixed && (options_ & goRowSelect ? row == row_ : current)) {
        if (current) state |= gdFocused;
        if (!current || focused_cell_selected || (options_ & goRowSelect)) state |= gdSelected;
      }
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
  context.FrameRect(ClientRect(), clBtnShadow);
}

}  // namespace toolkit
