#include "host/console_text.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/win32/code_pages.h"

namespace host {
namespace {

struct Utf8Case {
  std::string_view utf8;
  std::u16string_view utf16;
  std::size_t error_at;
};

TEST(ConsoleTextTest, DecodesUtf8Strictly) {
  const Utf8Case cases[] = {
      // Every length, and the ends of each range.
      {"", u"", kNoError},
      {"a\x7F", u"a\x7F", kNoError},
      {"\xC2\x80\xDF\xBF", u"\x0080\x07FF", kNoError},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", u"你好", kNoError},
      {"\xEF\xBF\xBF", u"\xFFFF", kNoError},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00", kNoError},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", kNoError},
      // Not UTF-8: the offset of the sequence that is wrong, the text before it kept.
      {"ab\x80", u"ab", 2},
      {"\xC0\xAF", u"", 0},          // overlong "/"
      {"\xE0\x9F\xBF", u"", 0},      // overlong, three bytes
      {"\xF0\x8F\xBF\xBF", u"", 0},  // overlong, four bytes
      {"x\xED\xA0\x80", u"x", 1},    // a surrogate
      {"\xF4\x90\x80\x80", u"", 0},  // above U+10FFFF
      {"\xF5\x80\x80\x80", u"", 0},  // a lead byte that never starts a sequence
      {"\xE4\xBD", u"", 0},          // cut off at the end
      {"\xE4\xBD"
       "a",
       u"", 0},  // cut off by an ASCII byte
      {"\xE4\xBD\xA0\xFF", u"你", 3},
  };
  for (const Utf8Case& c : cases) {
    const DecodedUtf8 decoded = Utf8ToUtf16(c.utf8);
    EXPECT_EQ(decoded.error_at, c.error_at) << testing::PrintToString(std::string(c.utf8));
    EXPECT_EQ(decoded.text, c.utf16) << testing::PrintToString(std::string(c.utf8));
  }
}

TEST(ConsoleTextTest, EncodesUtf8AndReplacesLoneSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u"a\x07FF你\xD83D\xDE00"), "a\xDF\xBF\xE4\xBD\xA0\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16ToUtf8(u"\xD83D"), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(u"\xDE00x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(u"\xD83D\xD83D\xDE00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\0')), std::string(1, '\0'));
}

TEST(ConsoleTextTest, RoundTripsEveryCodePoint) {
  std::string utf8;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::u16string one;
    if (c < 0x10000) {
      one = std::u16string(1, static_cast<char16_t>(c));
    } else {
      one = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
             static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    }
    utf8 = Utf16ToUtf8(one);
    const DecodedUtf8 back = Utf8ToUtf16(utf8);
    ASSERT_EQ(back.error_at, kNoError) << static_cast<unsigned>(c);
    ASSERT_EQ(back.text, one) << static_cast<unsigned>(c);
  }
}

TEST(ConsoleTextTest, ConvertsCodePagesThroughThePlatform) {
  EXPECT_EQ(CodePageToUtf8(936, "\xC4\xE3\xBA\xC3"), "你好");
  EXPECT_EQ(CodePageToUtf8(950, "\xA7\x41\xA6\x6E"), "你好");
  EXPECT_EQ(CodePageToUtf8(936, ""), "");
  EXPECT_EQ(CodePageToUtf8(1, "abc"), std::nullopt);

  // CP_ACP follows the machine's system code page.
  platform::SetSystemCodePage(950);
  EXPECT_EQ(CodePageToUtf8(CP_ACP, "\xA7\x41"), "你");
  platform::ResetMachine();
  EXPECT_EQ(CodePageToUtf8(CP_ACP, "\xC4\xE3"), "你");
}

struct HexCase {
  std::string_view hex;
  std::string_view bytes;
  std::size_t error_at;
};

TEST(ConsoleTextTest, ParsesHexBytes) {
  const HexCase cases[] = {
      {"", "", kNoError},
      {"C4E3BAC3", "\xC4\xE3\xBA\xC3", kNoError},
      {"c4e3Ba0a", "\xC4\xE3\xBA\x0A", kNoError},
      {"00ff", std::string_view("\0\xFF", 2), kNoError},
      // Errors: where the first wrong digit is, or just past the end for an odd count.
      {"C4E", "\xC4", 3},
      {"C", "", 1},
      {"G4", "", 0},
      {"4G", "", 1},
      {"C4 E3", "\xC4", 2},
      {"0xC4", "", 1},
  };
  for (const HexCase& c : cases) {
    const DecodedHex decoded = ParseHexBytes(c.hex);
    EXPECT_EQ(decoded.error_at, c.error_at) << c.hex;
    EXPECT_EQ(decoded.bytes, c.bytes) << c.hex;
  }
}

}  // namespace
}  // namespace host
