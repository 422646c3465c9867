// The sort grid's data: sorting in every style, the row and column operations, the update
// bracket, moving the current cell and the header click.
#include "ui/sort_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/keyboard.h"
#include "platform/win32/regional_settings.h"
#include "toolkit/regional_text.h"
#include "ui/sort_grid_test_support.h"

namespace ui {
namespace {

using testing::Rows;
using testing::SortGridTest;
using Strings = std::vector<std::string>;

// The rows as they stood, sorted by column 0, and what they must become.
TEST_F(SortGridTest, EachStyleOrdersItsColumnAndTiesKeepTheirRows) {
  struct Case {
    const char* what;
    TSortStyle style;
    bool case_sensitive;
    TSortDirection direction;
    Strings column;
    Strings sorted;
  } cases[] = {
      // Text: the locale's order, lower case first where letters are otherwise equal.
      {"text",
       TSortStyle::ssNormal,
       true,
       TSortDirection::sdAscending,
       {"pear", "Apple", "apple", "10", "9"},
       {"10", "9", "apple", "Apple", "pear"}},
      {"extended is text",
       TSortStyle::ssExtended,
       true,
       TSortDirection::sdAscending,
       {"pear", "Apple", "apple", "10", "9"},
       {"10", "9", "apple", "Apple", "pear"}},
      // Without case, ABC and abc are one key: they keep the order they stood in.
      {"case ignored",
       TSortStyle::ssNormal,
       false,
       TSortDirection::sdAscending,
       {"b", "ABC", "a", "abc"},
       {"a", "ABC", "abc", "b"}},
      {"case ignored, descending",
       TSortStyle::ssNormal,
       false,
       TSortDirection::sdDescending,
       {"b", "ABC", "a", "abc"},
       {"b", "ABC", "abc", "a"}},
      // A double-byte character whose second byte is a capital equals the one with its small
      // letter once case is ignored (GBK B0 41 and B0 61).
      {"second byte folded",
       TSortStyle::ssNormal,
       false,
       TSortDirection::sdAscending,
       {"\xB0\x61", "\xB0\x41", "\xB0\x61"},
       {"\xB0\x61", "\xB0\x41", "\xB0\x61"}},
      {"numbers",
       TSortStyle::ssNumeric,
       false,
       TSortDirection::sdAscending,
       {"10", "9", "100", "-2.5", "1e1"},
       {"-2.5", "9", "10", "1e1", "100"}},
      {"numbers as text",
       TSortStyle::ssNormal,
       false,
       TSortDirection::sdAscending,
       {"10", "9", "100"},
       {"10", "100", "9"}},
      {"numbers, descending, ties kept",
       TSortStyle::ssNumeric,
       false,
       TSortDirection::sdDescending,
       {"1", "2", "1.0", "2.0"},
       {"2", "2.0", "1", "1.0"}},
      {"dates",
       TSortStyle::ssDateTime,
       false,
       TSortDirection::sdAscending,
       {"1/2/2021", "12/31/2020 23:00", "1/2/2021 0:00:01", "12:00"},
       {"12:00", "12/31/2020 23:00", "1/2/2021", "1/2/2021 0:00:01"}},
      {"times",
       TSortStyle::ssTime,
       false,
       TSortDirection::sdAscending,
       {"1:00 PM", "12:30 AM", "0:45", "13:00:00"},
       {"12:30 AM", "0:45", "1:00 PM", "13:00:00"}},
  };
  for (const Case& c : cases) {
    Rows rows;
    for (std::size_t i = 0; i < c.column.size(); ++i)
      rows.push_back({c.column[i], std::to_string(i)});
    Fill(rows);
    grid->SortOptions().SetSortStyle(c.style);
    grid->SortOptions().SetSortCaseSensitive(c.case_sensitive);
    grid->SortOptions().SetSortDirection(c.direction);
    grid->SortByColumn(0);
    EXPECT_EQ(Column(0), c.sorted) << c.what;
    // The second column went along with its row.
    for (const auto& row : Shown())
      EXPECT_EQ(row[0], c.column[static_cast<std::size_t>(std::stoi(row[1]))]) << c.what;
  }
}

// The quicksort as the grid's sort is written down, plainly recursive, over entries whose
// readings may fail: such a column orders as these steps order it, and no other way.
struct Entry {
  std::optional<long double> value;
  int row;
};

void ReferenceSort(std::vector<const Entry*>& list, int left, int right,
                   const std::function<int(const Entry*, const Entry*)>& compare) {
  int i;
  do {
    i = left;
    int j = right;
    const Entry* pivot = list[static_cast<std::size_t>((left + right) / 2)];
    do {
      while (compare(list[static_cast<std::size_t>(i)], pivot) < 0) ++i;
      while (compare(list[static_cast<std::size_t>(j)], pivot) > 0) --j;
      if (i <= j) {
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (left < j) ReferenceSort(list, left, j, compare);
    left = i;
  } while (i < right);
}

TEST_F(SortGridTest, UnreadableNumbersOrderAsTheQuicksortsStepsOrderThem) {
  std::mt19937 random(15);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 2 + static_cast<int>(random() % 40);
    const bool descending = trial % 2 == 1;
    Rows rows;
    std::vector<Entry> entries;
    for (int k = 0; k < n; ++k) {
      const int pick = static_cast<int>(random() % 12);
      const std::string text = pick < 3 ? "x" : std::to_string(pick % 7);
      rows.push_back({text, std::to_string(k)});
      entries.push_back({toolkit::TextToFloat(text), k + 1});
    }
    std::vector<const Entry*> list;
    for (const Entry& e : entries) list.push_back(&e);
    ReferenceSort(list, 0, n - 1, [descending](const Entry* a, const Entry* b) {
      int r = a->value && b->value ? (*a->value > *b->value) - (*a->value < *b->value) : 0;
      if (r != 0) return descending ? -r : r;
      return (a->row > b->row) - (a->row < b->row);
    });
    Strings expected;
    for (const Entry* e : list) expected.push_back(std::to_string(e->row - 1));
    Fill(rows);
    grid->SortOptions().SetSortStyle(TSortStyle::ssNumeric);
    grid->SortOptions().SetSortDirection(descending ? TSortDirection::sdDescending
                                                    : TSortDirection::sdAscending);
    grid->SortByColumn(0);
    ASSERT_EQ(Column(1), expected) << "trial " << trial;
  }
}

TEST_F(SortGridTest, AutomaticStyleIsDetectedOnceFromEveryDataCell) {
  struct Case {
    Strings column;
    TSortStyle detected;
  } cases[] = {
      {{"3", "-1", "20"}, TSortStyle::ssNumeric},
      // A time alone is a date and time too.
      {{"10:00", "9:30:15", "11:00 PM"}, TSortStyle::ssDateTime},
      {{"1/2/2020", "3/4/2021 10:00"}, TSortStyle::ssDateTime},
      {{"3", "", "20"}, TSortStyle::ssNormal},
      {{"3", "x"}, TSortStyle::ssNormal},
  };
  for (const Case& c : cases) {
    Rows rows;
    for (const std::string& text : c.column) rows.push_back({text});
    Fill(rows);
    EXPECT_EQ(grid->DetectSortStyle(0), c.detected) << c.column[0];
    grid->SortOptions().SetSortStyle(TSortStyle::ssAutomatic);
    grid->SortByColumn(0);
    EXPECT_EQ(grid->SortOptions().SortStyle(), c.detected) << c.column[0];
  }
  // Detected for good: a later sort of another column keeps it.
  Fill({{"1", "b"}, {"2", "a"}});
  grid->SortOptions().SetSortStyle(TSortStyle::ssAutomatic);
  grid->SortByColumn(0);
  grid->SortByColumn(1);
  EXPECT_EQ(grid->SortOptions().SortStyle(), TSortStyle::ssNumeric);
}

TEST_F(SortGridTest, NumbersAndDatesFollowTheRegionalSettings) {
  platform::RegionalSettings german;
  german.decimal_separator = ',';
  german.thousand_separator = '.';
  german.short_date_format = "dd.MM.yyyy";
  german.date_separator = '.';
  const platform::RegionalSettings before = platform::SetRegionalSettings(german);
  Fill({{"2,5"}, {"10"}, {"2,25"}});
  grid->SortOptions().SetSortStyle(TSortStyle::ssNumeric);
  grid->SortByColumn(0);
  EXPECT_EQ(Column(0), (Strings{"2,25", "2,5", "10"}));
  Fill({{"02.01.2021"}, {"31.12.2020"}});
  grid->SortOptions().SetSortStyle(TSortStyle::ssDateTime);
  grid->SortByColumn(0);
  EXPECT_EQ(Column(0), (Strings{"31.12.2020", "02.01.2021"}));
  EXPECT_FALSE(toolkit::TextToFloat("2.5"));
  platform::SetRegionalSettings(before);
}

TEST_F(SortGridTest, SecondaryColumnsOrderWhatTheSortColumnLeavesEqual) {
  grid->SetColCount(3);
  Fill({{"b", "2", "x"}, {"a", "2", "y"}, {"b", "1", "z"}, {"a", "1", "w"}});
  std::vector<int> passes;
  int begun = 0;
  grid->OnBeginSort = [&](toolkit::TObject*, int col) { begun = col + 100; };
  grid->OnEndSort = [&](toolkit::TObject*, int col) { passes.push_back(col); };
  // Column 1 is both the sort column and a secondary one: it counts once, last.
  grid->SetSecondaryIndex("1, 0");
  grid->SortByColumn(1);
  EXPECT_EQ(begun, 101);
  EXPECT_EQ(passes, (std::vector<int>{0, 1}));
  EXPECT_EQ(Column(2), (Strings{"w", "z", "y", "x"}));
  EXPECT_EQ(grid->SortOptions().SortCol(), 1);
}

TEST_F(SortGridTest, BadSecondaryColumnsFailAfterThePassesMadeAndCloseTheBracket) {
  Fill({{"b", "1"}, {"a", "2"}});
  grid->SetUpdateOnSizeChange(true);
  // Passes run from the last entry: 1 is made, then "zz" fails.
  grid->SetSecondaryIndex("zz,1");
  EXPECT_THROW(grid->SortByColumn(0), std::invalid_argument);
  EXPECT_EQ(Column(0), (Strings{"b", "a"}));  // sorted by column 1 only
  ExpectBracketClosed();
  EXPECT_TRUE(grid->UpdateOnSizeChange());
  grid->SetSecondaryIndex("-1");
  EXPECT_THROW(grid->SortByColumn(0), std::out_of_range);
  ExpectBracketClosed();
  // A column past the last reads as empty cells: its pass changes nothing.
  grid->SetSecondaryIndex("7");
  grid->SortByColumn(0);
  EXPECT_EQ(Column(0), (Strings{"a", "b"}));
}

TEST_F(SortGridTest, OneDataRowIsNeverSorted) {
  Fill({{"z", "1"}});
  bool raised = false;
  grid->OnBeginSort = [&](toolkit::TObject*, int) { raised = true; };
  grid->SortByColumn(1);
  EXPECT_FALSE(raised);
  EXPECT_EQ(grid->SortOptions().SortCol(), 0);
}

TEST_F(SortGridTest, RowsInsertedAndDeletedKeepEveryOtherRow) {
  Fill({{"a", "1"}});
  std::vector<std::string> events;
  grid->OnRowInsert = [&](toolkit::TObject*, int row) {
    events.push_back("insert " + std::to_string(row));
  };
  grid->OnRowDelete = [&](toolkit::TObject*, int row) {
    events.push_back("delete " + std::to_string(row));
  };
  grid->InsertRowAt(1);
  EXPECT_EQ(Shown(), (Rows{{"", ""}, {"a", "1"}}));
  EXPECT_EQ(grid->Row(), 1);
  grid->SetCells(0, 1, "b");
  grid->InsertRowAt(3);  // after the last
  EXPECT_EQ(Shown(), (Rows{{"b", ""}, {"a", "1"}, {"", ""}}));
  grid->DeleteRowAt(2);
  EXPECT_EQ(Shown(), (Rows{{"b", ""}, {"", ""}}));
  grid->DeleteRowAt(2);
  grid->DeleteRowAt(1);  // the only data row: emptied, kept
  EXPECT_EQ(Shown(), (Rows{{"", ""}}));
  EXPECT_EQ(events, (Strings{"insert 1", "insert 3", "delete 2", "delete 2", "delete 1"}));
  // A row past the last never comes back with old cells.
  grid->SetRowCount(4);
  EXPECT_EQ(Shown(), (Rows{{"", ""}, {"", ""}, {"", ""}}));
}

TEST_F(SortGridTest, AnInsertedRowStaysWhereItWasAskedForWhileSizeChangesSort) {
  Fill({{"b", "1"}, {"a", "2"}, {"c", "3"}});
  grid->SetUpdateOnSizeChange(true);
  grid->InsertRowAt(2);
  EXPECT_EQ(Shown(), (Rows{{"b", "1"}, {"", ""}, {"a", "2"}, {"c", "3"}}));
  // Deleting re-sorts by the sort column.
  grid->DeleteRowAt(2);
  EXPECT_EQ(Column(0), (Strings{"a", "b", "c"}));
}

TEST_F(SortGridTest, MovesAndSwapsOfRowsAndColumns) {
  grid->SetColCount(3);
  Fill({{"1", "a", "x"}, {"2", "b", "y"}, {"3", "c", "z"}, {"4", "d", "w"}});
  grid->MoveRowTo(4, 1);
  EXPECT_EQ(Column(0), (Strings{"4", "1", "2", "3"}));
  grid->SwapRows(1, 3);
  EXPECT_EQ(Column(0), (Strings{"2", "1", "4", "3"}));
  grid->SwapRows(4, 2);
  EXPECT_EQ(Column(0), (Strings{"2", "3", "4", "1"}));
  grid->SwapRows(2, 2);
  EXPECT_EQ(Column(0), (Strings{"2", "3", "4", "1"}));
  // Columns apart from the sort column (0) move without a re-sort.
  grid->SwapColumns(1, 2);
  EXPECT_EQ(Column(1), (Strings{"y", "z", "w", "x"}));
  EXPECT_EQ(Column(2), (Strings{"b", "c", "d", "a"}));
  EXPECT_EQ(Column(0), (Strings{"2", "3", "4", "1"}));
}

// Every operation refuses an index outside the grid, and changes nothing.
TEST_F(SortGridTest, BadIndicesThrowAndTouchNothing) {
  Fill({{"a", "1"}, {"b", "2"}});
  const Rows before = Shown();
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"sort", [&] { grid->SortByColumn(2); }},
      {"sort -1", [&] { grid->SortByColumn(-1); }},
      {"detect", [&] { grid->DetectSortStyle(5); }},
      {"move to cell", [&] { grid->MoveToCell(2, 1); }},
      {"move to row", [&] { grid->MoveToCell(0, 3); }},
      {"insert row 0", [&] { grid->InsertRowAt(0); }},
      {"insert row past", [&] { grid->InsertRowAt(4); }},
      {"delete title", [&] { grid->DeleteRowAt(0); }},
      {"delete past", [&] { grid->DeleteRowAt(3); }},
      {"insert column", [&] { grid->InsertColumnAt(3); }},
      {"delete column", [&] { grid->DeleteColumnAt(2); }},
      {"move row", [&] { grid->MoveRowTo(1, 3); }},
      {"move row -1", [&] { grid->MoveRowTo(-1, 1); }},
      {"move column", [&] { grid->MoveColumnTo(0, 2); }},
      {"swap rows", [&] { grid->SwapRows(3, 1); }},
      {"swap columns", [&] { grid->SwapColumns(-1, 0); }},
      {"search from", [&] { grid->SearchGridFrom(4); }},
      {"auto size", [&] { grid->AutoSizeColumn(2); }},
  };
  for (const auto& [what, call] : calls) {
    EXPECT_THROW(call(), std::out_of_range) << what;
    EXPECT_EQ(Shown(), before) << what;
    EXPECT_EQ(grid->ColCount(), 2) << what;
  }
  ExpectBracketClosed();
}

TEST_F(SortGridTest, TheSortColumnFollowsItsColumnThroughMovesInsertsAndDeletes) {
  grid->SetColCount(3);
  Fill({{"b", "1", "q"}, {"a", "2", "p"}});
  grid->SortByColumn(0);
  EXPECT_EQ(Column(0), (Strings{"a", "b"}));
  grid->MoveColumnTo(0, 1);
  EXPECT_EQ(grid->SortOptions().SortCol(), 1);
  EXPECT_EQ(Column(1), (Strings{"a", "b"}));  // re-sorted by it: the order stands
  grid->InsertColumnAt(0);
  EXPECT_EQ(grid->SortOptions().SortCol(), 2);
  EXPECT_EQ(Column(0), (Strings{"", ""}));
  EXPECT_EQ(grid->Col(), 0);
  grid->DeleteColumnAt(2);  // the sort column itself: it went to the end and was cut off
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->SortOptions().SortCol(), 2);
  grid->SetColCount(1);
  grid->DeleteColumnAt(0);  // one column always stays
  EXPECT_EQ(grid->ColCount(), 1);
  EXPECT_EQ(grid->SortOptions().SortCol(), 0);
}

