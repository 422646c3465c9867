/*
 * Turns a URL or typed text into a lower-case wildcard pattern, and provides the character-wise
 * routines that this rests on. Lowering, slash conversion and cutting all step through the text by
 * the length AnsiCharLength reports, using the system code page read at the start of each call.
 */
#include "browser/url_mask.h"

#include <algorithm>

#include "platform/win32/char_case.h"
#include "platform/win32/code_pages.h"

namespace browser {
namespace {

bool In(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

// Trail byte ranges of the multi-byte code pages a system may run in.
bool IsTrail(unsigned code_page, unsigned char c) {
  switch (code_page) {
    case 932:
      return In(c, 0x40, 0x7E) || In(c, 0x80, 0xFC);
    case 949:
      return In(c, 0x41, 0x5A) || In(c, 0x61, 0x7A) || In(c, 0x81, 0xFE);
    case 950:
      return In(c, 0x40, 0x7E) || In(c, 0xA1, 0xFE);
    default:  // 936, 54936
      return In(c, 0x40, 0x7E) || In(c, 0x80, 0xFE);
  }
}

// Calls `single(byte)` for each single-byte character; multi-byte characters pass unchanged.
template <typename Map>
std::string MapSingleBytes(const std::string& text, Map single) {
  const unsigned code_page = GetACP();
  std::string out = text;
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t length = AnsiCharLength(out, i, code_page);
    // One byte replaces one byte, so the length and the positions still to visit do not shift.
    if (length == 1) out[i] = single(out[i]);
    i += length;
  }
  return out;
}

}  // namespace

std::size_t AnsiCharLength(std::string_view text, std::size_t pos, unsigned code_page) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (pos + 1 >= text.size() || !IsDBCSLeadByteEx(code_page, byte(pos))) return 1;
  // GB18030's four-byte form: lead, digit, lead, digit.
  if (code_page == 54936 && In(byte(pos + 1), 0x30, 0x39))
    return pos + 3 < text.size() && IsDBCSLeadByteEx(code_page, byte(pos + 2)) &&
                   In(byte(pos + 3), 0x30, 0x39)
               ? 4
               : 1;
  // With a bad trail only the lead byte is consumed, and the next byte is then judged by itself:
  // in 950, A5 30 counts as two characters.
  return IsTrail(code_page, byte(pos + 1)) ? 2 : 1;
}

std::string CutAnsi(const std::string& text, std::size_t limit) {
  const unsigned code_page = GetACP();
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t length = AnsiCharLength(text, end, code_page);
    // Stops before a character that would cross the limit: "a" and a two-byte character cut at 2
    // give "a", because 1 + 2 exceeds 2.
    if (end + length > limit) break;
    end += length;
  }
  return text.substr(0, end);
}

std::string SlashesForward(const std::string& url) {
  return MapSingleBytes(url, [](char c) { return c == '\\' ? '/' : c; });
}

std::string LowerAnsi(const std::string& text) {
  return MapSingleBytes(text, [](char c) {
    CharLowerBuffA(&c, 1);
    return c;
  });
}

std::string UrlToMask(const std::string& url) {
  // Lowering comes first so that "About:Blank" meets the test below and the scheme comparison at
  // the end needs one spelling.
  std::string s = LowerAnsi(url);
  if (s == "about:blank") return s;
  // ":" is never a trail byte, so a byte search finds only real colons.
  const std::size_t colon = s.find(':');
  if (colon == std::string::npos)
    s = "http://" + s;
  else if (colon == 1)  // a drive letter
    s = "file:///" + s;
  s = SlashesForward(s);

  // Searched again because a prefix may have been added; by now there is always a colon.
  const std::size_t split = s.find(':');
  const std::string scheme = s.substr(0, split + 1);
  std::string rest = s.substr(split + 1);
  // Drops however many slashes were typed, as the last line puts back the right number. A rest of
  // slashes alone becomes empty and then "*".
  rest.erase(0, std::min(rest.find_first_not_of('/'), rest.size()));
  if (rest.empty() || rest.back() == '/')
    rest += '*';
  else if (rest.find('/') == std::string::npos)  // a host alone
    rest += "/*";
  return scheme + (scheme == "file:" ? "///" : "//") + rest;
}

}  // namespace browser
