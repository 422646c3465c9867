// The locale's comparison of texts (CompareStringA with the user's default locale and no
// flags), and sort keys that order as it does (LCMapStringA with LCMAP_SORTKEY).
//
// Texts are bytes of the system code page and end at their first NUL byte. The user's locale
// follows the system code page: Simplified Chinese (pinyin order) for 936 and 54936,
// Traditional Chinese (stroke order) for 950, English for every other. Case counts, lower case
// first where the letters are otherwise equal. Safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// -1, 0 or 1 as `a` sorts before, with or after `b`.
int CompareAnsiText(std::string_view a, std::string_view b);

// Comparing two keys byte by byte (unsigned, a prefix first) gives CompareAnsiText's answer for
// their texts.
std::string AnsiSortKey(std::string_view text);

}  // namespace platform
