/*
 * Lower-cases in one pass: ASCII letters by arithmetic, other single bytes by way of UTF-16 and
 * back.
 */
#include "platform/win32/char_case.h"

#include <unicode/uchar.h>

#include "platform/win32/code_pages.h"

DWORD CharLowerBuffA(char* text, DWORD length) {
  if (!text) return 0;
  const UINT code_page = GetACP();
  for (DWORD i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 'A' && byte <= 'Z') {
      text[i] = static_cast<char>(byte + ('a' - 'A'));
      continue;
    }
    if (byte < 0x80) continue;
    // A trail byte can have the value of an ASCII letter, so reading it alone would corrupt the
    // character.
    if (IsDBCSLeadByteEx(code_page, byte)) {
      ++i;  // the trail byte goes with it
      continue;
    }
    WCHAR wide = 0;
    if (MultiByteToWideChar(code_page, 0, text + i, 1, &wide, 1) != 1) continue;
    const UChar32 lower = u_tolower(wide);
    if (lower == wide || lower > 0xFFFF) continue;
    const auto unit = static_cast<WCHAR>(lower);
    char out[4];
    BOOL used_default = FALSE;
    // Under 1252, 0xC4 becomes U+00C4, then U+00E4, then 0xE4.
    if (WideCharToMultiByte(code_page, 0, &unit, 1, out, sizeof out, nullptr, &used_default) == 1 &&
        !used_default)
      text[i] = out[0];
  }
  return length;
}
