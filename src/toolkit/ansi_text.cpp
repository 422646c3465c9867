/*
 * Converts text between UTF-8 and the ANSI code page of a character set, going through UTF-16 both
 * ways. Decoding always yields a string, while encoding yields nothing rather than altered text.
 * Two helpers work on ANSI bytes directly, stepping over characters and stripping caption markers.
 */
#include "toolkit/ansi_text.h"

#include <algorithm>

#include "platform/win32/code_page_strings.h"

namespace toolkit {

std::string AnsiToUtf8(const std::string& ansi) {
  return AnsiToUtf8(ansi, 0);
}

std::optional<std::string> Utf8ToAnsi(const std::string& utf8) {
  return Utf8ToAnsi(utf8, 0);
}

std::string AnsiToUtf8(const std::string& ansi, int charset) {
  std::u16string wide;
  if (!platform::CodePageToWide(CharsetCodePage(charset), ansi, wide))
    return std::string(ansi.size(), '?');
  std::string utf8;
  platform::WideToCodePage(CP_UTF8, wide, utf8);
  return utf8;
}

std::optional<std::string> Utf8ToAnsi(const std::string& utf8, int charset) {
  std::u16string wide;
  std::string back;
  // A bad sequence does not come back as it went in.
  if (!platform::CodePageToWide(CP_UTF8, utf8, wide) ||
      !platform::WideToCodePage(CP_UTF8, wide, back) || back != utf8)
    return std::nullopt;
  std::string ansi;
  // Set when the code page lacks a character and a substitute was written; such a result is
  // refused.
  bool used_default = false;
  if (!platform::WideToCodePage(CharsetCodePage(charset), wide, ansi, nullptr, &used_default) ||
      used_default)
    return std::nullopt;
  return ansi;
}

std::size_t AnsiCharEnd(const std::string& ansi, std::size_t at) {
  if (at >= ansi.size()) return ansi.size();
  const UINT code_page = GetACP();
  const auto byte = [&ansi](std::size_t i) { return static_cast<unsigned char>(ansi[i]); };
  const bool double_byte = code_page == 936 || code_page == 950 || code_page == 54936;
  if (!double_byte || byte(at) < 0x81 || byte(at) == 0xFF || at + 1 >= ansi.size()) return at + 1;
  // Under 54936, a second byte from 0x30 to 0x39 marks a four-byte character. A character cut
  // short ends at the string's end.
  const bool four = code_page == 54936 && byte(at + 1) >= 0x30 && byte(at + 1) <= 0x39;
  return std::min(at + (four ? 4 : 2), ansi.size());
}

std::string CaptionText(const std::string& caption) {
  std::string text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // "&File" gives "File" and "&&" gives "&"; a lone trailing ampersand is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text.push_back(caption[i]);
  }
  return text;
}

unsigned CharsetCodePage(int charset) {
  // The values of control.h's character-set constants.
  return charset == 136 ? 950 : charset == 134 ? 936 : CP_ACP;
}

}  // namespace toolkit
