#include "browser/wide_string_conversion.h"

#include <gtest/gtest.h>

#include "engine/code_page_text.h"

namespace browser {
namespace {

TEST(ConvertWideStringTest, ConvertsWithAndWithoutRepair) {
  // 中国 as GBK bytes, read by a browser that took the page for Big5.
  const WideString misread =
      engine::CodePageToWide(engine::WideToCodePage(u"\u4E2D\u56FD", 936), 950);
  struct Case {
    WideString in;
    TConvDirection direction;
    TTextEncoding mode;
    bool repair;
    WideString out;
  } cases[] = {
      {u"\u5934\u53D1", engine::cdToTraditional, engine::teUnknown, false, u"\u982D\u9AEE"},
      {u"\u570B\u8A9E", engine::cdToSimplified, engine::teBig5, false, u"\u56FD\u8BED"},
      // The repair replaces no-break spaces only when asked.
      {u"a\u00A0b", engine::cdToTraditional, engine::teUnknown, true, u"a b"},
      {u"a\u00A0b", engine::cdToTraditional, engine::teUnknown, false, u"a\u00A0b"},
      {misread, engine::cdToTraditional, engine::teBig5, true, u"\u4E2D\u570B"},
      // A text that starts with U+FEFF keeps it.
      {u"\uFEFF\u56FD", engine::cdToTraditional, engine::teUnknown, false, u"\uFEFF\u570B"},
      {u"\uFEFF", engine::cdToSimplified, engine::teUnknown, true, u"\uFEFF"},
  };
  for (const Case& c : cases) {
    WideString result = u"old";
    ConvertWideString(c.in, c.direction, c.mode, c.repair, result);
    EXPECT_EQ(result, c.out);
  }
}

TEST(ConvertWideStringTest, EmptyTextLeavesTheResultAlone) {
  WideString result = u"kept";
  ConvertWideString(u"", engine::cdToTraditional, engine::teGBK, true, result);
  EXPECT_EQ(result, u"kept");
  FixCodePage(u"", engine::teGBK, result);
  EXPECT_EQ(result, u"kept");
}

TEST(FixCodePageTest, DecodesInTheOtherCodePage) {
  // 國 in Big5 is B0EA, which GBK reads as 瓣; a page labelled GBK but sent in Big5.
  const WideString misread = engine::CodePageToWide(engine::WideToCodePage(u"\u570B", 950), 936);
  WideString result;
  FixCodePage(misread, engine::teGBK, result);
  EXPECT_EQ(result, u"\u570B");
  FixCodePage(u"x\u00A0y", engine::teUnknown, result);
  EXPECT_EQ(result, u"x y");
}

}  // namespace
}  // namespace browser
