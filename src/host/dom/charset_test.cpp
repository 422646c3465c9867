/*
 * Checks the character set functions against tables of rows, each row holding an input and the
 * exact result wanted. The tests follow a page's path: a label becomes a canonical name, the bytes
 * of a page give its character set, and that name then drives decoding and encoding. The rows
 * share no state, so they can be reordered or extended freely. Non-ASCII bytes are written as
 * escapes, so the expected bytes don't depend on how the source file is encoded.
 */
#include "host/dom/charset.h"

#include <gtest/gtest.h>

namespace host::dom {
namespace {

// Beside plain aliases, the rows pin the edges: case is ignored, surrounding spaces go ("
// Shift_JIS " gives "shift_jis"), and an empty label stays empty instead of turning into a
// default.
TEST(CanonicalCharsetTest, GivesTheBrowsersNames) {
  const struct {
    const char* label;
    const char* canonical;
  } cases[] = {
      // The GB group.
      {"gbk", "gb2312"},
      {"X-GBK", "gb2312"},
      {"GB2312", "gb2312"},
      {"euc-cn", "gb2312"},
      {"gb18030", "gb18030"},
      {"HZ-GB-2312", "hz-gb-2312"},
      // The Big5 group.
      {"Big5", "big5"},
      {"big5-hkscs", "big5"},
      {"cn-big5", "big5"},
      {"x-x-big5", "big5"},
      // Unicode.
      {"UTF-8", "utf-8"},
      {"utf8", "utf-8"},
      {"utf-16", "unicode"},
      {"UTF-16LE", "unicode"},
      {"utf-16be", "unicodefffe"},
      // Kept as given.
      {"ISO-8859-1", "iso-8859-1"},
      {"windows-1252", "windows-1252"},
      {" Shift_JIS ", "shift_jis"},
      {"", ""},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row, named by
  // its label.
  for (const auto& c : cases) EXPECT_EQ(CanonicalCharset(c.label), c.canonical) << c.label;
}

TEST(DetectCharsetTest, FollowsMarkThenMetaCharsetThenHttpEquivThenSystem) {
  // The opening tags take 12 bytes and the padding 1100, so the meta starts at byte 1112, past the
  // 1024 that are searched.
  const std::string far_away = "<html><head>" + std::string(1100, ' ') + "<meta charset=big5>";
  const struct {
    std::string bytes;
    UINT system;
    const char* charset;
    std::size_t bom;
    bool declared;
  } cases[] = {
      // Byte-order marks win over any declaration.
      {"\xEF\xBB\xBF<meta charset=big5>", 936, "utf-8", 3, true},
      {"\xFF\xFE<\0m\0", 936, "unicode", 2, true},
      {"\xFE\xFF\0<\0m", 936, "unicodefffe", 2, true},
      // meta charset, quoted or not, any case.
      {"<META CHARSET=\"GBK\">", 1252, "gb2312", 0, true},
      {"<meta charset='big5'/>", 1252, "big5", 0, true},
      {"<meta charset=utf-8>", 1252, "utf-8", 0, true},
      {"<meta name=x charset = \"x-x-big5\" >", 1252, "big5", 0, true},
      // http-equiv.
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">", 950, "gb2312", 0,
       true},
      {"<meta content='text/html;charset=\"big5\"' http-equiv='content-type'>", 936, "big5", 0,
       true},
      // meta charset comes before http-equiv even when written later.
      {"<meta http-equiv=Content-Type content=\"text/html; charset=big5\"><meta charset=gbk>", 1252,
       "gb2312", 0, true},
      // What does not count: another http-equiv, a name that only starts with meta, an empty
      // value, a declaration past the first 1024 bytes.
      {"<meta http-equiv=refresh content=\"0; charset=big5\">", 1252, "windows-1252", 0, false},
      {"<metal charset=big5>", 1252, "windows-1252", 0, false},
      {"<meta charset=\"\">", 950, "big5", 0, false},
      {far_away, 936, "gb2312", 0, false},
      // Nothing declared: the system code page's character set.
      {"<p>plain</p>", 936, "gb2312", 0, false},
      {"<p>plain</p>", 54936, "gb2312", 0, false},
      {"<p>plain</p>", 950, "big5", 0, false},
      {"<p>plain</p>", 1252, "windows-1252", 0, false},
      {"", 932, "windows-1252", 0, false},
  };
  // The three results are compared separately because a fallback still names a character set: only
  // `declared` tells "gb2312" found in a page from "gb2312" taken from code page 936.
  for (const auto& c : cases) {
    const DeclaredCharset found = DetectCharset(c.bytes, c.system);
    EXPECT_EQ(found.charset, c.charset) << c.bytes;
    EXPECT_EQ(found.bom_length, c.bom) << c.bytes;
    EXPECT_EQ(found.declared, c.declared) << c.bytes;
  }
}

// The UTF-16 rows use printable bytes: "`O" is 60 4F, which is U+4F60 with the low byte first, and
// "O`" is the same unit with the high byte first. In the HZ row "Dc" is 44 63; with the high bits
// set it is C4 E3, the bytes of the gb2312 row.
TEST(CharsetCodecTest, DecodesEachGroup) {
  const struct {
    std::string bytes;
    const char* charset;
    std::u16string text;
  } cases[] = {
      {"\xC4\xE3\xBA\xC3", "gb2312", u"你好"},
      {"\x81\x30\x81\x30", "gb18030", u"\u0080"},
      {"\xA7\x41\xA6\x6E", "big5", u"你好"},
      {"\xE4\xBD\xA0!", "utf-8", u"你!"},
      {std::string("`O}Y", 4), "unicode", u"\u4F60\u597D"},
      {std::string("O`Y}", 4), "unicodefffe", u"\u4F60\u597D"},
      {"a", "unicode", u"\uFFFD"},  // half a unit
      {"A~{Dc:C~}B~~", "hz-gb-2312", u"A你好B~"},
      {"\xE9", "windows-1252", u"\u00E9"},
      {"\x80", "iso-8859-1", u"\u20AC"},  // read as windows-1252, as browsers do
      {"\xE9", "x-unknown", u"\u00E9"},
      {"", "gb2312", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeText(c.bytes, c.charset), c.text) << c.charset;
}

// References are decimal code points: U+00E9 gives &#233; and U+4F60 gives &#20320;. A surrogate
// pair must give one reference, &#128512; for U+1F600, not one for each half. In the last row 511
// letters put the pair's halves at units 511 and 512, on either side of a 512 boundary.
TEST(CharsetCodecTest, EncodesWithReferencesForWhatTheCodePageLacks) {
  const struct {
    std::u16string text;
    const char* charset;
    std::string bytes;
  } cases[] = {
      {u"你好", "gb2312", "\xC4\xE3\xBA\xC3"},
      {u"caf\u00E9 你", "big5", "caf&#233; \xA7\x41"},
      {u"\U0001F600x", "gb2312", "&#128512;x"},
      {u"\U0001F600", "gb18030", "\x94\x39\xFC\x36"},
      {u"\u4F60\U0001F600", "utf-8", "\xE4\xBD\xA0\xF0\x9F\x98\x80"},
      {u"\u4F60", "unicode", "\xFF\xFE`O"},
      {u"\u4F60", "unicodefffe", "\xFE\xFFO`"},
      {u"A你好B~", "hz-gb-2312", "A~{Dc:C~}B~~"},
      {u"\u00E9\u4F60", "windows-1252", "\xE9&#20320;"},
      // A chunk edge inside a long text changes nothing.
      {std::u16string(511, u'a') + u"\U0001F600", "big5", std::string(511, 'a') + "&#128512;"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeText(c.text, c.charset), c.bytes) << c.charset;
}

}  // namespace
}  // namespace host::dom
