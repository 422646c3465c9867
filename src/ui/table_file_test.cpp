// The table file, written and read through real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/testing/temp_folder.h"
#include "platform/win32/files.h"
#include "ui/sort_grid.h"
#include "ui/sort_grid_test_support.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using testing::Rows;
using testing::SortGridTest;

const std::string kNoLayout = "-1,-1,-1,-1,-1,-1\r\n";

class TableFileTest : public SortGridTest {
 protected:
  ~TableFileTest() override { platform::SetFileFailure({}); }
  std::string Read() const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Write(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }

  platform::testing::TempFolder folder{"kestrova-table"};
  const std::string path = folder.Path("user_gbfix.dat");
};

TEST_F(TableFileTest, RowsRoundTripThroughTheFile) {
  struct Case {
    const char* what;
    Rows rows;
    std::string file;  // after the layout line and the titles
    Rows back;
  } cases[] = {
      // An empty table: the layout line and the titles alone.
      {"empty", {{"", ""}}, "", {{"", ""}}},
      {"empty replacement", {{"k", ""}}, "k,\r\n", {{"k", ""}}},
      {"empty find", {{"", "v"}}, ",v\r\n", {{"", "v"}}},
      {"quoted", {{"a b", "x,\"y\""}}, "\"a b\",\"x,\"\"y\"\"\"\r\n", {{"a b", "x,\"y\""}}},
      // Big5 bytes as they stand.
      {"double-byte",
       {{"\xB3\x6F", "\xA4\x40"}},
       "\xB3\x6F,\xA4\x40\r\n",
       {{"\xB3\x6F", "\xA4\x40"}}},
      // A line break in a cell is quoted, but lines are split before their fields: two rows.
      {"line break", {{"a\r\nb", "c"}}, "\"a\r\nb\",c\r\n", {{"a", ""}, {"b\"", "c"}}},
  };
  for (const Case& c : cases) {
    Fill(c.rows, {"Search", "Replace with"});
    grid->SaveTableFile(path, false);
    EXPECT_EQ(Read(), kNoLayout + "Search,\"Replace with\"\r\n" + c.file) << c.what;
    Fill({{"old", "rows"}, {"of", "another"}}, {"x", "y"});
    EXPECT_TRUE(grid->LoadTableFile(path, false)) << c.what;
    EXPECT_EQ(grid->Cells(0, 0), "Search");
    EXPECT_EQ(grid->Cells(1, 0), "Replace with");
    EXPECT_EQ(Shown(), c.back) << c.what;
  }
}

TEST_F(TableFileTest, HandWrittenFilesLoadAsTheirFieldsSay) {
  // A blank separates fields; the third lands past the last column and is dropped; the last
  // line has no line end; lines end in CR, LF or both.
  Write("-1, -1,$10,0x2,-1,-1\nfind,replace\r\na b,c\rz\t\"q q\"\r\nlast,line");
  ASSERT_TRUE(grid->LoadTableFile(path, false));
  EXPECT_EQ(Shown(), (Rows{{"a", "b"}, {"last", "line"}, {"z", "q q"}}));
  grid->SaveTableFile(path, false);
  EXPECT_EQ(Read(), kNoLayout + "find,replace\r\na,b\r\nlast,line\r\nz,\"q q\"\r\n");
  // The titles give the column count.
  Write("\r\none,two,three\r\n1,2,3\r\n");
  ASSERT_TRUE(grid->LoadTableFile(path, false));
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(Shown(), (Rows{{"1", "2", "3"}}));
}

TEST_F(TableFileTest, SavingWithTheFilterOnWritesEveryRowSorted) {
  Fill({{"b", "1"}, {"a", "2"}, {"b", "3"}, {"c", "4"}});
  grid->SearchOptions().SetSearchText("c");
  grid->SearchOptions().SetFiltered(true);
  grid->SortOptions().SetSortDirection(TSortDirection::sdDescending);
  grid->SaveTableFile(path, false);
  // Ascending by the first column; the two b keep their order.
  EXPECT_EQ(Read(), kNoLayout + "find,replace\r\na,2\r\nb,1\r\nb,3\r\nc,4\r\n");
  EXPECT_FALSE(grid->SearchOptions().Filtered());
  EXPECT_EQ(grid->SortOptions().SortCol(), 0);
  ExpectBracketClosed();
}

TEST_F(TableFileTest, FilesThatAreNoTableAreRefused) {
  Fill({{"keep", "me"}});
  struct Case {
    const char* what;
    std::string bytes;
    bool touched;  // whether the grid was cleared before the load gave up
  } cases[] = {
      {"a word in the layout", "none,-1\r\nfind,replace\r\na,b\r\n", false},
      {"an empty layout value", "-1,,-1\r\nfind,replace\r\n", false},
      {"a number with a tail", "-1,2x\r\nfind,replace\r\n", false},
      {"nothing at all", "", false},
      {"no titles", "-1,-1,-1,-1,-1,-1\r\n", true},
  };
  for (const Case& c : cases) {
    Fill({{"keep", "me"}});
    Write(c.bytes);
    EXPECT_FALSE(grid->LoadTableFile(path, false)) << c.what;
    // Whatever happened, the title row and a data row stay.
    EXPECT_EQ(grid->RowCount(), 2) << c.what;
    EXPECT_EQ(grid->FixedRows(), 1) << c.what;
    const Rows expected = c.touched ? Rows{{"", ""}} : Rows{{"keep", "me"}};
    EXPECT_EQ(Shown(), expected) << c.what;
    ExpectBracketClosed();
  }
  EXPECT_FALSE(grid->LoadTableFile(path + ".missing", false));
}

TEST_F(TableFileTest, AFailedSaveKeepsTheOldFileAndSaysWhichFile) {
  Write(kNoLayout + "find,replace\r\nold,pair\r\n");
  const std::string before = Read();
  Fill({{"new", "pair"}});
  platform::SetFileFailure({{}, {path}});
  try {
    grid->SaveTableFile(path, false);
    FAIL() << "the save went through";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_EQ(Read(), before);
  ExpectBracketClosed();
  platform::SetFileFailure({});
  platform::SetFileReadOnly(path, true);
  EXPECT_THROW(grid->SaveTableFile(path, false), std::runtime_error);
  EXPECT_EQ(Read(), before);
  // No temporary file is left beside it.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()),
      1);
}

TEST_F(TableFileTest, TheLayoutSizesTheParentAndTheColumns) {
  Fill({{"abc", "x"}});
  grid->SetColWidths(0, 150);
  grid->SetColWidths(1, 90);
  form.SetBounds(30, 40, 500, 400);
  grid->SaveTableFile(path, true);
  EXPECT_EQ(Read().substr(0, Read().find('\r')), "500,400,150,90,30,40");
  Write("640,-1,77,-1,5\r\nfind,replace\r\nabc,x\r\n");  // the top is missing: left alone
  ASSERT_TRUE(grid->LoadTableFile(path, true));
  EXPECT_EQ(form.Width(), 640);
  EXPECT_EQ(form.Height(), 400);
  EXPECT_EQ(grid->ColWidths(0), 77);
  EXPECT_EQ(grid->ColWidths(1), 70 + 10);  // sized to its title "replace" and an X
  EXPECT_EQ(form.Left(), 5);
  EXPECT_EQ(form.Top(), 40);
  Write("640,-1,77\r\nfind,replace\r\nabc,x\r\n");  // fewer values than columns + 2
  EXPECT_FALSE(grid->LoadTableFile(path, true));
}

}  // namespace
}  // namespace ui
