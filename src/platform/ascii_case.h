// Names that compare without regard to the case of their ASCII letters (registry keys, resource
// names, key names); other bytes, those of a code page's characters too, compare as they are.
#pragma once

#include <algorithm>
#include <string_view>

namespace platform {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, AsciiLower, AsciiLower);
}

}  // namespace platform
