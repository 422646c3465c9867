#include "engine/convert_stream.h"

#include <gtest/gtest.h>

#include "engine/code_page_text.h"
#include "engine/test_bytes.h"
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
