// The sortable grid of the emendation editor: a string grid whose row 0 holds the column titles
// and whose rows 1 and up the table, sorted by a column in one of several styles, searched and
// filtered, drawn with alignment, bevels and a sort glyph, and kept in a table file.
//
// Sorting (sort_grid_sort.cpp) is stable: rows with equal keys keep their order in both
// directions. The filter (sort_grid_search.cpp) moves the matching rows to the top and lowers
// the row count, so that the rest wait in the cell store past it; changing the rows meanwhile
// never loses one of them, and clearing or loading the table drops them. Drawing and the mouse
// and keys are in sort_grid_drawing.cpp and sort_grid_input.cpp, the table file in
// table_file.cpp.
//
// A row, column or index outside the grid given to any operation throws std::out_of_range and
// touches nothing; MoveToCell alone takes a negative column as 0 and a row below 1 as 1. Every
// operation that brackets its work with BeginGridUpdate closes the bracket on every way out.
// On the thread of the grid's window; nothing is locked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/string_grid.h"

namespace ui {

class TSortGrid;

enum class TSortStyle : std::uint8_t {
  ssAutomatic,
  ssNormal,
  ssNumeric,
  ssExtended,
  ssDateTime,
  ssTime
};
enum class TSortDirection : std::uint8_t { sdAscending, sdDescending };
enum class TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TVertAlignment : std::uint8_t { taTopJustify, taBottomJustify, taMiddle };
enum class TCellBevelStyle : std::uint8_t { cbNone, cbRaised, cbLowered };

class TSortOptions {
 public:
  TSortStyle SortStyle() const { return style_; }
  void SetSortStyle(TSortStyle style) { style_ = style; }
  bool SortCaseSensitive() const { return case_sensitive_; }
  void SetSortCaseSensitive(bool on) { case_sensitive_ = on; }
  TSortDirection SortDirection() const { return direction_; }
  void SetSortDirection(TSortDirection direction) { direction_ = direction; }
  // The column last sorted by; only sorting, saving and deleting columns move it.
  int SortCol() const { return sort_col_; }

 private:
  friend class TSortGrid;
  TSortStyle style_ = TSortStyle::ssExtended;
  bool case_sensitive_ = false;
  int sort_col_ = 0;
  TSortDirection direction_ = TSortDirection::sdAscending;
};

class TSearchOptions {
 public:
  TSortGrid* Grid() const { return grid_; }
  bool Filtered() const { return filtered_; }
  // Turns the filter on (the rows that hold SearchText at the top, the others hidden) or off
  // (every row back, re-sorted by the sort column), at once.
  void SetFiltered(bool on);
  // The column searched; a negative one means every column.
  int SearchCol() const { return search_col_; }
  void SetSearchCol(int col) { search_col_ = col; }
  const std::string& SearchText() const { return search_text_; }
  void SetSearchText(const std::string& text) { search_text_ = text; }
  bool CaseSensitive() const { return case_sensitive_; }
  void SetCaseSensitive(bool on) { case_sensitive_ = on; }
  // Rows the filter hides (with matches), 1 - the rows before filtering (without), 0 (off).
  int HiddenRowCount() const { return hidden_row_count_; }

 private:
  friend class TSortGrid;
  TSortGrid* grid_ = nullptr;
  bool filtered_ = false;
  int search_col_ = -1;
  std::string search_text_;
  bool case_sensitive_ = false;
  int hidden_row_count_ = 0;
};

// Stored with the grid and read by nothing: the system prints nothing.
struct TPrintOptions {
  std::string JobTitle;
  std::string PageTitle;
  std::uint32_t Copies = 0;
  std::uint32_t PreviewPage = 0;
  std::uint32_t FromRow = 0;
  std::uint32_t ToRow = 0;
};

// How one cell is drawn; OnGetCellFormat may change any of it.
struct TFormatOptions {
  toolkit::TColor BrushColor = toolkit::clWindow;
  toolkit::TFont Font;
  TAlignment HorzAlign = TAlignment::taLeftJustify;
  TVertAlignment VertAlign = TVertAlignment::taTopJustify;
  TCellBevelStyle Bevel = TCellBevelStyle::cbNone;
  toolkit::TColor BevelTopLeftColor = toolkit::clWindow;
  toolkit::TColor BevelBottomRightColor = toolkit::clWindow;
  bool TextHidden = false;
};

using TFormatDrawCellEvent = std::function<void(toolkit::TObject* Sender, int Col, int Row,
                                                unsigned State, TFormatOptions& FormatOptions)>;
using TUpdateGridEvent = std::function<void(toolkit::TObject* Sender, int Index)>;
using TSizeChangedEvent =
    std::function<void(toolkit::TObject* Sender, int OldColCount, int OldRowCount)>;
using TSortEvent = std::function<void(toolkit::TObject* Sender, int Col)>;

class TSortGrid : public toolkit::TStringGrid {
 public:
  explicit TSortGrid(toolkit::TComponent* owner);

