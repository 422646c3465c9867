#include "engine/convert_stream.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <random>

#include "engine/code_page_text.h"
#include "engine/convert_script.h"
#include "engine/test_bytes.h"
#include "engine/unicode_codecs.h"
#include "platform/machine.h"

namespace engine {
namespace {

AnsiString Le(std::u16string_view text) {
  AnsiString out;
  for (char16_t u : text) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

struct Case {
  const char* name;
  AnsiString in;
  TTextEncoding source, target;
  TConvDirection direction;
  bool bom;
  AnsiString out;
};

TEST(ConvertStreamTest, EachRoadGivesItsBytes) {
  const AnsiString guo_gbk = WideToCodePage(u"\u56FD", kGBKCodePage);
  const AnsiString guo_big5 = WideToCodePage(u"\u570B", kBig5CodePage);
  const Case cases[] = {
      {"utf16 to itself, converted", Le(u"\u5E76"), teUTF16LE, teUTF16LE, cdToTraditional, false,
       Le(u"\u4E26")},
      {"utf16 mark dropped", Bytes({0xFF, 0xFE}) + Le(u"\u5E76"), teUTF16LE, teUTF16LE,
       cdToTraditional, false, Le(u"\u4E26")},
      {"utf16 mark written", Le(u"\u5E76"), teUTF16LE, teUTF16LE, cdToTraditional, true,
       Bytes({0xFF, 0xFE, 0x26, 0x4E})},
      {"utf16be", Le(u"\u5E76"), teUTF16LE, teUTF16BE, cdToTraditional, true,
       Bytes({0xFE, 0xFF, 0x4E, 0x26})},
      {"utf8 with mark", Le(u"\u00E9"), teUTF16LE, teUTF8, cdNone, true,
       Bytes({0xEF, 0xBB, 0xBF, 0xC3, 0xA9})},
      {"utf8 nul", Le(WideString(1, u'\0')), teUTF16LE, teUTF8, cdNone, false,
       Bytes({0xE0, 0x80, 0x80})},
      {"utf8 to utf16", Bytes({0xE4, 0xB8, 0xAD}), teUTF8, teUTF16LE, cdNone, false, Le(u"\u4E2D")},
      // Big5 text is Traditional whatever the direction.
      {"to big5, simplified asked", Le(u"\u56FD"), teUTF16LE, teBig5, cdToSimplified, false,
       guo_big5},
      {"gbk to big5", guo_gbk, teGBK, teBig5, cdNone, false, guo_big5},
      // The byte roads put nothing back: a code without counterpart is the square.
      {"gbk to big5 unmapped", Bytes({0x81, 0x40}), teGBK, teBig5, cdToSimplified, false,
       Bytes({0xA1, 0xBC})},
      {"big5 to gbk", guo_big5, teBig5, teGBK, cdNone, false, guo_gbk},
      {"big5 to gbk unmapped", Bytes({0xA3, 0xE1}), teBig5, teGBK, cdToSimplified, false,
       Bytes({0xA1, 0xF5})},
      // Asked for Traditional, Big5 goes the decode-and-encode way and is written in GBK.
      {"big5 to gbk traditional", guo_big5 + Bytes({0xA1, 0x45}), teBig5, teGBK, cdToTraditional,
       false, WideToCodePage(u"\u570B\uFF0E", kGBKCodePage)},
      {"gbk never gets a mark", guo_gbk, teGBK, teGBK, cdNone, true, guo_gbk},
      {"unknown target", Le(u"\u56FD"), teUTF16LE, teUnknown, cdToTraditional, true, Le(u"\u56FD")},
      {"unknown source", Le(u"\u56FD"), teUnknown, teUTF16LE, cdNone, true, Bytes({0xFF, 0xFE})},
      {"empty", "", teUTF16LE, teUTF8, cdToTraditional, true, ""},
  };
  for (const Case& c : cases) {
    AnsiString stream = c.in;
    ConvertStream(stream, c.source, c.target, c.direction, c.bom);
    EXPECT_EQ(stream, c.out) << c.name;
    // Handed on in pieces, the same bytes.
    AnsiString pieces;
    ConvertStreamTo(c.in, c.source, c.target, c.direction, c.bom,
                    [&pieces](std::string_view bytes) { pieces += bytes; });
    EXPECT_EQ(pieces, c.out) << c.name;
  }
}

TEST(ConvertStreamTest, UnicodeToItselfWithoutConversionIsUntouched) {
  // Not even an odd byte or a mark is dropped.
  for (TTextEncoding e : {teUTF16LE, teUTF16BE, teUTF8}) {
    AnsiString stream = Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42});
    ConvertStream(stream, e, e, cdNone, true);
    EXPECT_EQ(stream, Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}));
  }
}

