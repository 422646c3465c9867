/*
 * Collects running Chinese text from the gettext catalogues of one locale and brings it to a
 * wanted size. LoadCorpus drives it: each .mo file goes through msgunfmt, the PO text that comes
 * back is filtered entry by entry into one UTF-8 string, and that string is decoded to UTF-16 once
 * and then repeated. A missing folder, tool or translation only adds nothing on the way, and an
 * empty result at the end selects the built-in passage.
 */
#include "corpus.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace bench {
namespace {

// The same passage stands below in Traditional script. It has characters whose counterpart depends
// on the word: 里 becomes 裡 in 车厢里 but stays as it is in 海里.
constexpr std::u16string_view kBuiltinSimplified =
    u"今天的天气很好，气温大约二十度，我们决定坐火车去海边看看。车厢里很安静，"
    u"窗外的田野和村庄一闪而过，邻座的老人一边看报纸一边和我们聊天。\n"
    u"到了码头，船长告诉我们这条航线大约有十五海里，天气好的时候只需要一个小时。"
    u"他说年轻时在远洋货轮上工作，见过很多国家的港口，并且学会了几种语言。\n"
    u"回城以后，我去理发店剪了头发，理发师建议我把头发留长一点，说这样更适合秋天。"
    u"晚上我在图书馆借了两本关于历史和地理的书，准备周末在家里慢慢看。\n"
    u"这个城市的面馆很多，每家的面条味道都不一样。我们点了牛肉面和几个小菜，"
    u"吃完以后沿着河边散步，一直走到很晚才回去。\n";

constexpr std::u16string_view kBuiltinTraditional =
    u"今天的天氣很好，氣溫大約二十度，我們決定坐火車去海邊看看。車廂裡很安靜，"
    u"窗外的田野和村莊一閃而過，鄰座的老人一邊看報紙一邊和我們聊天。\n"
    u"到了碼頭，船長告訴我們這條航線大約有十五海里，天氣好的時候只需要一個小時。"
    u"他說年輕時在遠洋貨輪上工作，見過很多國家的港口，並且學會了幾種語言。\n"
    u"回城以後，我去理髮店剪了頭髮，理髮師建議我把頭髮留長一點，說這樣更適合秋天。"
    u"晚上我在圖書館借了兩本關於歷史和地理的書，準備週末在家裡慢慢看。\n"
    u"這個城市的麵館很多，每家的麵條味道都不一樣。我們點了牛肉麵和幾個小菜，"
    u"吃完以後沿著河邊散步，一直走到很晚才回去。\n";

std::vector<std::filesystem::path> Catalogues(const std::string& locale) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  const std::filesystem::path dir = "/usr/share/locale/" + locale + "/LC_MESSAGES";
  // The constructor and increment both report through `error` instead of throwing, so a locale
  // that is not installed gives an empty list.
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == ".mo") found.push_back(it->path());
  }
  // Directory order is arbitrary; sorted, two runs measure the same text.
  std::sort(found.begin(), found.end());
  return found;
}

// Inside single quotes the shell takes everything literally but the quote itself, which has to
// close the string, stand escaped and open it again: a'b becomes 'a'\''b'.
std::string ShellQuote(const std::string& s) {
  std::string quoted = "'";
  for (const char c : s) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string Decompile(const std::filesystem::path& catalogue) {
  // With its messages thrown away and its exit status unread, a failing msgunfmt shows only as
  // empty or shorter text.
  const std::string command = "msgunfmt -- " + ShellQuote(catalogue.string()) + " 2>/dev/null";
  std::string po;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return po;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) po.append(buffer, n);
  ::pclose(pipe);
  return po;
}

// The text of one quoted PO string, with its C escapes undone; control escapes are dropped.
void AppendUnquoted(std::string_view quoted, std::string& out) {
  // The outer quotes are the first and the last on the line, so a keyword before them is passed
  // over: msgstr "ab" gives ab.
  const std::size_t open = quoted.find('"');
  const std::size_t close = quoted.rfind('"');
  if (open == std::string_view::npos || close <= open) return;
  const std::string_view body = quoted.substr(open + 1, close - open - 1);
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 == body.size()) {
      out += body[i];
      continue;
    }
    switch (body[++i]) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      default:
        break;
    }
  }
}

// True when most of the UTF-8 text is Han or CJK punctuation (U+3000 and up, three-byte
// sequences) and it holds some Han of U+4000..U+9FFF: help texts that are mostly option names
// and format strings are left out, so the corpus reads like running Chinese text.
bool MostlyHan(std::string_view utf8) {
  std::size_t chars = 0;
  std::size_t wide = 0;
  bool han = false;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    // Continuation bytes are passed over so that a three-byte character counts once; blanks count
    // on neither side.
    if ((b & 0xC0) == 0x80 || b == ' ' || b == '\n' || b == '\t') continue;
    ++chars;
    if (b >= 0xE3 && b <= 0xEF) ++wide;
    if (b >= 0xE4 && b <= 0xE9) han = true;
  }
  // 中文ab has 4 characters, 2 of them wide, and passes with 4 >= 4; one more letter makes it 4 >= 5
  // and it fails. Empty text fails through `han`.
  return han && wide * 2 >= chars;
}

