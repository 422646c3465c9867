/*
 * Checks the options dialog's texts table by table, without opening the dialog. Each case ties one
 * text member to its expected wording in three languages, and a single loop asks OptionsTextsFor
 * for the table of each code page and compares that member. English is compared as stored, while
 * the Chinese texts are first decoded from their own code page to UTF-16. The font character sets
 * belong to a whole table and not to a text, so they are checked once after the loop.
 */
#include "ui/options_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/code_page_test_support.h"

namespace ui {
namespace {

using testing::Decode;

// Each text read back through the platform's own code pages, so that a wrong byte cannot hide:
// every Traditional text decodes under plain code page 950, the context menu's group too (its
// 啟 in standard Big5, not the supplementary code that would show as a user-defined character).
TEST(OptionsTextsTest, EachLanguageReadsBackInItsCodePage) {
  // One row for each text member of OptionsTexts. Nothing here counts the members, so a text added
  // to the struct goes unchecked until it gets a row. Members that share their English still need
  // separate rows: clip_trad_box and clip_trad_key agree in English and Traditional but differ in
  // Simplified, 剪贴簿 against 剪贴板.
  struct Case {
    // A pointer to member names the field without naming a table, so the same row can be applied
    // to whatever OptionsTextsFor returns.
    const char* OptionsTexts::*field;
    // An empty string here is a real expectation: EXPECT_STREQ tells "" from a null pointer, so
    // the three hints without English must be present and empty.
    const char* english;
    std::u16string traditional;
    std::u16string simplified;
  } cases[] = {
      {&OptionsTexts::caption, "Kestrova - Options", u"Kestrova - 程式設定",
       u"Kestrova - 程式设定"},
      {&OptionsTexts::ok, "OK", u"確定", u"确定"},
      {&OptionsTexts::toolbar_color, "Toolbar color", u"工具列底色", u"工具列底色"},
      {&OptionsTexts::reset, "reset", u"重設", u"重设"},
      {&OptionsTexts::about, "About", u"關於本程式", u"关于本程式"},
      {&OptionsTexts::interface, "Interface", u"介面", u"介面"},
      {&OptionsTexts::conversion, "Conversion", u"轉換", u"转换"},
      {&OptionsTexts::zoom, "Zoom", u"縮放", u"缩放"},
      {&OptionsTexts::hotkeys, "Hotkeys", u"快速鍵", u"热键"},
      {&OptionsTexts::help, "Help", u"說明", u"帮助"},
      {&OptionsTexts::context_menu, "Context menu (need restart browser)",
       u"右鍵功能表（須重新啟動瀏覽器）", u"快显菜单（须重新启动浏览器）"},
      {&OptionsTexts::web_trad, "Webpage: Sim to Trad", u"網頁: 簡 > 繁", u"网页: 简 > 繁"},
      {&OptionsTexts::web_sim, "Webpage: Trad to Sim", u"網頁: 繁 > 簡", u"网页: 繁 > 简"},
      {&OptionsTexts::clip_trad_box, "Clipboard: Sim to Trad", u"剪貼簿: 簡 > 繁",
       u"剪贴簿: 简 > 繁"},
      {&OptionsTexts::clip_sim_box, "Clipboard: Trad to Sim", u"剪貼簿: 繁 > 簡",
       u"剪贴簿: 繁 > 简"},
      {&OptionsTexts::clip_trad_key, "Clipboard: Sim to Trad", u"剪貼簿: 簡 > 繁",
       u"剪贴板: 简 > 繁"},
      {&OptionsTexts::clip_sim_key, "Clipboard: Trad to Sim", u"剪貼簿: 繁 > 簡",
       u"剪贴板: 繁 > 简"},
      {&OptionsTexts::zoom_in_key, "Webpage: Zoom In", u"網頁: 放大", u"网页: 放大"},
      {&OptionsTexts::zoom_out_key, "Webpage: Zoom Out", u"網頁: 縮小", u"网页: 缩小"},
      {&OptionsTexts::zoom_normal_key, "Webpage: Resize to normal", u"網頁: 回復正常大小",
       u"网页: 回复正常大小"},
      {&OptionsTexts::show_clip, "Show clipboard conversion buttons", u"顯示剪貼簿轉換按鈕",
       u"显示剪贴板转换按钮"},
      {&OptionsTexts::show_zoom, "Show zoom in/out buttons", u"顯示網頁縮放按鈕",
       u"显示网页缩放按钮"},
      {&OptionsTexts::caption_label, "Caption", u"標題", u"标题"},
      {&OptionsTexts::restart_note, "* need restart browser", u"* 須重新啟動IE", u"* 须重新启动IE"},
      {&OptionsTexts::enable_helper, "Enable Auto-convert (*need restart browser)",
       u"啟動BHO (*須重新啟動瀏覽器)", u"启动BHO (*须重新启动浏览器)"},
      {&OptionsTexts::convert_on_submit, "Auto-convert text when submitting form",
       u"將送出的表格文字自動做簡繁轉換", u"将送出的表格文字自动做简繁转换"},
      {&OptionsTexts::alter_charset, "Modify webpage's character set",
       u"轉換的同時改變網頁文字編碼", u"转换的同时改变网页文字编码"},
      {&OptionsTexts::emendation_editor, "Text Emendation - Editor", u"自訂詞彙修正 - 編輯器",
       u"自订词汇修正 - 编辑器"},
      {&OptionsTexts::edit_to_trad, "Sim. > Trad.", u"繁體", u"繁体"},
      {&OptionsTexts::edit_to_sim, "Trad. > Sim.", u"簡體", u"简体"},
      {&OptionsTexts::user_fix, "Enable user-defined text emendation", u"啟動自訂詞彙修正功能",
       u"启动自定义词汇修正功能"},
      {&OptionsTexts::manual_zoom, "Manaul Zoom", u"手動縮放", u"手动缩放"},
      {&OptionsTexts::zoom_step, "Increment/decrement:", u"增減百份比:", u"增减百份比:"},
      {&OptionsTexts::auto_zoom, "Auto Zoom", u"自動縮放", u"自动缩放"},
      {&OptionsTexts::auto_zoom_on, "Enabled", u"啟動", u"启动"},
      {&OptionsTexts::general, "General:", u"一般網頁:", u"一般网页:"},
      {&OptionsTexts::exclusive, "Exclusive:", u"特定網頁:", u"特定网页:"},
      {&OptionsTexts::ratio_title, "Ratio", u"縮放比", u"缩放比"},
      {&OptionsTexts::url_title, "URL", u"網址", u"网址"},
      {&OptionsTexts::add_hint, "Add", u"添加", u"添加"},
      {&OptionsTexts::delete_hint, "Delete", u"刪除", u"删除"},
      {&OptionsTexts::edit_hint, "Edit", u"修改", u"修改"},
      {&OptionsTexts::enable_helper_hint, "", u"必須啟動BHO才能進行自動轉換及自動縮放",
       u"必须启动BHO才能进行自动转换及自动缩放"},
      {&OptionsTexts::convert_on_submit_hint, "", u"送出的表格文字依網頁的原來編碼自動做簡繁轉換",
       u"送出的表格文字依网页的原来编码自动做简繁转换"},
      {&OptionsTexts::alter_charset_hint, "", u"簡繁轉換時改變網頁的編碼，可有效改善字體。",
       u"简繁转换时改变网页的编码，可有效改善字体。"},
      {&OptionsTexts::legend_web_trad, "Chinese Webpage: Sim. > Trad. Glyph",
       u"中文網頁: 簡體 > 繁體", u"中文网页: 简体 > 繁体"},
      {&OptionsTexts::legend_web_sim, "Chinese Webpage: Trad. > Sim. Glyph",
       u"中文網頁: 繁體 > 簡體", u"中文网页: 繁体 > 简体"},
      {&OptionsTexts::legend_clip_trad, "Clipboard: Unicode Sim. > Trad. Chinese",
       u"剪貼簿: Unicode 簡 > 繁", u"剪贴簿: Unicode 简 > 繁"},
      {&OptionsTexts::legend_clip_sim, "Clipboard: Unicode Trad. > Sim. Chinese",
       u"剪貼簿: Unicode 繁 > 簡", u"剪贴簿: Unicode 繁 > 简"},
      {&OptionsTexts::legend_auto, "Auto conversion/zoom", u"自動轉換/縮放", u"自动转换/缩放"},
      {&OptionsTexts::legend_zoom_in, "Zoom in the webpage", u"放大當前網頁", u"放大当前网页"},
      {&OptionsTexts::legend_zoom_out, "Zoom out the webpage", u"縮小當前網頁", u"缩小当前网页"},
      {&OptionsTexts::grid_hint,
       "Assign the zoom ratio of specific URL\r\nWildcards(* & ?) is allowed in URL\r\nie: "
       "\"http://*.example.com/*\" matches \"example.com\" regardless of the subdomain",
       u"指定個別網址的縮放比\r\n網址可以用*及?萬用字元\r\n例如: http://*.example.com/* 匹配 "
       u"example.com 及任何子域名",
       u"指定个别网址的缩放比\r\n网址可以用*及?通配符\r\n例如: http://*.example.com/* 匹配 "
       u"example.com 及任何子域名"},
  };
  // The expectations do not stop the test when they fail, so one run reports every wrong text. For
  // the row of `ok`, the loop expects "OK" from 1252 and 65001, 确定 from 936 and 確定 from 950.
  for (const Case& c : cases) {
    // 1252, the Western code page, stands for the systems that have no table of their own and fall
    // back to English.
    EXPECT_STREQ(OptionsTextsFor(1252).*c.field, c.english);
    // UTF-8 as the system code page must also give English, since neither the Big5 nor the GBK
    // bytes would be valid text there.
    EXPECT_STREQ(OptionsTextsFor(65001).*c.field, c.english);
    // 54936 is GB18030, which extends GBK, so the bytes stored for 936 serve it unchanged.
    // Comparing the two tables here lets the decoding below be done for 936 alone.
    EXPECT_STREQ(OptionsTextsFor(54936).*c.field, OptionsTextsFor(936).*c.field) << c.english;
    // The English text is added to the message to tell which row failed; for the three hints where
    // it is empty, only the compared texts tell.
    EXPECT_EQ(Decode(OptionsTextsFor(936).*c.field, 936), c.simplified) << c.english;
    EXPECT_EQ(Decode(OptionsTextsFor(950).*c.field, 950), c.traditional) << c.english;
  }
  // The values are the Win32 font character sets ANSI_CHARSET (0), CHINESEBIG5_CHARSET (136) and
  // GB2312_CHARSET (134). Each must fit the bytes of its table, or the controls would draw correct
  // bytes as the wrong characters.
  EXPECT_EQ(OptionsTextsFor(1252).charset, 0);
  EXPECT_EQ(OptionsTextsFor(950).charset, 136);
  EXPECT_EQ(OptionsTextsFor(936).charset, 134);
}

}  // namespace
}  // namespace ui
