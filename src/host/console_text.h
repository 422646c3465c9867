// Text as it crosses the console: the command line and standard output carry UTF-8, the
// platform's clipboard and message boxes carry UTF-16 or bytes in a code page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/types.h"

namespace host {

inline constexpr std::size_t kNoError = static_cast<std::size_t>(-1);

// The result of a strict decode: `error_at` is the offset of the first input byte or character
// that does not fit, or kNoError.
struct DecodedUtf8 {
  std::u16string text;
  std::size_t error_at = kNoError;
};
struct DecodedHex {
  std::string bytes;
  std::size_t error_at = kNoError;
};

// Strict UTF-8: overlong forms, surrogates, code points above U+10FFFF and cut-off sequences are
// errors, so that a bad argument is reported rather than put on the clipboard half-converted.
DecodedUtf8 Utf8ToUtf16(std::string_view utf8);

// A lone surrogate becomes U+FFFD, as the console can show nothing better.
std::string Utf16ToUtf8(std::u16string_view text);

// Bytes in a code page (CP_ACP for the system's) through the platform's MultiByteToWideChar, as
// UTF-8; nullopt when the platform cannot convert the code page.
std::optional<std::string> CodePageToUtf8(UINT code_page, std::string_view bytes);

// Pairs of hex digits, either case, nothing between them ("C4e3"). An odd count reports the
// offset just past the end.
DecodedHex ParseHexBytes(std::string_view hex);

}  // namespace host