// Appends the translations (msgstr) of a PO text that are mostly Han, one per line; the header
// is skipped, as are the source strings.
void AppendTranslations(std::string_view po, std::string& out) {
  enum class Field { kNone, kMsgid, kMsgstr, kOther };
  Field field = Field::kNone;
  std::string msgid;
  std::string msgstr;
  // Ends the field being read. msgid is left alone, since it is needed until the msgstr after it
  // is complete; an empty one marks the header. MostlyHan refuses an empty msgstr, so back() has a
  // character to read.
  const auto finish = [&] {
    if (field == Field::kMsgstr && !msgid.empty() && MostlyHan(msgstr)) {
      out += msgstr;
      if (msgstr.back() != '\n') out += '\n';
    }
    msgstr.clear();
    field = Field::kNone;
  };
  while (!po.empty()) {
    const std::size_t lf = po.find('\n');
    const std::string_view line = po.substr(0, lf);
    po.remove_prefix(lf == std::string_view::npos ? po.size() : lf + 1);
    if (line.starts_with('"')) {
      if (field == Field::kMsgid) AppendUnquoted(line, msgid);
      if (field == Field::kMsgstr) AppendUnquoted(line, msgstr);
    } else if (line.starts_with("msgid_plural")) {
      // The plural's continuation lines must not run into msgid, which keeps the singular for the
      // msgstr[0] and msgstr[1] that follow.
      finish();
      field = Field::kOther;
    } else if (line.starts_with("msgid ")) {
      finish();
      field = Field::kMsgid;
      msgid.clear();
      AppendUnquoted(line, msgid);
    } else if (line.starts_with("msgstr")) {
      // Each msgstr[n] closes the one before it, so plural forms are judged and written one by
      // one.
      finish();
      field = Field::kMsgstr;
      AppendUnquoted(line, msgstr);
    } else {
      finish();
      if (line.starts_with("msgctxt")) field = Field::kOther;
    }
  }
  finish();
}

// Adds whole copies only, so the result can pass min_units by less than one text: 4 units repeated
// to at least 10 give 12. Empty text has to return early, as it would never reach the size.
std::u16string RepeatToSize(std::u16string_view text, std::size_t min_units) {
  std::u16string out;
  if (text.empty()) return out;
  out.reserve(min_units + text.size());
  while (out.size() < min_units) out += text;
  return out;
}

bool IsHan(char16_t u) {
  return (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF);
}

}  // namespace

std::u16string FromUtf8(std::string_view utf8) {
  std::u16string wide(utf8.size(), u'\0');  // never more units than bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  // Text that exactly fills the buffer, as pure ASCII does, makes ICU warn of a missing
  // terminator, which U_SUCCESS still accepts.
  wide.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return wide;
}

std::string ToUtf8(std::u16string_view text) {
  // Three bytes for each unit are enough: a surrogate pair needs 4 bytes for its 2 units, and a
  // lone surrogate becomes U+FFFD, which takes 3.
  std::string utf8(text.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &length, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  utf8.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return utf8;
}

Corpus LoadCorpus(const std::string& locale, std::size_t min_units) {
  const std::u16string_view builtin = locale == "zh_TW" ? kBuiltinTraditional : kBuiltinSimplified;
  const std::vector<std::filesystem::path> catalogues = Catalogues(locale);
  std::string utf8;
  for (const auto& catalogue : catalogues) AppendTranslations(Decompile(catalogue), utf8);
  std::u16string text = FromUtf8(utf8);
  Corpus corpus;
  const std::size_t units = text.size();
  if (text.empty()) {
    std::fprintf(stderr, "note: no %s message catalogues could be read; using the built-in text\n",
                 locale.c_str());
    corpus.text = RepeatToSize(builtin, min_units);
    corpus.origin = "built-in text";
  } else {
    corpus.text = RepeatToSize(text, min_units);
    corpus.origin = std::to_string(catalogues.size()) + " " + locale + " catalogues, " +
                    std::to_string(units) + " units";
    if (corpus.text.size() > units) corpus.origin += " repeated";
  }
  const auto han = std::count_if(corpus.text.begin(), corpus.text.end(), IsHan);
  // The share is rounded down. min_units must be above 0, since the size of the buffer is the
  // divisor.
  corpus.origin += ", " + std::to_string(corpus.text.size()) + " units in the buffer, " +
                   std::to_string(han * 100 / static_cast<std::ptrdiff_t>(corpus.text.size())) +
                   "% Han";
  return corpus;
}

}  // namespace bench
