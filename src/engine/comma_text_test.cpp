#include "engine/comma_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(CommaTextTest, SplitsFieldsAsTheEditorWritesThem) {
  struct Case {
    std::string line;
    std::vector<AnsiString> fields;
  } cases[] = {
      {"abc", {"abc"}},
      {"x,", {"x"}},
      {"a b", {"a", "b"}},
      {"a b c", {"a", "b", "c"}},
      {",a", {"", "a"}},
      {"a,,b", {"a", "", "b"}},
      {"  a ,\t b  ", {"a", "b"}},
      {"\"a,b\",c", {"a,b", "c"}},
      {"\"say \"\"hi\"\"\",v", {"say \"hi\"", "v"}},
      {"\"\",x", {"", "x"}},
      {"\"ab\"cd,e", {"ab", "cd", "e"}},
      // A quote never closed runs to the end of the line.
      {"\"open, still", {"open, still"}},
      {"", {}},
      {" \t ", {}},
      {std::string("a\0,b", 4), {"a"}},
      {"\xA4\x40,\xB1\x4E", {"\xA4\x40", "\xB1\x4E"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCsvFields(c.line), c.fields) << c.line;
    EXPECT_EQ(FirstCsvField(c.line), c.fields.empty() ? "" : c.fields[0]) << c.line;
  }
}

TEST(CommaTextTest, PairsQuoteOnlyWhatNeedsItAndSplitBack) {
  struct Case {
    std::string key, value, line;
  } cases[] = {
      {"a b", "c", "\"a b\",c"},
      {"a\"b", "c", "\"a\"\"b\",c"},
      {"k", "", "k,"},
      {"k,1", "v\tv", "\"k,1\",\"v\tv\""},
      {"\xA4\x40", "\xB1\x4E", "\xA4\x40,\xB1\x4E"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeCsvPair(c.key, c.value), c.line);
    std::vector<AnsiString> back{c.key};
    if (!c.value.empty()) back.push_back(c.value);
    EXPECT_EQ(SplitCsvFields(c.line), back) << c.line;
  }
}

TEST(CommaTextTest, RowsJoinAndSplitBackToTheirCells) {
  struct Case {
    std::vector<AnsiString> cells;
    std::string line;
    std::vector<AnsiString> back;  // what reading the line gives
  } cases[] = {
      {{"Search", "Replace with"}, "Search,\"Replace with\"", {"Search", "Replace with"}},
      // One empty cell still reads as one field; empty cells at the end give none.
      {{""}, "\"\"", {""}},
      {{"a", ""}, "a,", {"a"}},
      {{"", ""}, ",", {""}},
      {{"", "b"}, ",b", {"", "b"}},
      {{"x\"y", "p,q", " lead"}, "\"x\"\"y\",\"p,q\",\" lead\"", {"x\"y", "p,q", " lead"}},
      // A line end inside a cell is quoted; the file's line split comes before the fields.
      {{"a\r\nb"}, "\"a\r\nb\"", {"a\r\nb"}},
      {{std::string("n\0l", 3)}, std::string("\"n\0l\"", 5), {"n"}},
      {{}, "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinCsvFields(c.cells), c.line);
    EXPECT_EQ(SplitCsvFields(c.line), c.back) << c.line;
  }
}

}  // namespace
}  // namespace engine
