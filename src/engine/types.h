// The engine's string and enumeration types.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Bytes in a code page (Big5, GBK, UTF-8) or a raw byte stream.
using AnsiString = std::string;
// UTF-16 code units.
using WideString = std::u16string;

// The target script of a conversion.
enum TConvDirection : std::uint8_t {
  cdToTraditional = 0,  // Big5 side, code page 950
  cdToSimplified = 1,   // GB side, code page 936
  cdNone = 2,           // only a change of encoding
};

enum TTextEncoding : std::uint8_t {
  teUTF16LE = 0,
  teUTF16BE = 1,
  teUTF8 = 2,
  teGBK = 3,
  teBig5 = 4,
  teUnknown = 5,
};

inline constexpr unsigned kGBKCodePage = 936;
inline constexpr unsigned kBig5CodePage = 950;

}  // namespace engine