TEST_F(SortGridTest, ClearRowsLeavesTheTitleAndOneEmptyRow) {
  Fill({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  grid->ClearRows();
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cells(0, 0), "find");
  EXPECT_EQ(Shown(), (Rows{{"", ""}}));
  grid->SetRowCount(4);
  EXPECT_EQ(Shown(), (Rows{{"", ""}, {"", ""}, {"", ""}}));
}

TEST_F(SortGridTest, TheUpdateBracketHasOneSaveSlot) {
  grid->SetUpdateOnSizeChange(true);
  grid->BeginGridUpdate();
  EXPECT_FALSE(grid->UpdateOnSizeChange());
  EXPECT_EQ(platform::ScreenCursor(), kCursorHourGlass);
  EXPECT_EQ(platform::LockedWindow(), form.Handle());
  grid->BeginGridUpdate();
  grid->EndGridUpdate();
  ExpectBracketClosed();  // the inner end already lets go
  grid->EndGridUpdate();
  EXPECT_FALSE(grid->UpdateOnSizeChange());
}

TEST_F(SortGridTest, MoveToCellShowsTheRowOneBelowTheTop) {
  Rows rows;
  for (int i = 0; i < 40; ++i) rows.push_back({std::to_string(i)});
  Fill(rows);
  grid->MoveToCell(-3, 20);
  EXPECT_EQ(grid->Col(), 0);
  EXPECT_EQ(grid->Row(), 20);
  EXPECT_EQ(grid->TopRow(), 19);
  grid->MoveToCell(1, 0);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->TopRow(), 1);
  // Near the end the view stops at the last rows.
  grid->MoveToCell(0, 40);
  EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount(), 41);
  // A cell that OnSelectCell refuses is not moved to.
  grid->OnSelectCell = [](toolkit::TObject*, int, int row, bool& can) { can = row != 5; };
  grid->MoveToCell(0, 5);
  EXPECT_EQ(grid->Row(), 40);
}