  TSearchOptions& SearchOptions() { return search_; }
  const TSearchOptions& SearchOptions() const { return search_; }
  TSortOptions& SortOptions() { return sort_; }
  const TSortOptions& SortOptions() const { return sort_; }
  TPrintOptions& PrintOptions() { return print_; }
  // The one fixed row, the title row, cannot be changed.
  void SetFixedRows(int) = delete;

  bool MultiSelect() const { return multi_select_; }
  void SetMultiSelect(bool on) { multi_select_ = on; }
  TAlignment AlignmentHorz() const { return align_horz_; }
  void SetAlignmentHorz(TAlignment align) { align_horz_ = align; }
  TVertAlignment AlignmentVert() const { return align_vert_; }
  void SetAlignmentVert(TVertAlignment align) { align_vert_ = align; }
  TCellBevelStyle BevelStyle() const { return bevel_; }
  void SetBevelStyle(TCellBevelStyle bevel) { bevel_ = bevel; }
  bool ProportionalScrollBars() const { return proportional_; }
  void SetProportionalScrollBars(bool on);
  // Ctrl+Insert, Ctrl+Delete and with Shift the same for columns.
  bool ExtendedKeys() const { return extended_keys_; }
  void SetExtendedKeys(bool on) { extended_keys_ = on; }
  // Every change of the row or column count re-sorts by the sort column.
  bool UpdateOnSizeChange() const { return update_on_size_change_; }
  void SetUpdateOnSizeChange(bool on) { update_on_size_change_ = on; }
  // Comma text of further column numbers to sort by.
  const std::string& SecondaryIndex() const { return secondary_index_; }
  void SetSecondaryIndex(const std::string& index) { secondary_index_ = index; }

  // Sorts the data rows by `col` (last) and the columns of SecondaryIndex (before it, from the
  // last to the first); sets SortCol. At most one data row: nothing happens. An entry of
  // SecondaryIndex that is no integer throws std::invalid_argument, a negative one
  // std::out_of_range (the passes made stay made); one past the last column changes nothing.
  void SortByColumn(int col);
  // The style that reads every data cell of the column: numeric, else date-time, else time,
  // else normal.
  TSortStyle DetectSortStyle(int col) const;
  // The title row and one empty data row; the filter is off and nothing waits past the rows.
  void ClearRows();
  // The hourglass, the parent's drawing locked and UpdateOnSizeChange off (saved in one slot,
  // which a nested bracket overwrites), and back.
  void BeginGridUpdate();
  void EndGridUpdate();
  // Makes the cell current (unless OnSelectCell refuses it) and scrolls it into view, the
  // row one below the top when the table is long enough.
  void MoveToCell(int col, int row);
  // An empty row at `row` (1 to RowCount), which becomes current; OnRowInsert.
  void InsertRowAt(int row);
  // Empties the data row and deletes it, or keeps it empty when it is the only one;
  // OnRowDelete.
  void DeleteRowAt(int row);
  // An empty column at `col` (0 to ColCount), which becomes current; OnColumnInsert.
  void InsertColumnAt(int col);
  // Empties the column and deletes it (one column always stays); OnColumnDelete.
  void DeleteColumnAt(int col);
  // The row (column) at `from` goes to `to`; those between shift towards `from`.
  void MoveRowTo(int from, int to);
  void MoveColumnTo(int from, int to);
  void SwapRows(int a, int b);
  void SwapColumns(int a, int b);

  // SearchGridFrom(1).
  bool SearchGrid();
  // Finds SearchText from row `start` on: moves to the first hit, or, filtered, gathers every
  // hit at the top. A cell matches when the text's first occurrence in it starts at an odd
  // byte position (a character's start in double-byte text); an empty text matches nothing.
  bool SearchGridFrom(int start);

