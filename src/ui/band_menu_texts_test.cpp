/*
 * Checks the toolbar's menu captions against one table that gives each caption in English,
 * Traditional and Simplified. The loop fetches the texts for a code page, picks the row's caption
 * and compares it. English is compared as stored, while the Chinese bytes are first decoded by the
 * code page they are written in, so the expected texts can stand as readable UTF-16 literals.
 */
#include "ui/band_menu_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/code_page_test_support.h"

namespace ui {
namespace {

using testing::Decode;

// Each text read back through the platform's own code pages, so a wrong byte cannot hide.
TEST(BandMenuTextsTest, EachLanguageReadsBackInItsCodePage) {
  struct Case {
    // A pointer to member lets one row serve each language: the loop applies it to whichever text
    // set it asks for. A field added to BandMenuTexts goes untested until it has a row here.
    const char* BandMenuTexts::*field;
    const char* english;
    std::u16string traditional;
    std::u16string simplified;
  } cases[] = {
      {&BandMenuTexts::auto_none, "Manual conversion", u"手動轉換", u"手动转换"},
      {&BandMenuTexts::auto_trad, "Traditional Chinese (auto)", u"自動轉為繁體中文",
       u"自动转为繁体中文"},
      {&BandMenuTexts::auto_sim, "Simplified Chinese (auto)", u"自動轉為簡體中文",
       u"自动转为简体中文"},
      {&BandMenuTexts::auto_zoom, "Enable Auto-Zoom", u"啟動自動縮放", u"启动自动缩放"},
      {&BandMenuTexts::add_zoom_list, "Set auto-zoom value of this URL", u"設定當前域名的縮放比",
       u"设定当前域名的缩放比"},
      {&BandMenuTexts::zoom_reset, "Resize to normal", u"回復到網頁原來大小",
       u"回复到网页原来大小"},
      {&BandMenuTexts::web_trad, "Webpage: Sim > Trad", u"網頁: 簡轉繁", u"网页: 简转繁"},
      {&BandMenuTexts::web_sim, "Webpage: Trad > Sim", u"網頁: 繁轉簡", u"网页: 繁转简"},
      {&BandMenuTexts::clip_trad, "Clipboard: Sim > Trad", u"剪貼簿: 簡轉繁", u"剪贴簿: 简转繁"},
      {&BandMenuTexts::clip_sim, "Clipboard: Trad > Sim", u"剪貼簿: 繁轉簡", u"剪贴簿: 繁转简"},
      {&BandMenuTexts::zoom_in, "Zoom in ", u"放大 ", u"放大 "},
      {&BandMenuTexts::zoom_out, "Zoom out ", u"縮小 ", u"缩小 "},
      {&BandMenuTexts::auto_con, "Auto conversion", u"自動轉換", u"自动转换"},
      {&BandMenuTexts::auto_none2, "Manual", u"手動轉換", u"手动转换"},
      {&BandMenuTexts::auto_trad2, "Traditional Chinese (auto)", u"自動轉為繁體", u"自动转为繁体"},
      {&BandMenuTexts::auto_sim2, "Simplified Chinese (auto)", u"自動轉為簡體", u"自动转为简体"},
      {&BandMenuTexts::options, "Options", u"程式設定", u"程式设定"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(BandMenuTextsFor(1252).*c.field, c.english);
    // UTF-8 has no texts of its own, so it takes the English ones.
    EXPECT_STREQ(BandMenuTextsFor(65001).*c.field, c.english);
    EXPECT_EQ(Decode(BandMenuTextsFor(950).*c.field, 950), c.traditional) << c.english;
    EXPECT_EQ(Decode(BandMenuTextsFor(936).*c.field, 936), c.simplified) << c.english;
    // GB18030 keeps GBK's two-byte codes, so comparing the raw bytes with the 936 text, decoded
    // just above, is enough.
    EXPECT_STREQ(BandMenuTextsFor(54936).*c.field, BandMenuTextsFor(936).*c.field) << c.english;
  }
}

}  // namespace
}  // namespace ui
