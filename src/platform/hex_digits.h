// Hexadecimal digits, the one table and the one reading of them that the tree shares.
#pragma once

#include <string>

namespace platform {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// The value of one digit of either case, or -1 for any other character (of any width).
constexpr int HexDigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// Two upper-case digits, high first.
inline void AppendHexByte(std::string& out, unsigned char byte) {
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 15];
}

}  // namespace platform
