// Drawing: each cell's format (alignment, bevel, the event that may change them), the titles cut
// to their columns, the sort glyph, row marks, column widths by their content and the scroll
// bars' pages.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/win32/text_metrics.h"
#include "toolkit/ansi_text.h"
#include "ui/sort_glyphs.h"
#include "ui/sort_grid.h"

namespace ui {
namespace {

using toolkit::TColor;

// The room a sort column keeps for its glyph.
constexpr int kGlyphRoom = 12;

}  // namespace

// Converts the text from the font's charset to UTF-8 just as DrawCell does before drawing, so a
// measured width matches what is later drawn.
SIZE TSortGrid::MeasureText(const toolkit::TFont& font, const std::string& text) const {
  return platform::TextExtent(font.ToDeviceFont(), toolkit::AnsiToUtf8(text, font.Charset));
}

// Works out the state the format event receives. Row marks play no part: a marked row drawn
// highlighted still reports gdSelected only where it lies inside the selection. Only the fixed
// rows set gdFixed.
unsigned TSortGrid::GetCellDrawState(int col, int row) const {
  unsigned state = 0;
  const toolkit::TGridRect selection = Selection();
  if (col >= selection.Left && col <= selection.Right && row >= selection.Top &&
      row <= selection.Bottom)
    state |= toolkit::gdSelected;
  if (Focused() && col == Col() && row == Row()) state |= toolkit::gdFocused;
  if (row < FixedRows()) state |= toolkit::gdFixed;
  return state;
}

// Starts from the grid's plain colour and font, so unlike the format DrawCell builds, the result
// for a selected or marked cell carries no highlight unless the event handler sets one.
TFormatOptions TSortGrid::GetCellFormat(int col, int row) {
  return CellFormat(col, row, Color(), static_cast<const TSortGrid*>(this)->Font());
}

// Fills in the grid-wide defaults first and calls the handler last, so whatever the handler
// changes wins. DrawCell and GetCellFormat both come through here and differ only in the brush and
// font they pass.
TFormatOptions TSortGrid::CellFormat(int col, int row, TColor brush, const toolkit::TFont& font) {
  TFormatOptions format;
  format.BrushColor = brush;
  format.Font = font;
  format.HorzAlign = align_horz_;
  format.VertAlign = align_vert_;
  format.Bevel = bevel_;
  switch (bevel_) {
    case TCellBevelStyle::cbRaised:
      format.BevelTopLeftColor = toolkit::clBtnHighlight;
      format.BevelBottomRightColor = toolkit::clBtnShadow;
      break;
    case TCellBevelStyle::cbLowered:
      format.BevelTopLeftColor = toolkit::clBtnShadow;
      format.BevelBottomRightColor = toolkit::clBtnHighlight;
      break;
    case TCellBevelStyle::cbNone:
      format.BevelTopLeftColor = format.BevelBottomRightColor = toolkit::clWindow;
      break;
  }
  if (const TFormatDrawCellEvent handler = OnGetCellFormat)
    handler(this, col, row, GetCellDrawState(col, row), format);
  return format;
}

void TSortGrid::DrawCell(platform::DeviceContext& context, int col, int row, RECT rect,
                         unsigned state) {
  // What the base grid gives the canvas before a cell is drawn.
  TColor brush = state & toolkit::gdFixed      ? toolkit::clBtnFace
                 : state & toolkit::gdSelected ? toolkit::clHighlight
                                               : Color();
  toolkit::TFont font = static_cast<const TSortGrid*>(this)->Font();
  // The fixed state outranks the selection, here as for the brush above, so a title cell inside
  // the selection keeps its normal look.
  if ((state & toolkit::gdSelected) && !(state & toolkit::gdFixed))
    font.Color = toolkit::clHighlightText;
  if (multi_select_) {
    // Brings the marks to one entry per row before they are read, since the row count may have
    // changed after they were set.
    SyncRowMarks();
    if (IsRowMarked(row) && col >= 0 && row >= 1) {
      // Drawing can move the current row: if that row is unmarked, the marked row being drawn
      // takes its place and becomes the anchor. Later cells then find the current row marked and
      // leave it alone.
      if (!IsRowMarked(Row())) {
        SetRow(row);
        mark_anchor_row_ = row;
      }
      brush = toolkit::clHighlight;
      font.Color = toolkit::clHighlightText;
    }
  }
  const TFormatOptions format = CellFormat(col, row, brush, font);
  // The format event has already run by now, but the base grid draws from its own arguments, so
  // the format's colours, alignment and hidden text have no effect on this path.
  if (!DefaultDrawing()) {
    TStringGrid::DrawCell(context, col, row, rect, state);
    return;
  }
  std::string text = format.TextHidden ? std::string() : Cells(col, row);
  const int sort_col = sort_.sort_col_;
  if (row == 0 && text.size() >= 2) {
    // A sort column 72 wide leaves 60 for its title, and so does any other column 61 wide.
    const int room = ColWidths(col) - (col == sort_col ? kGlyphRoom : 1);
    if (MeasureText(format.Font, text).cx > room) {
      // The first step swaps the last two bytes for dots, and each turn then drops one byte and
      // moves the dots left. At 10 pixels a byte in a room of 60, "abcdefg" becomes "abcde..",
      // still 70 wide, then "abcd..", which fits. The loop stops at three bytes even if those are
      // too wide.
      text.replace(text.size() - 2, 2, "..");
      while (MeasureText(format.Font, text).cx > room && text.size() > 3) {
        text.erase(text.size() - 1);
        text[text.size() - 2] = '.';
      }
    }
  }
  // Measured after the cut, so the alignment below works with the text really drawn.
  const SIZE size = MeasureText(format.Font, text);
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  // Text 30 wide, right-justified in a cell of 100, starts at 68. Text wider than its cell can get
  // a negative offset, which pushes its start past the cell's left edge.
  const int x = format.HorzAlign == TAlignment::taRightJustify ? w - size.cx - 2
                : format.HorzAlign == TAlignment::taCenter     ? (w - size.cx) / 2
                                                               : 2;
  const int y = format.VertAlign == TVertAlignment::taBottomJustify ? h - size.cy - 3
                : format.VertAlign == TVertAlignment::taMiddle      ? (h - size.cy) / 2
                                                                    : 2;
  context.FillRect(rect, format.BrushColor);
  if (state & toolkit::gdFixed) {
    context.Line({rect.left, rect.top}, {rect.right - 1, rect.top}, toolkit::clBtnHighlight);
    context.Line({rect.left, rect.top}, {rect.left, rect.bottom - 1}, toolkit::clBtnHighlight);
  }
  // The glyph goes into the title cell once a data cell of the sort column is drawn: the
  // title's own fill, drawn over it, would hide it otherwise.
  if (col == sort_col && row > 0) DrawSortGlyph(context, rect);
  platform::Font device_font = format.Font.ToDeviceFont();
  // Grey replaces the font colour last, so a disabled grid overrides both the highlight and a
  // colour chosen by the format event.
  if (!Enabled()) device_font.color = toolkit::clGrayText;
  context.Text({rect.left + x, rect.top + y}, toolkit::AnsiToUtf8(text, format.Font.Charset),
               device_font);
  // The right and bottom lines go first, so the top and left colour wins at the corners where they
  // meet.
  if (col >= 0 && row >= 1 && format.Bevel != TCellBevelStyle::cbNone) {
    const unsigned options = Options();
    const TColor top_left = format.BevelTopLeftColor;
    const TColor bottom_right = format.BevelBottomRightColor;
    if (options & toolkit::goFixedVertLine)
      context.Line({rect.right - 1, rect.top}, {rect.right - 1, rect.bottom}, bottom_right);
    if (options & toolkit::goFixedHorzLine)
      context.Line({rect.left, rect.bottom - 1}, {rect.right, rect.bottom - 1}, bottom_right);
    if (options & toolkit::goFixedVertLine)
      context.Line({rect.left, rect.top}, {rect.left, rect.bottom}, top_left);
    if (options & toolkit::goFixedHorzLine)
      context.Line({rect.left, rect.top}, {rect.right, rect.top}, top_left);
  }
  // Runs last, so the handler paints over the finished cell. It gets the caller's state, which
  // does not tell it about a row mark.
  if (const toolkit::TDrawCellEvent handler = OnDrawCell)
    handler(this, col, row, rect, state, context);
}

// The rectangle is that of a data cell in the sort column and serves only for its right edge,
// which the title shares. The height comes from row 0. A glyph 8 wide starts 18 pixels left of
// that edge.
void TSortGrid::DrawSortGlyph(platform::DeviceContext& context, RECT rect) {
  const toolkit::TBitmap& glyph =
      sort_.direction_ == TSortDirection::sdAscending ? SortGlyphUp() : SortGlyphDown();
  const RECT title = CellRect(sort_.sort_col_, 0);
  if (title.right <= title.left) return;
  // Out of the data cell's clip into the title cell's, as the whole grid's canvas would.
  const platform::Clip cell_clip = context.CurrentClip();
  const POINT origin = context.Origin();
  platform::Clip title_clip;
  title_clip.set = true;
  title_clip.rect = {origin.x + title.left, origin.y + title.top, origin.x + title.right,
                     origin.y + title.bottom};
  if (cell_clip.set) {
    // Still inside whatever clips the grid itself: the cell's clip lies inside it, and so
    // does its column.
    title_clip.rect.left = std::max(title_clip.rect.left, cell_clip.rect.left);
    // Only the sides are narrowed. The data cell's clip lies below the title, so cutting top and
    // bottom to it as well would leave nothing to draw in.
    title_clip.rect.right = std::min(title_clip.rect.right, cell_clip.rect.right);
  }
  context.RestoreClip(title_clip);
  toolkit::DrawTransparentBitmap(context, rect.right - glyph.Width() - 10, RowHeights(0) / 2 - 4,
                                 glyph, toolkit::clBlue);
  // The caller goes on to draw the data cell's text and bevel, which must stay inside that cell
  // again.
  context.RestoreClip(cell_clip);
}

// Asks for the format of every cell in the column, so the format event fires once per row, the
// title included. Text the format hides still counts towards the width.
void TSortGrid::AutoSizeColumn(int col) {
  Check("column", col, ColCount());
  int title = 0;
  int widest = 0;
  toolkit::TFont font = static_cast<const TSortGrid*>(this)->Font();
  for (int row = 0; row < RowCount(); ++row) {
    font = GetCellFormat(col, row).Font;
    const int width = MeasureText(font, Cells(col, row)).cx;
    if (row == 0)
      title = width;
    else
      widest = std::max(widest, width);
  }
  int width = std::max(title, widest);
  if (col == sort_.sort_col_) width += kGlyphRoom;
  // The font here is the one of the last row. With 10-pixel bytes, a sort column with a title of
  // 100 and data of 80 gets 100 + 12 + 10 = 122. An empty column gets the width of "xx", but an
  // empty sort column already has its glyph room and gets 22.
  SetColWidths(col, width > 0 ? width + MeasureText(font, "X").cx : MeasureText(font, "xx").cx);
}

void TSortGrid::AutoSizeAllColumns() {
  for (int col = 0; col < ColCount(); ++col) AutoSizeColumn(col);
}

// Sets each page to the shown share of the scroll range, at least 1, or to 0 when the bars are not
// proportional. The vertical share counts the title row too: 7 visible rows of 100 over a range of
// 100 give 8.
void TSortGrid::UpdateScrollPages() {
  const toolkit::TScrollStyle bars = ScrollBars();
  const auto page = [this](bool vertical, double shown) {
    const toolkit::TScrollInfo info = ScrollInfo(vertical);
    if (!proportional_) return 0;
    const double range = info.Max - info.Min + 1;
    return std::max(1, static_cast<int>(std::nearbyint(shown * range)));
  };
  if (bars == toolkit::TScrollStyle::ssVertical || bars == toolkit::TScrollStyle::ssBoth)
    SetScrollPage(true, page(true, (VisibleRowCount() + 1.0) / RowCount()), false);
  if (bars == toolkit::TScrollStyle::ssHorizontal || bars == toolkit::TScrollStyle::ssBoth)
    SetScrollPage(false, page(false, static_cast<double>(VisibleColCount()) / ColCount()), true);
}

// Any row may be asked about: one that is negative or past the stored marks counts as unmarked.
bool TSortGrid::IsRowMarked(int row) const {
  return row >= 0 && row < static_cast<int>(row_marks_.size()) &&
         row_marks_[static_cast<std::size_t>(row)];
}

// Grows the marks when needed, without checking the row against the row count. SyncRowMarks later
// evens out the length.
void TSortGrid::SetRowMark(int row, bool marked) {
  if (row < 0) return;
  if (row >= static_cast<int>(row_marks_.size()))
    row_marks_.resize(static_cast<std::size_t>(row) + 1, false);
  row_marks_[static_cast<std::size_t>(row)] = marked;
}

void TSortGrid::ClearRowMarks() {
  std::fill(row_marks_.begin(), row_marks_.end(), false);
}

// Growing keeps the marks and adds unmarked rows, but shrinking drops every mark: going from 5
// rows to 4 leaves none, even for rows that still exist.
void TSortGrid::SyncRowMarks() {
  const auto rows = static_cast<std::size_t>(RowCount());
  if (row_marks_.size() > rows) {
    row_marks_.assign(rows, false);
  } else if (row_marks_.size() < rows) {
    row_marks_.resize(rows, false);
  }
}

// Takes the ends in either order and includes both; -1 to 2 marks rows 0, 1 and 2. Row 0 can be
// marked, though DrawCell highlights marks only from row 1 on.
void TSortGrid::MarkRange(int from, int to) {
  if (from > to) std::swap(from, to);
  for (int row = std::max(from, 0); row <= to; ++row) SetRowMark(row, true);
}

}  // namespace ui