  // Writes the table to `file_name` (sorted by column 0, filter off), in a temporary file in
  // the same folder renamed over the old one; throws std::runtime_error naming the file when
  // that fails, and the old file stays whole.
  void SaveTableFile(const std::string& file_name, bool with_layout);
  // Replaces the table by the file's; false when the file cannot be read or is not a table
  // (the grid then keeps its title row and at least one empty data row).
  bool LoadTableFile(const std::string& file_name, bool with_layout);

  // The format of one cell (OnGetCellFormat included) and its draw state.
  TFormatOptions GetCellFormat(int col, int row);
  unsigned GetCellDrawState(int col, int row) const;
  // The width of the column's widest text, plus room for the glyph in the sort column.
  void AutoSizeColumn(int col);
  void AutoSizeAllColumns();
  // The scroll bars' page sizes, proportional to what is shown.
  void UpdateScrollPages();
  bool IsRowMarked(int row) const;
  void ClearRowMarks();

  int PressLeftCol() const { return press_left_col_; }
  int PressRow() const { return press_row_; }
  int PressCol() const { return press_col_; }
  int MarkAnchorRow() const { return mark_anchor_row_; }

  void KeyDown(WORD& key, toolkit::TShiftState shift) override;
  void KeyUp(WORD& key, toolkit::TShiftState shift) override;
  void KeyPress(char& key) override;
  void MouseDown(toolkit::TMouseButton button, toolkit::TShiftState shift, int x, int y) override;
  void MouseUp(toolkit::TMouseButton button, toolkit::TShiftState shift, int x, int y) override;

  TFormatDrawCellEvent OnGetCellFormat;
  TUpdateGridEvent OnRowInsert;
  TUpdateGridEvent OnRowDelete;
  TUpdateGridEvent OnColumnInsert;
  TUpdateGridEvent OnColumnDelete;
  toolkit::TNotifyEvent OnColumnWidthsChanged;
  toolkit::TNotifyEvent OnRowHeightsChanged;
  TSizeChangedEvent OnSizeChanged;
  TSortEvent OnBeginSort;
  TSortEvent OnEndSort;

 protected:
  void DrawCell(platform::DeviceContext& context, int col, int row, RECT rect,
                unsigned state) override;
  void ColumnMoved(int from, int to) override;
  void SizeChanged(int old_col_count, int old_row_count) override;
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;

 public:
  // A new size: the scroll bars' pages follow.
  void SetBounds(int left, int top, int width, int height) override;

 private:
  friend class TSearchOptions;
  struct SortEntry;
  // Throws std::out_of_range unless 0 <= index < count.
  static void Check(const char* what, int index, int count);
  void SortPass(int col);
  // Turns the filter on or off as SetFiltered does.
  void ApplyFilter(bool on);
  // The filter's own row moves, which may reach the empty row just past the last.
  void SwapStoredRows(int a, int b);
  // The cells of the row (column) at `row` emptied.
  void ClearRow(int row);
  void ClearColumn(int col);
  // How many data rows of the default height the view holds.
  int DataRowsInView() const;
  void SetRowMark(int row, bool marked);
  void SyncRowMarks();
  void MarkRange(int from, int to);
  // The format of a cell whose canvas has `brush` and `font`.
  TFormatOptions CellFormat(int col, int row, toolkit::TColor brush, const toolkit::TFont& font);
  SIZE MeasureText(const toolkit::TFont& font, const std::string& text) const;
  void DrawSortGlyph(platform::DeviceContext& context, RECT rect);
  void WriteLines(const std::string& file_name, const std::vector<std::string>& lines);

  TSearchOptions search_;
  TSortOptions sort_;
  TPrintOptions print_;
  int press_left_col_ = 0;
  int mark_anchor_row_ = 1;
  int press_row_ = -1;
  int press_col_ = -1;
  bool multi_select_ = false;
  std::vector<bool> row_marks_;
  bool update_on_size_change_ = false;
  std::string secondary_index_;
  TAlignment align_horz_ = TAlignment::taLeftJustify;
  TVertAlignment align_vert_ = TVertAlignment::taTopJustify;
  TCellBevelStyle bevel_ = TCellBevelStyle::cbNone;
  bool proportional_ = true;
  bool extended_keys_ = false;
  bool saved_update_on_size_change_ = false;
  bool inserting_ = false;  // an inserted row keeps its place: no re-sort by the growth
};

}  // namespace ui
