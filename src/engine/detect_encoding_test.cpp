/*
 * Checks encoding detection from the bottom up: first the two built-in vote tables the answer
 * rests on, then the mark test and the UTF-8 walk alone, then DetectEncoding as a whole. Most
 * tests run a table of named inputs, many of them built to land just on either side of a limit in
 * the detector, such as 3,000 and 3,006 bytes or 50 and 5,121 codes. Changing one of those limits
 * therefore means recomputing the repeat counts here. The last test runs complete files through
 * the same entry point.
 */
#include "engine/detect_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/char_maps.h"
#include "engine/code_page_text.h"
#include "engine/resource_data.h"
#include "engine/test_bytes.h"

namespace engine {
namespace {

// Reads a table as two-byte codes, high byte first, the way the detector forms a code from a lead
// byte and its second byte. The casts to uint8_t matter where char is signed: 0xA1 would otherwise
// widen to a negative number and spoil the code.
std::vector<std::uint16_t> VoteCodes(std::string_view name) {
  const std::string_view data = RawResource(name);
  std::vector<std::uint16_t> codes;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    codes.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[i]) << 8 |
                                               static_cast<std::uint8_t>(data[i + 1])));
  }
  return codes;
}

AnsiString Repeat(const AnsiString& piece, std::size_t times) {
  AnsiString out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(DetectTablesTest, FormatAndSeparation) {
  const auto big5 = VoteCodes("testtbl1");
  const auto gbk = VoteCodes("testtbl2");
  // 292 bytes are 146 codes. The sets below hold 144, so two entries in each table are repeats.
  ASSERT_EQ(RawResource("testtbl1").size(), 292u);
  ASSERT_EQ(RawResource("testtbl2").size(), 292u);
  EXPECT_EQ(std::vector<std::uint16_t>(big5.begin(), big5.begin() + 5),
            (std::vector<std::uint16_t>{0xA141, 0xA147, 0xA143, 0xA149, 0xA148}));
  EXPECT_EQ(std::vector<std::uint16_t>(gbk.begin(), gbk.begin() + 5),
            (std::vector<std::uint16_t>{0xA3AC, 0xA3BA, 0xA1A3, 0xA3A1, 0xA3BF}));
  // Sets also give the sorted ranges that set_intersection requires.
  const std::set<std::uint16_t> big5_set(big5.begin(), big5.end()), gbk_set(gbk.begin(), gbk.end());
  EXPECT_EQ(big5_set.size(), 144u);
  EXPECT_EQ(gbk_set.size(), 144u);
  std::vector<std::uint16_t> shared;
  std::set_intersection(big5_set.begin(), big5_set.end(), gbk_set.begin(), gbk_set.end(),
                        std::back_inserter(shared));
  // A code in both tables would add one to each side's sum and so could not help to tell them
  // apart.
  EXPECT_TRUE(shared.empty()) << shared.size() << " codes in both tables";
}

TEST(DetectTablesTest, EntriesAreOneCharacterOrItsSimplifiedForm) {
  const auto big5 = VoteCodes("testtbl1");
  const auto gbk = VoteCodes("testtbl2");
  int same = 0;
  // Entry i of one table is compared with entry i of the other, so the order of the tables matters
  // and both need the same length.
  for (std::size_t i = 0; i < big5.size(); ++i) {
    SCOPED_TRACE(i);
    const WideString trad = CodePageToWide(CodeToBytes(big5[i]), kBig5CodePage);
    const WideString simp = CodePageToWide(CodeToBytes(gbk[i]), kGBKCodePage);
    ASSERT_EQ(trad.size(), 1u);
    ASSERT_EQ(simp.size(), 1u);
    EXPECT_NE(trad, u"?");
    EXPECT_NE(simp, u"?");
    same += trad == simp;
  }
  // Of the 146 pairs, 120 decode to the same character and 26 to different ones. Only the number
  // is checked, not which pairs differ.
  EXPECT_EQ(same, 120);
}

// With fewer than two bytes nothing is looked at, so "A" leaves the position at 0. The third byte
// is read only after EF BB, which is why a failed mark can end at 2 or at 3.
TEST(DetectBomTest, MarksAndPositions) {
  struct Case {
    AnsiString in;
    TTextEncoding encoding;
    std::size_t position;
  } cases[] = {
      {"", teUnknown, 0},
      {"A", teUnknown, 0},
      {Bytes({0xFF, 0xFE, 0x41, 0x00}), teUTF16LE, 2},
      {Bytes({0xFE, 0xFF, 0x00, 0x41}), teUTF16BE, 2},
      {Bytes({0xEF, 0xBB, 0xBF, 0x41}), teUTF8, 3},
      // Not a mark: the position is after what was looked at.
      {Bytes({0xEF, 0xBB}), teUnknown, 2},
      {Bytes({0xEF, 0xBB, 0x41}), teUnknown, 3},
      {Bytes({0xFE, 0xFE}), teUnknown, 2},
      {"AB", teUnknown, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    const TDetection d = DetectBOM(c.in);
    EXPECT_EQ(d.encoding, c.encoding);
    EXPECT_EQ(d.position, c.position);
  }
}

// The stop at 3,000 is tested only after a multi-byte sequence, never after ASCII. With 2,998
// letters the sequence ends at 3,001 and the bad byte stays unread; with 2,997 it ends at exactly
// 3,000, the walk goes on and meets it. In the sample cases, a sequence starting at 3,003 ends at
// 3,006 and just fits, while one starting at 3,004 loses its last byte.
TEST(LooksLikeUtf8Test, Walk) {
  const AnsiString zhong = Bytes({0xE4, 0xB8, 0xAD});
  const AnsiString bad = Bytes({0xFF});
  struct Case {
    const char* name;
    AnsiString in;
    bool utf8;
  } cases[] = {
      {"empty", "", false},
      {"ascii", "plain text", false},
      {"two and three bytes", Bytes({0xE4, 0xB8, 0xAD, 0x41, 0xC3, 0xA9}), true},
      {"missing continuation", Bytes({0xE4, 0xB8, 0x41}), false},
      {"lone continuation", Bytes({0x41, 0x80}), false},
      {"four-byte sequence", Bytes({0xF0, 0x9F, 0x98, 0x80}), false},
      {"good then bad", zhong + bad, false},
      // A sequence cut off by the end of the stream counts as bad.
      {"cut two-byte", zhong + Bytes({0xC3}), false},
      {"cut three-byte", zhong + Bytes({0xE4, 0xB8}), false},
      // The walk ends after the first sequence that reaches past offset 3,000.
      {"ends at 3,001", AnsiString(2998, 'a') + zhong + bad, true},
      {"ends at 3,000", AnsiString(2997, 'a') + zhong + bad, false},
      // Only 3,006 bytes are sampled: a sequence starting later than that is never seen, one
      // reaching past it is cut.
      {"past the sample", zhong + AnsiString(3003, 'a') + bad, true},
      {"fits the sample", zhong + AnsiString(3000, 'a') + zhong + bad, true},
      {"cut by the sample", zhong + AnsiString(3001, 'a') + zhong, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LooksLikeUtf8(c.in), c.utf8);
  }
}

// Two of the marked inputs go on with a comma from a vote table, A1 41 or A3 AC, to show that the
// mark wins before any vote.
TEST(DetectEncodingTest, MarkOrUtf8ComesFirst) {
  struct Case {
    AnsiString in;
    TTextEncoding encoding;
    std::size_t position;
  } cases[] = {
      {Bytes({0xFF, 0xFE, 0x41, 0x00}), teUTF16LE, 2},
      {Bytes({0xFE, 0xFF, 0xA1, 0x41}), teUTF16BE, 2},
      {Bytes({0xEF, 0xBB, 0xBF, 0xA3, 0xAC}), teUTF8, 3},
      {Bytes({0xE4, 0xB8, 0xAD, 0x41, 0xC3, 0xA9}), teUTF8, 0},
      // Neither: the bytes go to the vote, which starts again at 0.
      {Bytes({0xEF, 0xBB}), teUnknown, 0},
      {Bytes({0xE4, 0xB8, 0x41}), teUnknown, 0},
      {"plain ASCII text", teUnknown, 0},
      {"", teUnknown, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    const TDetection d = DetectEncoding(c.in);
    EXPECT_EQ(d.encoding, c.encoding);
    EXPECT_EQ(d.position, c.position);
  }
}

// In each input the first byte above ASCII is between 0x80 and 0xBF, which cannot lead a UTF-8
// sequence, so the UTF-8 test fails there and the vote decides.
TEST(DetectEncodingTest, Vote) {
  const AnsiString big5_comma = Bytes({0xA1, 0x41});
  const AnsiString gbk_comma = Bytes({0xA3, 0xAC});
  // In neither table; the first inside GB2312, the second outside.
  const AnsiString gb2312 = Bytes({0xB0, 0xA1});
  const AnsiString outside = Bytes({0x81, 0x40});
  // Builds a tie without hits: `pairs` codes in total, `outside_count` of them outside GB2312. The
  // count must not exceed `pairs`, since the subtraction is unsigned and would wrap.
  const auto mix = [&](std::size_t pairs, std::size_t outside_count) {
    return Repeat(outside, outside_count) + Repeat(gb2312, pairs - outside_count);
  };
  // The 4 percent rule compares outside * 100 with pairs * 4. For 51 codes the bound is 204, so 3
  // outside (300) give Big5 and 2 (200) give GBK; for 100 codes, 4 outside only equal the bound
  // and stay GBK. The hit at code 5,122 is never read, which leaves a tie with nothing outside,
  // hence GBK.
  struct Case {
    const char* name;
    AnsiString in;
    TTextEncoding encoding;
  } cases[] = {
      {"big5 comma", Repeat(big5_comma, 3), teBig5},
      {"gbk comma", Repeat(gbk_comma, 3), teGBK},
      {"more big5 hits", big5_comma + big5_comma + gbk_comma + mix(100, 0), teBig5},
      // A tie over 50 codes or fewer says nothing.
      {"50 codes", mix(50, 50), teUnknown},
      {"tie of hits", big5_comma + gbk_comma, teUnknown},
      // Over 50, more than 4 percent outside GB2312 means Big5.
      {"51 codes, 3 outside", mix(51, 3), teBig5},
      {"51 codes, 2 outside", mix(51, 2), teGBK},
      {"100 codes, 4 outside", mix(100, 4), teGBK},
      {"100 codes, 5 outside", mix(100, 5), teBig5},
      // 5,121 codes are counted, the last one included; what follows is not read.
      {"hit at code 5,121", mix(5120, 0) + big5_comma, teBig5},
      {"hit at code 5,122", mix(5121, 0) + big5_comma, teGBK},
      // A byte below 0x81 stands alone, so the pair after it is read from the next byte.
      {"0x80 stepped over", Bytes({0x80, 0xA3, 0xAC}), teGBK},
      {"ascii stepped over", "x" + gbk_comma + "y" + gbk_comma, teGBK},
      {"odd last byte", big5_comma + Bytes({0xA3}), teBig5},
      // Long runs of ASCII, with a 0x80 among them, between the codes.
      {"ascii runs", AnsiString(1001, 'x') + gbk_comma + AnsiString(17, 'y') + gbk_comma, teGBK},
      {"0x80 in a run", AnsiString(20, 'x') + "\x80" + AnsiString(23, 'x') + big5_comma, teBig5},
      {"lone lead byte", Bytes({0x41, 0xA3}), teUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDetection d = DetectEncoding(c.in);
    EXPECT_EQ(d.encoding, c.encoding);
    EXPECT_EQ(d.position, 0u);
  }
}

// Settled needs both 3,006 bytes and more than 5,120 codes. Codes are paired without regard to
// UTF-8 boundaries, so 6,000 three-byte characters make 18,000 bytes and 9,000 codes, while 1,000
// characters stop at 3,000 bytes.
TEST(DetectEncodingTest, SettledWithinMeansNothingAfterCanChangeTheAnswer) {
  const AnsiString gb2312 = Bytes({0xB0, 0xA1});
  struct Case {
    const char* name;
    AnsiString in;
    bool settled;
  } cases[] = {
      {"5,120 codes", Repeat(gb2312, 5120), false},
      {"5,121 codes", Repeat(gb2312, 5121), true},
      {"5,121 codes after ascii", AnsiString(9000, 'a') + Repeat(gb2312, 5121), true},
      {"a long text of ascii", AnsiString(100000, 'a'), false},
      // The UTF-8 test reads 3,006 bytes: a bad sequence after fewer would change its answer.
      {"utf8 within the sample", Repeat(Bytes({0xE4, 0xB8, 0xAD}), 6000), true},
      {"utf8 short of the sample", Repeat(Bytes({0xE4, 0xB8, 0xAD}), 1000), false},
      {"short", Repeat(gb2312, 100), false},
  };
  // Each tail would matter if it were read: 200 hits for either side would swing a tied vote, and
  // 0xFF would fail the UTF-8 test.
  const AnsiString tails[] = {Repeat(Bytes({0xA1, 0x41}), 200), Repeat(Bytes({0xA3, 0xAC}), 200),
                              Bytes({0xFF}), ""};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectionSettledWithin(c.in), c.settled);
    // An unsettled text promises nothing either way: its answer may change with more bytes but
    // need not.
    if (!c.settled) continue;
    for (const AnsiString& tail : tails)
      EXPECT_EQ(DetectEncoding(c.in + tail).encoding, DetectEncoding(c.in).encoding);
  }
}

TEST(IsAsciiTextTest, UpToU0080IsPlain) {
  EXPECT_TRUE(IsAsciiText(u""));
  EXPECT_TRUE(IsAsciiText(u"font: Arial, 12pt"));
  EXPECT_TRUE(IsAsciiText(u"\u0080"));
  EXPECT_FALSE(IsAsciiText(u"\u0081"));
  EXPECT_FALSE(IsAsciiText(u"caf\u00E9"));
  EXPECT_FALSE(IsAsciiText(u"ab\u4E2D"));
}

// The corpus was written for these tests and encoded once with the code pages' converters;
// each file's name starts with the answer it should give.
TEST(DetectEncodingTest, Corpus) {
  const std::map<std::string, TTextEncoding> answers = {
      {"big5", teBig5},       {"gbk", teGBK},         {"utf8", teUTF8},
      {"utf16le", teUTF16LE}, {"utf16be", teUTF16BE}, {"unknown", teUnknown},
  };
  const std::filesystem::path dir =
      std::filesystem::path(KESTROVA_SOURCE_DIR) / "tests/data/detect";
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    // The answer is the part before the first underscore; a name without one is looked up whole.
    const auto answer = answers.find(name.substr(0, name.find('_')));
    // A fatal check, because the iterator is dereferenced below; it ends the whole test, not just
    // this file.
    ASSERT_NE(answer, answers.end()) << "file name does not start with an answer";
    // Binary mode keeps line-end translation from altering the bytes, which would break UTF-16
    // text in particular.
    std::ifstream file(entry.path(), std::ios::binary);
    // Braces, because with parentheses this would declare a function.
    const AnsiString bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(DetectEncoding(bytes).encoding, answer->second);
    ++files;
  }
  // Without a minimum, an empty directory would pass with no file checked.
  EXPECT_GE(files, 10u);
}

}  // namespace
}  // namespace engine
