/*
 * Checks the text comparison against fixed orders in three code pages, and the sort keys against
 * the comparison. Texts are written as UTF-16 and turned into bytes of the code page under test
 * before they are compared. The system code page is state of the whole process, so each test sets
 * it before its first comparison and the fixture sets 936 again afterwards.
 */
#include "platform/win32/locale_compare.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/win32/code_pages.h"

namespace platform {
namespace {

// Two bytes per UTF-16 unit are enough for the code pages used here, so one call does without
// asking for the size first. The string is then cut to the n bytes written: u"ab" gets a buffer of
// four bytes and ends with two.
std::string InCodePage(const std::u16string& wide, UINT code_page) {
  std::string bytes(wide.size() * 2, '\0');
  const int n = WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()),
                                    bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(n));
  return bytes;
}

class LocaleCompareTest : public ::testing::Test {
 protected:
  ~LocaleCompareTest() override { SetSystemCodePage(936); }
};

TEST_F(LocaleCompareTest, TextsOrderAsTheUsersLanguageOrdersThem) {
  struct Case {
    UINT code_page;
    std::u16string a, b;
    int order;
  } cases[] = {
      // Lower case first where letters are otherwise equal; digits before letters.
      {1252, u"apple", u"Apple", -1},
      {1252, u"Apple", u"banana", -1},
      {1252, u"10", u"9", -1},
      {1252, u"9", u"a", -1},
      {1252, u"same", u"same", 0},
      {1252, u"ab", u"abc", -1},
      // Simplified Chinese by pinyin: a (啊) before ba (吧); Traditional by strokes: 一 before 二.
      {936, u"啊", u"吧", -1},
      {936, u"吧", u"啊", 1},
      {950, u"一", u"二", -1},
      {950, u"二", u"一", 1},
  };
  for (const Case& c : cases) {
    SetSystemCodePage(c.code_page);
    const std::string a = InCodePage(c.a, c.code_page);
    const std::string b = InCodePage(c.b, c.code_page);
    EXPECT_EQ(CompareAnsiText(a, b), c.order) << a << " / " << b;
    // std::string compares bytes as unsigned with a prefix first, the order the keys are made for.
    // Its result may have any magnitude, so the next line takes the sign.
    const int keys = AnsiSortKey(a).compare(AnsiSortKey(b));
    EXPECT_EQ((keys > 0) - (keys < 0), c.order) << a << " / " << b;
  }
  // A text ends at its first NUL.
  EXPECT_EQ(CompareAnsiText(std::string("ab\0z", 4), "ab"), 0);
}

// The keys order as the comparison does, over many texts of letters and Chinese characters.
TEST_F(LocaleCompareTest, SortKeysAgreeWithTheComparison) {
  SetSystemCodePage(936);
  const std::vector<std::string> pieces = {"a",
                                           "A",
                                           "b",
                                           "1",
                                           " ",
                                           "-",
                                           InCodePage(u"中", 936),
                                           InCodePage(u"国", 936),
                                           InCodePage(u"啊", 936)};
  // The fixed seed makes the same pairs on each run, so that a failure can be repeated.
  std::mt19937 random(3);
  for (int i = 0; i < 2000; ++i) {
    std::string a, b;
    // Zero to three pieces, so empty texts can come up too.
    for (int k = static_cast<int>(random() % 4); k > 0; --k) a += pieces[random() % pieces.size()];
    for (int k = static_cast<int>(random() % 4); k > 0; --k) b += pieces[random() % pieces.size()];
    const int keys = AnsiSortKey(a).compare(AnsiSortKey(b));
    ASSERT_EQ((keys > 0) - (keys < 0), CompareAnsiText(a, b)) << a << " / " << b;
  }
}

}  // namespace
}  // namespace platform
