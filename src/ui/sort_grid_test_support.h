// For the sort grid's tests: a grid of two columns on a form, filled and read back row by row.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/text_metrics.h"
#include "platform/win32/window_update.h"
#include "toolkit/form.h"
#include "ui/sort_grid.h"

namespace ui::testing {

using Rows = std::vector<std::vector<std::string>>;

class SortGridTest : public ::testing::Test {
 protected:
  SortGridTest() {
    // The fixed measure: every byte 10 pixels wide in a font 20 pixels high.
    previous_measurer_ = platform::SetTextMeasurer({});
    form.SetBounds(0, 0, 500, 400);
    grid = new TSortGrid(&form);
    grid->SetName("SortGrid1");
    grid->SetParent(&form);
    grid->SetBounds(10, 10, 416, 223);
    grid->Font().Height = -20;
    grid->SetColCount(2);
    grid->SetRowCount(2);
    form.Show();
  }
  ~SortGridTest() override { platform::SetTextMeasurer(previous_measurer_); }

  // The title row, then the rows given; RowCount follows.
  void Fill(const Rows& rows, const std::vector<std::string>& titles = {"find", "replace"}) {
    grid->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (int col = 0; col < grid->ColCount(); ++col)
      grid->SetCells(col, 0, col < static_cast<int>(titles.size()) ? titles[col] : "");
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (int col = 0; col < grid->ColCount(); ++col)
        grid->SetCells(col, static_cast<int>(r) + 1,
                       col < static_cast<int>(rows[r].size()) ? rows[r][col] : "");
  }
  // The data rows as shown.
  Rows Shown() const {
    Rows rows;
    for (int row = 1; row < grid->RowCount(); ++row) {
      std::vector<std::string> cells;
      for (int col = 0; col < grid->ColCount(); ++col) cells.push_back(grid->Cells(col, row));
      rows.push_back(cells);
    }
    return rows;
  }
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> cells;
    for (int row = 1; row < grid->RowCount(); ++row) cells.push_back(grid->Cells(col, row));
    return cells;
  }
  // Nothing of an update bracket is left behind.
  void ExpectBracketClosed() const {
    EXPECT_EQ(platform::ScreenCursor(), kCursorDefault);
    EXPECT_EQ(platform::LockedWindow(), nullptr);
  }

  toolkit::TForm form{nullptr};
  TSortGrid* grid;

 private:
  platform::TextMeasurer previous_measurer_;
};

}  // namespace ui::testing
