// The sort grid's search and filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ui/sort_grid.h"
#include "ui/sort_grid_test_support.h"

namespace ui {
namespace {

using testing::Rows;
using testing::SortGridTest;
using Strings = std::vector<std::string>;

TEST_F(SortGridTest, ACellMatchesWhenTheTextFirstStartsAtAnOddByte) {
  struct Case {
    std::string cell;
    std::string needle;
    bool case_sensitive;
    bool matches;
  } cases[] = {
      {"aab", "aa", true, true},    // position 1
      {"xyaa", "aa", true, true},   // position 3
      {"xaaa", "aa", true, false},  // first at 2, although another starts at 3
      {"aa", "", true, false},      // an empty text finds nothing
      {"ABC", "abc", false, true},
      {"ABC", "abc", true, false},
      // In double-byte text the odd positions are the characters' starts: the characters
      // B0 A1 and A1 B0 hold A1 A1 across them, at position 2.
      {"\xB0\xA1\xA1\xB0", "\xA1\xA1", true, false},
      {"\xB0\xA1\xA1\xB0", "\xA1\xB0", true, true},
      {"\xB0\xA1\xA1\xB0", "\xB0\xA1", true, true},
  };
  for (const Case& c : cases) {
    Fill({{"zz", "zz"}, {c.cell, "zz"}});
    grid->SearchOptions().SetSearchText(c.needle);
    grid->SearchOptions().SetCaseSensitive(c.case_sensitive);
    grid->SearchOptions().SetSearchCol(0);
    grid->MoveToCell(1, 1);
    EXPECT_EQ(grid->SearchGrid(), c.matches)
        << ::testing::PrintToString(c.cell) << " / " << ::testing::PrintToString(c.needle);
    // Unfiltered, the first hit becomes the current cell.
    EXPECT_EQ(grid->Row(), c.matches ? 2 : 1) << c.cell;
    EXPECT_EQ(grid->Col(), c.matches ? 0 : 1) << c.cell;
  }
}

TEST_F(SortGridTest, TheSearchColumnChoosesWhereToLook) {
  Fill({{"a", "x"}, {"b", "key"}, {"key", "c"}});
  grid->SearchOptions().SetSearchText("key");
  grid->SearchOptions().SetSearchCol(1);
  EXPECT_TRUE(grid->SearchGrid());
  EXPECT_EQ(grid->Row(), 2);
  grid->SearchOptions().SetSearchCol(-5);  // any negative: every column, by rows
  grid->MoveToCell(0, 1);
  EXPECT_TRUE(grid->SearchGrid());
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_TRUE(grid->SearchGridFrom(3));
  EXPECT_EQ(grid->Col(), 0);
  grid->SearchOptions().SetSearchCol(2);  // past the last column
  EXPECT_FALSE(grid->SearchGrid());
}

TEST_F(SortGridTest, TheFilterShowsTheMatchesSortedAndBringsEveryRowBack) {
  Fill({{"x-d", "1"}, {"a", "2"}, {"x-c", "3"}, {"x-b", "4"}, {"e", "5"}});
  grid->SearchOptions().SetSearchText("x-");
  grid->SearchOptions().SetSearchCol(-1);
  grid->SearchOptions().SetFiltered(true);
  EXPECT_EQ(Shown(), (Rows{{"x-b", "4"}, {"x-c", "3"}, {"x-d", "1"}}));
  EXPECT_EQ(grid->SearchOptions().HiddenRowCount(), 2);
  EXPECT_EQ(grid->Row(), 1);
  // Sorting meanwhile orders only the rows shown.
  grid->SortOptions().SetSortDirection(TSortDirection::sdDescending);
  grid->SortByColumn(1);
  EXPECT_EQ(Column(1), (Strings{"4", "3", "1"}));
  grid->SortOptions().SetSortDirection(TSortDirection::sdAscending);
  grid->SearchOptions().SetFiltered(false);
  EXPECT_EQ(Column(1), (Strings{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(grid->SearchOptions().HiddenRowCount(), 0);
  ExpectBracketClosed();
}

TEST_F(SortGridTest, TheFilterWithoutAMatchShowsOneEmptyRowUntilItIsOff) {
  Fill({{"b", "1"}, {"c", "2"}, {"a", "3"}});
  int deleted = -1;
  grid->OnRowDelete = [&](toolkit::TObject*, int row) { deleted = row; };
  grid->SearchOptions().SetSearchText("zz");
  grid->SearchOptions().SetFiltered(true);
  EXPECT_TRUE(grid->SearchOptions().Filtered());
  EXPECT_EQ(Shown(), (Rows{{"", ""}}));
  EXPECT_EQ(grid->SearchOptions().HiddenRowCount(), -3);
  grid->SearchOptions().SetFiltered(false);
  EXPECT_EQ(Shown(), (Rows{{"a", "3"}, {"b", "1"}, {"c", "2"}}));
  EXPECT_EQ(deleted, 1);  // the empty row that stood for the matches
}

TEST_F(SortGridTest, TheFilterSetTwiceOrMatchingEveryRow) {
  Fill({{"bx", "1"}, {"ax", "2"}});
  grid->SearchOptions().SetSearchCol(0);
  grid->SearchOptions().SetSearchText("b");
  grid->SearchOptions().SetFiltered(true);
  EXPECT_EQ(Shown(), (Rows{{"bx", "1"}}));
  // On again while on: the hidden rows come back first, then the new text filters them all.
  grid->SearchOptions().SetSearchText("a");
  grid->SearchOptions().SetFiltered(true);
  EXPECT_EQ(Shown(), (Rows{{"ax", "2"}}));
  EXPECT_EQ(grid->SearchOptions().HiddenRowCount(), 1);
  grid->SearchOptions().SetFiltered(false);
  // Every row matches: nothing is hidden and the rows are re-sorted.
  Fill({{"b", "x1"}, {"a", "x2"}});
  grid->SearchOptions().SetSearchCol(1);
  grid->SearchOptions().SetSearchText("x");
  grid->SearchOptions().SetFiltered(true);
  EXPECT_EQ(Shown(), (Rows{{"a", "x2"}, {"b", "x1"}}));
  EXPECT_EQ(grid->SearchOptions().HiddenRowCount(), 0);
  // Off while off only re-sorts.
  grid->SearchOptions().SetFiltered(false);
  grid->SetCells(0, 1, "zz");
  grid->SearchOptions().SetFiltered(false);
  EXPECT_EQ(Column(0), (Strings{"b", "zz"}));
}

// Through the update bracket's single save slot, size changes go on sorting after a filter of
// two or more matches, until the filter goes off again.
TEST_F(SortGridTest, SizeChangesSortWhileTheFilterShowsSeveralMatches) {
  Fill({{"1b", ""}, {"x", ""}, {"1a", ""}});
  grid->SearchOptions().SetSearchCol(0);
  grid->SearchOptions().SetSearchText("x");
  grid->SearchOptions().SetFiltered(true);
  EXPECT_FALSE(grid->UpdateOnSizeChange());
  grid->SearchOptions().SetFiltered(false);
  grid->SearchOptions().SetSearchText("1");
  grid->SearchOptions().SetFiltered(true);
  EXPECT_EQ(Column(0), (Strings{"1a", "1b"}));
  EXPECT_TRUE(grid->UpdateOnSizeChange());
  grid->SearchOptions().SetFiltered(false);
  EXPECT_FALSE(grid->UpdateOnSizeChange());
}

// Rows changed while the filter is on: no row of the table is ever lost or doubled, and
// none of another table comes back. Checked against a plain list over many random steps.
TEST_F(SortGridTest, RowsChangedUnderTheFilterAreNeverLost) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<std::string> table;
    Rows rows;
    for (int i = 0; i < 1 + static_cast<int>(random() % 8); ++i) {
      const std::string text = std::string(1, static_cast<char>('a' + random() % 4)) + "#" +
                               std::to_string(trial) + "." + std::to_string(i);
      table.push_back(text);
      rows.push_back({text});
    }
    Fill(rows);
    for (int step = 0; step < 30; ++step) {
      switch (random() % 6) {
        case 0:
        case 1:
          grid->SearchOptions().SetSearchText(
              std::string(1, static_cast<char>('a' + random() % 5)));
          grid->SearchOptions().SetFiltered(true);
          break;
        case 2:
          grid->SearchOptions().SetFiltered(false);
          break;
        case 3: {
          const int row = 1 + static_cast<int>(random() % static_cast<unsigned>(grid->RowCount()));
          grid->InsertRowAt(std::min(row, grid->RowCount()));
          const std::string text = "n" + std::to_string(trial) + "." + std::to_string(step);
          grid->SetCells(0, grid->Row(), text);
          table.push_back(text);
          break;
        }
        case 4: {
          const int row =
              1 + static_cast<int>(random() % static_cast<unsigned>(grid->RowCount() - 1));
          const std::string text = grid->Cells(0, row);
          const auto found = std::find(table.begin(), table.end(), text);
          if (found != table.end()) table.erase(found);
          grid->DeleteRowAt(row);
          break;
        }
        default:
          grid->SortByColumn(0);
      }
    }
    grid->SearchOptions().SetFiltered(false);
    std::vector<std::string> left;
    for (const std::string& text : Column(0))
      if (!text.empty()) left.push_back(text);
    std::sort(left.begin(), left.end());
    std::sort(table.begin(), table.end());
    ASSERT_EQ(left, table) << "trial " << trial;
  }
  // Clearing drops whatever waited past the rows.
  Fill({{"keep"}, {"other"}});
  grid->SearchOptions().SetSearchText("ke");
  grid->SearchOptions().SetFiltered(true);
  grid->ClearRows();
  grid->SearchOptions().SetFiltered(false);
  EXPECT_EQ(Shown(), (Rows{{"", ""}}));
}

}  // namespace
}  // namespace ui
