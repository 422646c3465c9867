// String grids: a table of text cells (each with an object pointer of the owner's), with fixed
// title rows and columns, a current cell and an in-place editor.
//
// Rows and columns count from 0, the fixed ones first. Moving the current cell (FocusCell,
// keys, clicks) asks SelectCell (OnSelectCell), ends any edit and scrolls the cell into view.
// With goEditing, EditorMode opens the in-place editor (TInplaceEdit, a child edit) over the
// current cell: its text comes from GetEditText (the cell, then OnGetEditText, which may also
// hand the editing to a control of its own and take the focus), and every change typed in it
// goes back to the cell through SetEditText (then OnSetEditText) while the edit lasts. The
// editor's changes reach the grid as the edit's WM_COMMAND notification (win_control.h), so a
// grid class that handles WM_COMMAND itself decides where they go.
//
// Keys with the focus in the grid or its editor: Tab and Shift+Tab (with goTabs) move to the
// next and previous cell along the rows, arrows, Home, End, Page Up and Page Down move, F2 opens
// the editor. A left click focuses the grid and moves to the cell clicked; a click on the
// current cell opens the editor. With goColSizing, a press on a title row's column edge starts
// sizing that column: the mouse's moves size it until the button is let go.
//
// The cell store keeps the rows that a lower row count cuts off: raising the count again shows
// them with their cells (rows never shown before come empty). A grid class works on the store
// through the protected row and column moves; the public calls reach only the rows shown.
//
// Scroll bars (ScrollBars) show only while the cells do not all fit, and take their room from
// the cells; the vertical bar's range is 0 to RowCount - 1, the horizontal one's 0 to
// ColCount - 1, and their page is whatever the grid class sets (0 draws a thumb of fixed size).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/edit.h"

namespace toolkit {

class TStringGrid;

// Options bits.
inline constexpr unsigned goFixedVertLine = 0x0001;
inline constexpr unsigned goFixedHorzLine = 0x0002;
inline constexpr unsigned goVertLine = 0x0004;
inline constexpr unsigned goHorzLine = 0x0008;
inline constexpr unsigned goRangeSelect = 0x0010;
inline constexpr unsigned goDrawFocusSelected = 0x0020;  // the current cell drawn selected
inline constexpr unsigned goRowSizing = 0x0040;
inline constexpr unsigned goColSizing = 0x0080;
inline constexpr unsigned goRowMoving = 0x0100;
inline constexpr unsigned goColMoving = 0x0200;
inline constexpr unsigned goEditing = 0x0400;
inline constexpr unsigned goTabs = 0x0800;
inline constexpr unsigned goRowSelect = 0x1000;
inline constexpr unsigned goAlwaysShowEditor = 0x2000;

// DrawCell's state bits.
inline constexpr unsigned gdSelected = 0x1;
inline constexpr unsigned gdFocused = 0x2;
inline constexpr unsigned gdFixed = 0x4;

struct TGridCoord {
  int X = -1;
  int Y = -1;
};

struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

struct TScrollInfo {
  int Min = 0;
  int Max = 0;
  int Page = 0;
  int Pos = 0;
};

// The width of a scroll bar, and the height of a horizontal one.
inline constexpr int kScrollBarSize = 16;

using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, RECT Rect,
                                          unsigned State, platform::DeviceContext& Canvas)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, std::string& Value)>;
using TSetEditEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;

class TInplaceEdit : public TEdit {
 public:
  explicit TInplaceEdit(TStringGrid* grid);

  TStringGrid* Grid() const { return grid_; }
  bool WantsKey(WORD key, TShiftState shift) const override;
  // Keys that move the current cell go to the grid.
  void KeyDown(WORD& key, TShiftState shift) override;

 protected:
  friend class TStringGrid;
  void Change() override;

 private:
  TStringGrid* grid_;
  bool filling_ = false;  // set while the grid puts a cell's text in
};

class TStringGrid : public TCustomControl {
 public:
  explicit TStringGrid(TComponent* owner);

