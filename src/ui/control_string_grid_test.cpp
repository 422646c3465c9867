#include "ui/control_string_grid.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/form.h"

namespace ui {
namespace {

class ControlStringgridTest : public ::testing::Test {
 protected:
  ControlStringgridTest() {
    grid = new TControlStringgrid(&form);
    grid->SetParent(&form);
    grid->SetColCount(2);
    grid->SetFixedCols(0);
  }
  // Rows as "col0|col1".
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int r = 0; r < grid->RowCount(); ++r)
      rows.push_back(grid->Cells(0, r) + "|" + grid->Cells(1, r));
    return rows;
  }
  void Fill(const std::vector<std::string>& ratios) {
    grid->SetRowCount(static_cast<int>(ratios.size()));
    for (int r = 0; r < grid->RowCount(); ++r) {
      grid->SetCells(0, r, ratios[static_cast<std::size_t>(r)]);
      grid->SetCells(1, r, "u" + std::to_string(r));
    }
  }

  toolkit::TForm form{nullptr};
  TControlStringgrid* grid;
};

TEST_F(ControlStringgridTest, InsertingOpensRowsThatHoldCopiesUntilFilled) {
  Fill({"Ratio", "100%"});
  toolkit::TObject marker;
  grid->SetObjects(1, 0, &marker);
  grid->InsertRows(1, 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ratio|u0", "Ratio|u0", "100%|u1"}));
  EXPECT_EQ(grid->Objects(1, 1), &marker);  // objects travel with the text
  // At the end: the opened rows copy the ones `count` above them.
  grid->InsertRows(3, 2);
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"Ratio|u0", "Ratio|u0", "100%|u1", "Ratio|u0", "100%|u1"}));
}

TEST_F(ControlStringgridTest, DeletingMovesTheRowsBelowUp) {
  Fill({"Ratio", "a", "b"});
  grid->DeleteRows(1, 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ratio|u0", "b|u2"}));
  Fill({"Ratio", "a", "b"});
  grid->DeleteRows(2, 1);  // the last row: empty cells copied in, then dropped
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ratio|u0", "a|u1"}));
}

TEST_F(ControlStringgridTest, BadRowsOrCountsThrowAndChangeNothing) {
  Fill({"Ratio", "a", "b"});
  const std::vector<std::string> before = Rows();
  struct Case {
    bool insert;
    int start, count;
  } cases[] = {
      {true, 0, 1},                                                 // nothing above row 0 to copy
      {true, 1, 2},                                                 // fewer rows above than opened
      {true, 4, 1},                                                 // past the end
      {true, 1, 0},  {true, 2, -1}, {false, -1, 1}, {false, 2, 2},  // past the end
      {false, 0, 3},                                                // no row left
      {false, 1, 0},
  };
  for (const Case& c : cases) {
    if (c.insert)
      EXPECT_THROW(grid->InsertRows(c.start, c.count), std::out_of_range) << c.start;
    else
      EXPECT_THROW(grid->DeleteRows(c.start, c.count), std::out_of_range) << c.start;
    EXPECT_EQ(Rows(), before) << c.start << " " << c.count;
  }
}

// A window of another kind inside the grid gets its notifications back as CN_COMMAND; the
// in-place editor's still update the cell being edited; one without a sender is dropped.
TEST_F(ControlStringgridTest, NotificationsGoBackToTheirSenders) {
  Fill({"Ratio", "a"});
  grid->SetOptions(grid->Options() | toolkit::goEditing);
  form.Show();
  std::vector<UINT> seen;
  platform::WindowParams params;
  params.class_name = "Inside";
  params.style = WS_CHILD;
  params.parent = grid->Handle();
  params.handler = [&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    seen.push_back(message);
    return 42;
  };
  HWND inside = platform::CreateWindow(params);
  const WPARAM change = toolkit::MakeWParam(0, toolkit::EN_CHANGE);
  EXPECT_EQ(SendMessageA(grid->Handle(), WM_COMMAND, change, reinterpret_cast<LPARAM>(inside)), 42);
  EXPECT_EQ(seen, (std::vector<UINT>{toolkit::CN_COMMAND}));
  EXPECT_EQ(SendMessageA(grid->Handle(), WM_COMMAND, change, 0), 0);
  EXPECT_EQ(seen.size(), 1u);

  grid->FocusCell(1, 1);
  grid->SetEditorMode(true);
  grid->InplaceEditor()->TypeText("http://typed/*");
  EXPECT_EQ(grid->Cells(1, 1), "http://typed/*");
  DestroyWindow(inside);
}

}  // namespace
}  // namespace ui
