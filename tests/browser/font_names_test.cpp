/*
 * Tests the wide-text edits behind switching Chinese font names between Simplified and
 * Traditional. ReplaceAt and MoveWideChars are checked on plain letters, SwapFontNames and
 * SwapFontNamesAll on real font names. The functions edit the caller's text in place, so the table
 * tests hand them a copy of the row's input; the swaps also return whether a name was replaced.
 */
#include "browser/font_names.h"

#include <gtest/gtest.h>

#include "engine/code_page_text.h"

namespace browser {
namespace {

using engine::WideString;

// The swap pairs 宋体 with 細明體 and 楷体_GB2312 with 標楷體. The _GB2312 suffix is part of the name, so it
// has to appear or vanish along with the Han characters.
const WideString kSongSimplified = u"\u5B8B\u4F53";         // 宋体
const WideString kMingTraditional = u"\u7D30\u660E\u9AD4";  // 細明體
const WideString kKaiSimplified = u"\u6977\u4F53_GB2312";   // 楷体_GB2312
const WideString kKaiTraditional = u"\u6A19\u6977\u9AD4";   // 標楷體

// The index counts from 1: in "abcdef", index 2 with count 1 takes out the b. One past the last
// character still appends, so index 4 in "abc" gives "abcXY", while index 5 changes nothing.
TEST(ReplaceAtTest, LengthensShortensAndCutsAtTheEnd) {
  struct Case {
    WideString text, new_text;
    std::size_t index, count;
    WideString out;
  } cases[] = {
      {u"abcdef", u"XYZ", 2, 1, u"aXYZcdef"},
      {u"abcdef", u"X", 2, 3, u"aXef"},
      {u"abcdef", u"XY", 5, 2, u"abcdXY"},
      {u"abcdef", u"XY", 5, 9, u"abcdXY"},  // the range is cut at the end
      {u"abc", u"XY", 4, 0, u"abcXY"},
      {u"abc", u"XY", 5, 1, u"abc"},  // past the end: nothing
      {u"", u"", 1, 1, u""},
  };
  for (const Case& c : cases) {
    WideString text = c.text;
    ReplaceAt(text, c.new_text, c.index, c.count);
    EXPECT_EQ(text, c.out);
  }
}

// The destination comes first, and the two ranges share three characters. Copying front to back in
// the first case would reread cells already written and give "abababa"; copying back to front in
// the second would give "gfgfgfg".
TEST(MoveWideCharsTest, OverlappingRangesBothWays) {
  WideString up = u"abcdefg";
  MoveWideChars(up.data() + 2, up.data(), 5);
  EXPECT_EQ(up, u"ababcde");
  WideString down = u"abcdefg";
  MoveWideChars(down.data(), down.data() + 2, 5);
  EXPECT_EQ(down, u"cdefgfg");
}

TEST(SwapFontNamesTest, FirstOccurrenceOfEachName) {
  struct Case {
    WideString in;
    engine::TConvDirection direction;
    bool swapped;
    WideString out;
  } cases[] = {
      {kSongSimplified + u",SimSun", engine::cdToTraditional, true, kMingTraditional + u",mingliu"},
      // The Latin name in any case, and always written in lower case.
      {u"SimSun", engine::cdToTraditional, true, u"mingliu"},
      {u"SIMSUN, serif", engine::cdToTraditional, true, u"mingliu, serif"},
      // Substrings, not whole names.
      {u"PMingLiU", engine::cdToSimplified, true, u"Psimsun"},
      {kSongSimplified + u"," + kSongSimplified, engine::cdToTraditional, true,
       kMingTraditional + u"," + kSongSimplified},
      {u"mingliu", engine::cdToSimplified, true, u"simsun"},
      {kMingTraditional, engine::cdToSimplified, true, kSongSimplified},
      {kKaiTraditional, engine::cdToSimplified, true, kKaiSimplified},
      {kKaiSimplified, engine::cdToTraditional, true, kKaiTraditional},
      // The other direction's names stay.
      {u"simsun", engine::cdToSimplified, false, u"simsun"},
      {u"Arial", engine::cdToTraditional, false, u"Arial"},
      {u"\u9ED1\u4F53", engine::cdToTraditional, false, u"\u9ED1\u4F53"},
  };
  for (const Case& c : cases) {
    WideString name = c.in;
    EXPECT_EQ(SwapFontNames(name, c.direction, engine::teGBK, false), c.swapped);
    if (c.swapped) {
      EXPECT_EQ(name, c.out);
    }
  }
}

TEST(SwapFontNamesTest, MislabelledNameIsRepairedFirst) {
  // 宋体 as GBK bytes that the browser read as Big5.
  WideString name =
      engine::CodePageToWide(engine::WideToCodePage(kSongSimplified, 936), 950) + u",Arial";
  // teBig5 names the decoding the browser used, and true asks for the repair: back to bytes
  // through 950, then read as 936. That restores 宋体, which the swap can match; the ASCII tail
  // passes unchanged.
  EXPECT_TRUE(SwapFontNames(name, engine::cdToTraditional, engine::teBig5, true));
  EXPECT_EQ(name, kMingTraditional + u",Arial");
}

// Latin names match here only in lower case, unlike in SwapFontNames, so "SimSun" in a style rule
// is left alone while "simsun" becomes "mingliu" in both places.
TEST(SwapFontNamesAllTest, EveryOccurrenceAndOnlyLowerCaseLatin) {
  struct Case {
    WideString in;
    engine::TConvDirection direction;
    bool swapped;
    WideString out;
  } cases[] = {
      {u"p{font-family:" + kSongSimplified + u"} b{font:" + kSongSimplified + u"}",
       engine::cdToTraditional, true,
       u"p{font-family:" + kMingTraditional + u"} b{font:" + kMingTraditional + u"}"},
      {u"p { font-family: SimSun }", engine::cdToTraditional, false, u""},
      {u"p { font-family: simsun } q { font-family: simsun }", engine::cdToTraditional, true,
       u"p { font-family: mingliu } q { font-family: mingliu }"},
      {u"a{font-family:mingliu," + kKaiTraditional + u"," + kKaiTraditional + u"}",
       engine::cdToSimplified, true,
       u"a{font-family:simsun," + kKaiSimplified + u"," + kKaiSimplified + u"}"},
      {u"", engine::cdToTraditional, false, u""},
      {u"p{color:red}", engine::cdToTraditional, false, u""},
  };
  for (const Case& c : cases) {
    WideString text = c.in;
    EXPECT_EQ(SwapFontNamesAll(text, c.direction, engine::teGBK, false), c.swapped) << c.out.size();
    if (c.swapped) {
      EXPECT_EQ(text, c.out);
    }
  }
}

}  // namespace
}  // namespace browser
