/*
 * Holds the editor's wording as three constant tables and picks one by the system code page. The
 * tables are filled by position and their entries are all of one type, so a swapped or misplaced
 * line still compiles: a new text must go to the same place in the struct and in all three.
 * Chinese is written as escaped bytes because the controls take the bytes as they are. A hex
 * escape swallows any hex digits after it, so split the literal where such a character follows.
 */
#include "ui/b5fix_texts.h"

#include "platform/text_language.h"

namespace ui {
namespace {

// English.
constexpr B5fixTexts kEnglish = {
    "Text Emendation",
    "Simp. Chinese > Trad. Chinese",
    "Trad. Chinese > Simp. Chinese",
    "Search",
    "in",
    "Add new strings here:",
    "Search(&F)",
    "Add(&A)",
    "Show all(&A)",
    "Delete(&D)",
    "Close(&X)",
    "Total: ",
    " records",
    "Cannot insert empty string!",
    "Duplicate record is found on row #",
    "",
    "Search string not found!",
    " 1st column|0",
    " 2nd column|1",
    " All|2",
};

// Traditional, in Big5.
constexpr B5fixTexts kTraditional = {
    "\xB5\xFC\xB7\x4A\xAD\xD7\xA5\xBF",     // 詞彙修正
    "\xC2\xB2\xC5\xE9 > \xC1\x63\xC5\xE9",  // 簡體 > 繁體
    "\xC1\x63\xC5\xE9 > \xC2\xB2\xC5\xE9",  // 繁體 > 簡體
    "\xA7\xE4\xB4\x4D\xA1\x47",             // 找尋：
    "\xA6\x62",                             // 在
    "\xA6\x62\xB3\x6F\xB8\xCC\xBF\xE9\xA4\x4A\xB7\x73\xB5\xFC\xB7\x4A\xA1\x47("
    "\xAD\xD7\xA5\xBF\xAB\x65\xA1\xFE\xAD\xD7\xA5\xBF\xAB\xE1\xA1\x5E",  // 在這裡輸入新詞彙：(修正前／修正後）
    "\xB4\x4D\xA7\xE4(&F)",                                              // 尋找(&F)
    "\xA5\x5B\xA4\x4A(&I)",                                              // 加入(&I)
    "\xA5\xFE\xB3\xA1\xC5\xE3\xA5\xDC(&A)",                              // 全部顯示(&A)
    "\xA7\x52\xB0\xA3(&D)",                                              // 刪除(&D)
    "\xA7\xB9\xA6\xA8(&X)",                                              // 完成(&X)
    "\xC1\x60\xA6\x40: ",                                                // 總共:
    " \xB2\xD5\xAD\xD7\xA5\xBF\xB5\xFC",                                 // 組修正詞
    "\xA4\xA3\xAF\xE0\xB4\xA1\xA4\x4A\xAA\xC5\xA6\x72\xA6\xEA\xA1\x49",  // 不能插入空字串！
    "\xA6\x62\xB2\xC4#",                                                 // 在第#
    "\xA6\xE6\xA5\x58\xB2\x7B\xAC\xDB\xA6\x50\xAA\xBA\xA6\x72\xA6\xEA\xA1\x49",  // 行出現相同的字串！
    "\xA7\xE4\xA4\xA3\xA8\xEC\xAC\xDB\xB0\x74\xAA\xBA\xA6\x72\xA6\xEA\xA1\x49",  // 找不到相配的字串！
    " \xAD\xD7\xA5\xBF\xAB\x65|0",                                               // 修正前|0
    " \xAD\xD7\xA5\xBF\xAB\xE1|1",                                               // 修正後|1
    " \xA5\xFE\xB3\xA1|2",                                                       // 全部|2
};

// Simplified, in GBK.
constexpr B5fixTexts kSimplified = {
    "\xB4\xCA\xBB\xE3\xD0\xDE\xD5\xFD",     // 词汇修正
    "\xBC\xF2\xCC\xE5 > \xB7\xB1\xCC\xE5",  // 简体 > 繁体
    "\xB7\xB1\xCC\xE5 > \xBC\xF2\xCC\xE5",  // 繁体 > 简体
    "\xD5\xD2\xD1\xB0\xA3\xBA",             // 找寻：
    "\xD4\xDA",                             // 在
    "\xD4\xDA\xD5\xE2\xC0\xEF\xCA\xE4\xC8\xEB\xD0\xC2\xB4\xCA\xBB\xE3\xA3\xBA("
    "\xD0\xDE\xD5\xFD\xC7\xB0\xA3\xAF\xD0\xDE\xD5\xFD\xBA\xF3\xA3\xA9",  // 在这里输入新词汇：(修正前／修正后）
    "\xD1\xB0\xD5\xD2(&F)",                                              // 寻找(&F)
    "\xBC\xD3\xC8\xEB(&I)",                                              // 加入(&I)
    "\xC8\xAB\xB2\xBF\xCF\xD4\xCA\xBE(&A)",                              // 全部显示(&A)
    "\xC9\xBE\xB3\xFD(&D)",                                              // 删除(&D)
    "\xCD\xEA\xB3\xC9(&X)",                                              // 完成(&X)
    "\xD7\xDC\xB9\xB2: ",                                                // 总共:
    " \xD7\xE9\xD0\xDE\xD5\xFD\xB4\xCA",                                 // 组修正词
    "\xB2\xBB\xC4\xDC\xB2\xE5\xC8\xEB\xBF\xD5\xD7\xD6\xB4\xAE\xA3\xA1",  // 不能插入空字串！
    "\xD4\xDA\xB5\xDA#",                                                 // 在第#
    "\xD0\xD0\xB3\xF6\xCF\xD6\xCF\xE0\xCD\xAC\xB5\xC4\xD7\xD6\xB4\xAE\xA3\xA1",  // 行出现相同的字串！
    "\xD5\xD2\xB2\xBB\xB5\xBD\xCF\xE0\xC5\xE4\xB5\xC4\xD7\xD6\xB4\xAE\xA3\xA1",  // 找不到相配的字串！
    " \xD0\xDE\xD5\xFD\xC7\xB0|0",                                               // 修正前|0
    " \xD0\xDE\xD5\xFD\xBA\xF3|1",                                               // 修正后|1
    " \xC8\xAB\xB2\xBF|2",                                                       // 全部|2
};

// Tells Chinese from English without saying which Chinese, since the titles take their encoding
// from the table and not from the system.
bool ChineseSystem(unsigned code_page) {
  return platform::LanguageOfCodePage(code_page) != platform::TextLanguage::kEnglish;
}

}  // namespace

// The result refers to a constant table that lives as long as the program, so callers may keep the
// reference or its pointers.
const B5fixTexts& B5fixTextsFor(unsigned system_code_page) {
  return platform::InLanguageOf(system_code_page, kEnglish, kTraditional, kSimplified);
}

// The grid shows these in the font of the table, so their bytes must be in its encoding, whatever
// the labels use. They also end up in the saved file, whose title line on an English system reads
// Search,"Replace with".
std::vector<std::string> B5fixColumnTitles(unsigned system_code_page, int table_mode) {
  if (!ChineseSystem(system_code_page)) return {"Search", "Replace with"};
  // For example, a system on 950 editing table 1 skips this and gets the GBK titles, although its
  // labels are in Big5.
  if (table_mode == 0)
    return {"\xAD\xD7\xA5\xBF\xAB\x65", "\xAD\xD7\xA5\xBF\xAB\xE1"};  // 修正前, 修正後
  // Reached for any mode other than 0, not just for 1.
  return {"\xD0\xDE\xD5\xFD\xC7\xB0", "\xD0\xDE\xD5\xFD\xBA\xF3"};    // 修正前, 修正后
}

}  // namespace ui
