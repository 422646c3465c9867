#include "browser/link_encoding.h"

#include <gtest/gtest.h>

#include "engine/code_page_text.h"

namespace browser {
namespace {

using engine::WideString;

const WideString kChinese = u"\u4E2D\u6587";  // 中文

// What a browser shows for text in `real`'s bytes that it decoded as `shown`.
WideString Misread(const WideString& text, unsigned real, unsigned shown) {
  return engine::CodePageToWide(engine::WideToCodePage(text, real), shown);
}

TEST(ReencodeLinkTest, EscapesTheBytesOfTheRealCodePage) {
  struct Case {
    WideString href;
    engine::TTextEncoding mode;
    bool mislabelled;
    WideString out;
  } cases[] = {
      {u"http://a.cn/" + kChinese + u"/x y.html?q=1", engine::teGBK, false,
       u"http://a.cn/%D6%D0%CE%C4/x y.html?q=1"},
      {u"http://a.tw/" + kChinese, engine::teBig5, false, u"http://a.tw/%A4%A4%A4%E5"},
      // A mislabelled page: repaired, then in the other code page.
      {u"http://a.tw/" + Misread(kChinese, 950, 936), engine::teGBK, true,
       u"http://a.tw/%A4%A4%A4%E5"},
      {u"http://a.cn/" + Misread(kChinese, 936, 950), engine::teBig5, true,
       u"http://a.cn/%D6%D0%CE%C4"},
      // Plain ASCII comes back as it is, escapes included.
      {u"http://a.cn/%D6%D0", engine::teGBK, false, u"http://a.cn/%D6%D0"},
  };
  for (const Case& c : cases) {
    const std::optional<WideString> out = ReencodeLink(c.href, c.mode, c.mislabelled);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, c.out);
  }
}

TEST(ReencodeLinkTest, CharacterTheCodePageCannotCarryLeavesTheLink) {
  // Thai is in neither code page; a "?" in its place would name another resource.
  EXPECT_FALSE(ReencodeLink(u"http://a.cn/\u0E01" + kChinese, engine::teGBK, false));
  EXPECT_FALSE(ReencodeLink(u"http://a.tw/\u0E01", engine::teBig5, false));
}

}  // namespace
}  // namespace browser