// The literal algorithm: the whole stream decoded, converted and encoded in one piece each.
AnsiString Whole(const AnsiString& in, TTextEncoding source, TTextEncoding target,
                 TConvDirection direction, bool bom) {
  WideString text;
  if (source == teGBK || source == teBig5)
    text = CodePageToWide(in, source == teGBK ? kGBKCodePage : kBig5CodePage);
  else
    DecodeStream(in, source, text);
  ConvertScript(text, target == teBig5 ? cdToTraditional : direction);
  const AnsiString out = !bom                  ? ""
                         : target == teUTF16LE ? "\xFF\xFE"
                         : target == teUTF16BE ? "\xFE\xFF"
                         : target == teUTF8    ? "\xEF\xBB\xBF"
                                               : "";
  if (target == teUTF16LE || target == teUTF16BE) {
    if (target == teUTF16BE) SwapByteOrder(text);
    return out + Le(text);
  }
  if (target == teUTF8) return out + WideToUtf8Bytes(text);
  if (target == teBig5) return WideToCodePage(text, kBig5CodePage);
  std::replace(text.begin(), text.end(), u'\u2027', u'\uFF0E');
  return WideToCodePage(text, kGBKCodePage);
}

// Streams longer than the pieces that the decode-and-encode way takes at a time, cut in every
// kind of place, give what the literal algorithm gives: phrases and code-page characters whole,
// kept characters and marks in their places.
TEST(ConvertStreamTest, LongStreamsConvertAsTheirWholeText) {
  using namespace std::string_view_literals;
  // Single units: a surrogate pair's halves come one by one.
  const std::u16string_view letters[] = {
      u"\u5934\u53D1\u56FD\u4E2D\u6D77\u91CC7\n \u001F\uD55C?\u5E76a\u2027\u00E9"sv,
      u"\u982D\u9AEE\u767C\u8986\u570B\u88E1\u9EB5\n\u0000\U0001F600\u20AC"sv};
  std::mt19937 random(11);
  for (const TTextEncoding source : {teUTF16LE, teUTF16BE, teUTF8, teGBK, teBig5}) {
    // A phrase across every place where a piece could end, then runs of one letter, a long one
    // without any ASCII among them.
    WideString phrases;
    for (int k = 0; k < 20000; ++k) phrases += u"\u5934\u53D1";
    WideString runs;
    while (runs.size() < 80000) {
      const std::u16string_view alphabet = letters[random() % 2];
      const char16_t letter = alphabet[random() % alphabet.size()];
      runs.append(random() % 50 == 0 ? 40000 : random() % 12 + 1, letter);
    }
    for (const WideString& text : {phrases, u"a" + phrases, runs}) {
      AnsiString in;
      switch (source) {
        case teUTF16LE:
          in = Le(text) + "\x41";  // an odd last byte
          break;
        case teUTF16BE: {
          WideString swapped = text;
          SwapByteOrder(swapped);
          in = "\xFE\xFF" + Le(swapped);
          break;
        }
        case teUTF8:
          in = WideToUtf8Bytes(text) + "\xE4\xB8";  // cut off at the end
          in[in.size() / 2] = '\x80';
          break;
        default:
          in = WideToCodePage(text, source == teGBK ? kGBKCodePage : kBig5CodePage);
          in[in.size() / 3] = '\x81';  // a lead byte without its second byte
          in[in.size() / 2] = '\xFF';
          break;
      }
      for (const TTextEncoding target : {teUTF16LE, teUTF16BE, teUTF8, teGBK, teBig5}) {
        for (const TConvDirection direction : {cdToTraditional, cdToSimplified, cdNone}) {
          // The byte roads go code by code; they have tests of their own.
          if ((source == teGBK && target == teBig5) ||
              (source == teBig5 && target == teGBK && direction != cdToTraditional))
            continue;
          const bool untouched = source == target && source <= teUTF8 && direction == cdNone;
          AnsiString stream = in;
          ConvertStream(stream, source, target, direction, true);
          ASSERT_TRUE(stream == (untouched ? in : Whole(in, source, target, direction, true)))
              << int{source} << " to " << int{target} << " direction " << int{direction};
          AnsiString pieces;
          ConvertStreamTo(in, source, target, direction, true,
                          [&pieces](std::string_view bytes) { pieces += bytes; });
          ASSERT_TRUE(pieces == stream);
        }
      }
    }
  }
}

TEST(ConvertStreamTest, MissingCodePageGivesOnlyTheMark) {
  platform::SetCodePageInstalled(kGBKCodePage, false);
  AnsiString stream = "abc";
  ConvertStream(stream, teGBK, teUTF16LE, cdNone, true);
  EXPECT_EQ(stream, Bytes({0xFF, 0xFE}));
  stream = Le(u"abc");
  ConvertStream(stream, teUTF16LE, teGBK, cdNone, false);
  EXPECT_EQ(stream, "");
  platform::ResetMachine();
}

}  // namespace
}  // namespace engine