TEST_F(SortGridTest, TypingALetterJumpsToTheNextRowStartingWithIt) {
  Fill({{"apple"}, {"Banana"}, {"cherry"}, {"berry"}, {""}});
  grid->MoveToCell(0, 1);
  const auto type = [&](char c) {
    grid->Perform(WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    return grid->Row();
  };
  char seen = 0;
  grid->OnKeyPress = [&](toolkit::TObject*, char& key) { seen = key; };
  EXPECT_EQ(type('b'), 2);
  EXPECT_EQ(seen, 'B');  // the key goes on upper-cased
  EXPECT_EQ(type('b'), 4);
  EXPECT_EQ(type('B'), 2);  // round to the top
  EXPECT_EQ(type('z'), 2);  // nothing starts with it
  EXPECT_EQ(type('c'), 3);
  EXPECT_EQ(type('c'), 3);  // only the current row starts with it
}

TEST_F(SortGridTest, AClickOnATitleSortsByItsColumn) {
  Fill({{"b", "1"}, {"c", "3"}, {"a", "2"}});
  const auto title = [&](int col) {
    const RECT r = grid->CellRect(col, 0);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  const auto click = [&](int press_col, int release_col, toolkit::TMouseButton button) {
    const POINT down = title(press_col);
    const POINT up = title(release_col);
    grid->MouseDown(button, 0, down.x, down.y);
    grid->MouseUp(button, 0, up.x, up.y);
  };
  using toolkit::TMouseButton;
  click(1, 1, TMouseButton::mbLeft);
  EXPECT_EQ(Column(1), (Strings{"1", "2", "3"}));
  click(1, 1, TMouseButton::mbLeft);  // again: the other way
  EXPECT_EQ(Column(1), (Strings{"3", "2", "1"}));
  click(0, 0, TMouseButton::mbRight);  // the right button: descending in any case
  EXPECT_EQ(Column(0), (Strings{"c", "b", "a"}));
  click(0, 1, TMouseButton::mbLeft);  // let go over another title: nothing
  EXPECT_EQ(grid->SortOptions().SortCol(), 0);
  EXPECT_EQ(Column(0), (Strings{"c", "b", "a"}));
  // Sizing a column by its title's edge does not sort.
  grid->SetOptions(grid->Options() | toolkit::goColSizing);
  const RECT r = grid->CellRect(0, 0);
  grid->MouseDown(TMouseButton::mbLeft, 0, r.right, 5);
  grid->MouseMove(0, r.right + 30, 5);
  grid->MouseUp(TMouseButton::mbLeft, 0, r.right + 30, 5);
  EXPECT_EQ(grid->ColWidths(0), r.right - r.left + 30);
  EXPECT_EQ(Column(0), (Strings{"c", "b", "a"}));
  EXPECT_EQ(grid->SortOptions().SortDirection(), TSortDirection::sdDescending);
}

TEST_F(SortGridTest, ExtendedKeysInsertAndDeleteButKeepOneRowAndColumn) {
  Fill({{"a", "1"}});
  grid->SetExtendedKeys(true);
  grid->SetFocus();
  form.PressKey(VK_DELETE, toolkit::ssCtrl);
  EXPECT_EQ(Shown(), (Rows{{"a", "1"}}));
  form.PressKey(VK_INSERT, toolkit::ssCtrl);
  EXPECT_EQ(Shown(), (Rows{{"", ""}, {"a", "1"}}));
  form.PressKey(VK_DELETE, toolkit::ssCtrl);
  EXPECT_EQ(Shown(), (Rows{{"a", "1"}}));
  form.PressKey(VK_INSERT, toolkit::ssCtrl | toolkit::ssShift);
  EXPECT_EQ(Shown(), (Rows{{"", "a", "1"}}));
  form.PressKey(VK_DELETE, toolkit::ssCtrl | toolkit::ssShift);
  EXPECT_EQ(Shown(), (Rows{{"a", "1"}}));
  grid->SetColCount(1);
  form.PressKey(VK_DELETE, toolkit::ssCtrl | toolkit::ssShift);
  EXPECT_EQ(Shown(), (Rows{{"a"}}));
  // Off: the keys do nothing of the kind.
  grid->SetExtendedKeys(false);
  form.PressKey(VK_INSERT, toolkit::ssCtrl);
  EXPECT_EQ(grid->RowCount(), 2);
}

}  // namespace
}  // namespace ui