  int ColCount() const { return col_count_; }
  // New columns are empty; columns cut off take their cells with them.
  void SetColCount(int count);
  int RowCount() const { return row_count_; }
  // Rows cut off are kept (see the top of this file).
  void SetRowCount(int count);
  int FixedCols() const { return fixed_cols_; }
  // A new number of fixed columns (rows) scrolls back to the start and makes the first cell
  // after the fixed ones current.
  void SetFixedCols(int count);
  int FixedRows() const { return fixed_rows_; }
  void SetFixedRows(int count);

  int DefaultColWidth() const { return default_col_width_; }
  int DefaultRowHeight() const { return default_row_height_; }
  // Every column (row) takes the new default.
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  int ColWidths(int col) const;
  // ColWidthsChanged follows.
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  // RowHeightsChanged follows.
  void SetRowHeights(int row, int height);

  unsigned Options() const { return options_; }
  void SetOptions(unsigned options);
  // Whether cells are drawn by the grid before OnDrawCell (on by default).
  bool DefaultDrawing() const { return default_drawing_; }
  void SetDefaultDrawing(bool on) { default_drawing_ = on; }

  // A cell outside the grid throws std::out_of_range.
  const std::string& Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& text);
  TObject* Objects(int col, int row) const;
  void SetObjects(int col, int row, TObject* object);

  // The current cell.
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCol(int col) { FocusCell(col, row_); }
  void SetRow(int row) { FocusCell(col_, row); }
  // Moves the current cell (see the top of this file); a cell outside the non-fixed ones, or
  // one that SelectCell refuses, leaves it where it is. True when it is there afterwards.
  bool FocusCell(int col, int row);
  // The cells selected: the current cell, or its whole row with goRowSelect.
  TGridRect Selection() const;
  int TopRow() const { return top_row_; }
  void SetTopRow(int row);
  int LeftCol() const { return left_col_; }
  void SetLeftCol(int col);
  // How many non-fixed rows (columns) fit whole from TopRow (LeftCol) on.
  int VisibleRowCount() const;
  int VisibleColCount() const;

  TScrollStyle ScrollBars() const { return scroll_bars_; }
  void SetScrollBars(TScrollStyle bars) { scroll_bars_ = bars; }
  // Whether the grid shows that bar now (it has it, and the cells do not all fit).
  bool ScrollBarShown(bool vertical) const;
  // The bar's range, position and page.
  TScrollInfo ScrollInfo(bool vertical) const;
  // Sets only the page, as SetScrollInfo with SIF_PAGE does; `redraw` repaints the bar.
  void SetScrollPage(bool vertical, int page, bool redraw);

  // The cell's rectangle in client coordinates; empty when it is scrolled out of view.
  RECT CellRect(int col, int row) const;
  // The cell at a point in client coordinates; (-1, -1) outside every cell.
  TGridCoord MouseCoord(int x, int y) const;

  bool EditorMode() const { return editor_mode_; }
  // On: opens the editor on the current cell when the grid may edit it. Off: closes it.
  void SetEditorMode(bool on);
  // The in-place editor once it has been opened, else null.
  TInplaceEdit* InplaceEditor() const { return editor_; }

  void KeyDown(WORD& key, TShiftState shift) override;
  // A key let go (WM_KEYUP): OnKeyUp.
  virtual void KeyUp(WORD& key, TShiftState shift);
  // A character typed (WM_CHAR): OnKeyPress.
  virtual void KeyPress(char& key);
  bool WantsKey(WORD key, TShiftState shift) const override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  // The mouse moved to (x, y): sizes the column being sized.
  virtual void MouseMove(TShiftState shift, int x, int y);
  // Ends a column's sizing, then OnMouseUp.
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // Whether a column is being sized by the mouse.
  bool Sizing() const { return sizing_col_ >= 0; }

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

 protected:
  friend class TInplaceEdit;
  // The text the editor starts with: the cell's, then OnGetEditText.
  virtual std::string GetEditText(int col, int row);
  // A change typed in the editor: into the cell, then OnSetEditText.
  virtual void SetEditText(int col, int row, const std::string& value);
  // Whether the current cell may move to (col, row): OnSelectCell.
  virtual bool SelectCell(int col, int row);
  // Whether the editor may open on the current cell.
  virtual bool CanEditShow() const;
  // Draws one cell: its background and text when DefaultDrawing, then OnDrawCell. The context
  // is clipped to the cell.
  virtual void DrawCell(platform::DeviceContext& context, int col, int row, RECT rect,
                        unsigned state);
  void Paint(platform::DeviceContext& context) override;
  // WM_KEYUP and WM_CHAR, then the base's.
  void WndProc(TMessage& message) override;

  // The store (see the top of this file). Rows are numbered as shown, the kept ones after
  // RowCount; the store always holds at least one row past RowCount. A row or column outside
  // the store throws std::out_of_range.
  int StoredRowCount() const { return static_cast<int>(cells_.size()); }
  // The row (column) at `from` goes to `to`, those between shift one place towards `from`;
  // then RowMoved (ColumnMoved). The current cell keeps its place.
  void MoveRow(int from, int to);
  void MoveColumn(int from, int to);
  // An empty row into the store at `row` (rows from there on, kept ones too, move down one);
  // RowCount grows by one.
  void InsertRow(int row);
  // The row leaves the store (the rows after it, kept ones too, move up one); RowCount drops
  // by one, to no fewer than 1.
  void DeleteRow(int row);
  // The column moves to the end and is cut off.
  void DeleteColumn(int col);
  // Rows first, first + 1, ... take the rows that stood at sources[0], sources[1], ... (those
  // same rows in another order), cells and objects alike.
  void ReorderRows(int first, const std::vector<int>& sources);
  // Drops every kept row.
  void DropKeptRows();
  // Every cell of a stored row empty.
  void ClearStoredRow(int row);

  // Told after a move, after a change of ColCount or RowCount (with the counts before), and
  // after a column width or row height changed.
  virtual void RowMoved(int from, int to);
  virtual void ColumnMoved(int from, int to);
  virtual void SizeChanged(int old_col_count, int old_row_count);
  virtual void ColWidthsChanged() {}
  virtual void RowHeightsChanged() {}

 private:
  struct Cell {
    std::string text;
    TObject* object = nullptr;
  };
  void ShowEditor();
  void HideEditor();
  void EditorChanged();
  void ScrollIntoView(int col, int row);
  // How many rows (columns) from `top` (`left`) fit whole in `room` pixels after the fixed ones.
  int RowsInView(int top, int room) const;
  int ColsInView(int left, int room) const;
  // The left (top) edge of a column (row) in client coordinates; -1 when it is out of view.
  int ColumnX(int col) const;
  int RowY(int row) const;
  // The same for the first `count` columns (rows) at once.
  std::vector<int> ColumnStarts(int count) const;
  std::vector<int> RowStarts(int count) const;
  // The room for cells, less the scroll bars shown.
  int CellsWidth() const;
  int CellsHeight() const;
  // Whether every row (column) fits in `room` pixels.
  bool RowsFit(int room) const;
  bool ColsFit(int room) const;
  void PaintScrollBar(platform::DeviceContext& context, bool vertical) const;
  void CheckStoredRow(int row) const;
  void Clamp();
  void Initialize();
  const Cell& At(int col, int row) const;
  Cell& At(int col, int row);

  int col_count_ = 5;
  int row_count_ = 5;
  std::vector<std::vector<Cell>> cells_;
  int fixed_cols_ = 1;
  int fixed_rows_ = 1;
  int default_col_width_ = 64;
  int default_row_height_ = 24;
  std::vector<int> col_widths_;
  std::vector<int> row_heights_;
  unsigned options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  bool default_drawing_ = true;
  int col_ = 1;
  int row_ = 1;
  int top_row_ = 1;
  int left_col_ = 1;
  bool editor_mode_ = false;
  TInplaceEdit* editor_ = nullptr;
  TGridCoord edited_;  // the cell the editor writes to
  TScrollStyle scroll_bars_ = TScrollStyle::ssNone;
  int vert_page_ = 0;
  int horz_page_ = 0;
  int sizing_col_ = -1;  // the column the mouse sizes, -1 for none
  int sizing_start_x_ = 0;
  int sizing_start_width_ = 0;
};

}  // namespace toolkit
