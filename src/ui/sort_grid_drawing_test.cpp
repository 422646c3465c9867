// How the sort grid draws, read from the display list with the fixed text measure: every byte
// 10 pixels wide, text 20 pixels high.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/keyboard.h"
#include "ui/sort_grid.h"
#include "ui/sort_grid_test_support.h"

namespace ui {
namespace {

using platform::DrawOp;
using testing::Rows;
using testing::SortGridTest;
using Kind = DrawOp::Kind;

class SortGridDrawingTest : public SortGridTest {
 protected:
  std::vector<DrawOp> Paint() const {
    platform::DeviceContext dc(600, 400);
    grid->PaintTo(dc);
    return dc.Ops();
  }
  // The text drawn whose cell starts inside `rect`.
  std::optional<DrawOp> TextIn(const RECT& rect) const {
    for (const DrawOp& op : Paint())
      if (op.kind == Kind::kText && op.points[0].x >= rect.left - 40 &&
          op.points[0].x < rect.right && op.points[0].y >= rect.top && op.points[0].y < rect.bottom)
        return op;
    return std::nullopt;
  }
  // The one-pixel rows of `color` filled inside `rect`, as (x, y, width) relative to its top
  // left.
  std::vector<std::vector<int>> Pixels(const RECT& rect, COLORREF color) const {
    std::vector<std::vector<int>> runs;
    for (const DrawOp& op : Paint())
      if (op.kind == Kind::kFillRect && op.fill == color && op.rect.bottom - op.rect.top == 1 &&
          op.rect.left >= rect.left && op.rect.right <= rect.right && op.rect.top >= rect.top &&
          op.rect.bottom <= rect.bottom)
        runs.push_back({static_cast<int>(op.rect.left - rect.left),
                        static_cast<int>(op.rect.top - rect.top),
                        static_cast<int>(op.rect.right - op.rect.left)});
    return runs;
  }
};

TEST_F(SortGridDrawingTest, TitlesTooWideForTheirColumnEndInTwoFullStops) {
  struct Case {
    std::string title;
    int width;
    bool sort_column;
    std::string drawn;
  } cases[] = {
      {"abcdef", 61, false, "abcdef"},  // 60 pixels in a room of 60
      {"abcdefg", 61, false, "abcd.."},
      {"abcdefg", 72, true, "abcd.."},  // the glyph keeps 12 of 72
      {"abcdef", 72, true, "abcdef"},
      {"abcdefgh", 21, false, "a.."},  // never below three bytes
      {"ab", 11, false, ".."},
      {"a", 5, false, "a"},  // shorter than two bytes: drawn whole, clipped
  };
  for (const Case& c : cases) {
    Fill({{"1", "2"}}, {c.sort_column ? c.title : "x", c.sort_column ? "x" : c.title});
    const int col = c.sort_column ? 0 : 1;
    grid->SetColWidths(col, c.width);
    const std::optional<DrawOp> text = TextIn(grid->CellRect(col, 0));
    ASSERT_TRUE(text) << c.title;
    EXPECT_EQ(text->text, c.drawn) << c.title << " in " << c.width;
  }
}

TEST_F(SortGridDrawingTest, TextIsPlacedByTheAlignments) {
  Fill({{"abc", "abcdefghij"}});
  grid->SetColWidths(0, 100);
  grid->SetColWidths(1, 60);
  grid->SetDefaultRowHeight(40);
  struct Case {
    TAlignment horz;
    TVertAlignment vert;
    int col;
    int x;  // from the cell's left
    int y;  // from the cell's top
  } cases[] = {
      {TAlignment::taLeftJustify, TVertAlignment::taTopJustify, 0, 2, 2},
      {TAlignment::taRightJustify, TVertAlignment::taBottomJustify, 0, 100 - 30 - 2, 40 - 20 - 3},
      {TAlignment::taCenter, TVertAlignment::taMiddle, 0, 35, 10},
      // Wider than its cell: the offset goes negative, so the text is cut on both sides.
      {TAlignment::taCenter, TVertAlignment::taTopJustify, 1, -20, 2},
  };
  for (const Case& c : cases) {
    grid->SetAlignmentHorz(c.horz);
    grid->SetAlignmentVert(c.vert);
    const RECT cell = grid->CellRect(c.col, 1);
    const std::optional<DrawOp> text = TextIn(cell);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->points[0].x - cell.left, c.x) << static_cast<int>(c.horz);
    EXPECT_EQ(text->points[0].y - cell.top, c.y) << static_cast<int>(c.vert);
    EXPECT_TRUE(text->clipped);
    EXPECT_EQ(text->clip.left, cell.left);
    EXPECT_EQ(text->clip.right, cell.right);
  }
}

TEST_F(SortGridDrawingTest, BevelsFollowTheFixedLineOptionsOnDataCellsOnly) {
  Fill({{"a", "b"}});
  grid->SetBevelStyle(TCellBevelStyle::cbRaised);
  const COLORREF light = toolkit::ColorToRGB(toolkit::clBtnHighlight);
  const COLORREF dark = toolkit::ColorToRGB(toolkit::clBtnShadow);
  const auto lines_in = [&](const RECT& cell) {
    std::vector<std::pair<std::vector<LONG>, COLORREF>> lines;
    for (const DrawOp& op : Paint())
      if (op.kind == Kind::kLine && op.points[0].x >= cell.left && op.points[0].x < cell.right &&
          op.points[0].y >= cell.top && op.points[0].y < cell.bottom &&
          (op.line == light || op.line == dark))
        lines.push_back({{op.points[0].x - cell.left, op.points[0].y - cell.top,
                          op.points[1].x - cell.left, op.points[1].y - cell.top},
                         op.line});
    return lines;
  };
  grid->SetOptions(toolkit::goFixedVertLine | toolkit::goFixedHorzLine);
  const RECT cell = grid->CellRect(0, 1);
  const int w = cell.right - cell.left;
  const int h = cell.bottom - cell.top;
  using Lines = std::vector<std::pair<std::vector<LONG>, COLORREF>>;
  EXPECT_EQ(lines_in(cell), (Lines{{{w - 1, 0, w - 1, h}, dark},
                                   {{0, h - 1, w, h - 1}, dark},
                                   {{0, 0, 0, h}, light},
                                   {{0, 0, w, 0}, light}}));
  grid->SetBevelStyle(TCellBevelStyle::cbLowered);
  EXPECT_EQ(lines_in(cell)[0].second, light);
  // Title cells draw only the title row's own edge, not a bevel.
  grid->SetBevelStyle(TCellBevelStyle::cbRaised);
  for (const auto& [line, color] : lines_in(grid->CellRect(0, 0))) EXPECT_EQ(color, light);
  grid->SetOptions(0);
  EXPECT_TRUE(lines_in(cell).empty());
}

TEST_F(SortGridDrawingTest, TheSortGlyphShowsInTheSortColumnsTitle) {
  Fill({{"b", "1"}, {"a", "2"}});
  grid->SortByColumn(1);
  const RECT title = grid->CellRect(1, 0);
  const COLORREF grey = RGB(128, 128, 128);
  const COLORREF white = RGB(255, 255, 255);
  const int x = title.right - title.left - 8 - 10;
  const int y = grid->RowHeights(0) / 2 - 4;
  // Ascending: the bottom row of UP is white across, its top a grey and a white pixel.
  std::vector<std::vector<int>> whites = Pixels(title, white);
  EXPECT_NE(std::find(whites.begin(), whites.end(), std::vector<int>{x, y + 6, 8}), whites.end());
  std::vector<std::vector<int>> greys = Pixels(title, grey);
  EXPECT_NE(std::find(greys.begin(), greys.end(), std::vector<int>{x + 3, y, 1}), greys.end());
  EXPECT_TRUE(Pixels(grid->CellRect(0, 0), grey).empty());
  grid->SortOptions().SetSortDirection(TSortDirection::sdDescending);
  greys = Pixels(title, grey);
  EXPECT_NE(std::find(greys.begin(), greys.end(), std::vector<int>{x, y, 7}), greys.end());
}

TEST_F(SortGridDrawingTest, ColumnsSizeToTheirWidestText) {
  Fill({{"abc", ""}, {"abcdefgh", ""}}, {"title text", ""});
  grid->SortByColumn(0);
  grid->AutoSizeAllColumns();
  EXPECT_EQ(grid->ColWidths(0), 100 + 12 + 10);  // the title wins, the glyph's room, an X
  EXPECT_EQ(grid->ColWidths(1), 20);             // nothing at all: the width of xx
  grid->SortByColumn(1);
  grid->AutoSizeColumn(1);
  EXPECT_EQ(grid->ColWidths(1), 12 + 10);
  // The format of each cell is asked for: a wider font there counts.
  grid->OnGetCellFormat = [](toolkit::TObject*, int, int row, unsigned, TFormatOptions& f) {
    if (row == 2) f.Font.Height = -40;
  };
  grid->AutoSizeColumn(0);
  EXPECT_EQ(grid->ColWidths(0), 8 * 20 + 20);  // and the X of the last font taken
}

TEST_F(SortGridDrawingTest, TheFormatEventChangesWhatACellShows) {
  Fill({{"secret", "shown"}});
  grid->OnGetCellFormat = [](toolkit::TObject*, int col, int row, unsigned state,
                             TFormatOptions& f) {
    if (row == 1 && col == 0) f.TextHidden = true;
    if (row == 1 && col == 1) f.HorzAlign = TAlignment::taRightJustify;
    EXPECT_EQ((state & toolkit::gdFixed) != 0, row == 0);
  };
  EXPECT_EQ(TextIn(grid->CellRect(0, 1))->text, "");
  const RECT cell = grid->CellRect(1, 1);
  EXPECT_EQ(TextIn(cell)->points[0].x - cell.left, 64 - 50 - 2);
}

TEST_F(SortGridDrawingTest, ScrollPagesCoverWhatIsShown) {
  Fill({{"a"}, {"b"}});
  EXPECT_EQ(grid->ScrollInfo(true).Page, 3);  // every row shown: the whole range
  grid->SetProportionalScrollBars(false);
  EXPECT_EQ(grid->ScrollInfo(true).Page, 0);
  grid->SetProportionalScrollBars(true);
  Rows rows(99, {"x"});
  Fill(rows);
  // 7 data rows in view (+1) of 100 rows over a range of 100.
  EXPECT_EQ(grid->VisibleRowCount(), 7);
  EXPECT_EQ(grid->ScrollInfo(true).Page, 8);
  EXPECT_TRUE(grid->ScrollBarShown(true));
  EXPECT_FALSE(grid->ScrollBarShown(false));
}

TEST_F(SortGridDrawingTest, MarkedRowsAreDrawnSelected) {
  Fill({{"a"}, {"b"}, {"c"}, {"d"}});
  grid->SetMultiSelect(true);
  const auto press = [&](int row, toolkit::TShiftState shift) {
    const RECT r = grid->CellRect(0, row);
    grid->MouseDown(toolkit::TMouseButton::mbLeft, shift, r.left + 5, r.top + 5);
    grid->MouseUp(toolkit::TMouseButton::mbLeft, shift, r.left + 5, r.top + 5);
  };
  const auto marked = [&] {
    std::vector<int> rows;
    for (int row = 0; row < grid->RowCount(); ++row)
      if (grid->IsRowMarked(row)) rows.push_back(row);
    return rows;
  };
  press(2, 0);
  EXPECT_EQ(marked(), (std::vector<int>{2}));
  press(4, toolkit::ssShift);
  EXPECT_EQ(marked(), (std::vector<int>{2, 3, 4}));
  press(3, toolkit::ssCtrl);
  EXPECT_EQ(marked(), (std::vector<int>{2, 4}));
  const COLORREF highlight = toolkit::ColorToRGB(toolkit::clHighlight);
  int filled = 0;
  for (const DrawOp& op : Paint())
    if (op.kind == Kind::kFillRect && op.fill == highlight) ++filled;
  EXPECT_EQ(filled, 4);  // both columns of rows 2 and 4
  // A navigation key without Shift clears the marks and marks where it lands.
  grid->SetFocus();
  form.PressKey(VK_UP);
  grid->Perform(WM_KEYUP, VK_UP, 0);
  EXPECT_EQ(marked(), (std::vector<int>{grid->Row()}));
}

}  // namespace
}  // namespace ui
