// The code-to-code maps between Big5 and GBK, built from the table STRTBL.
#pragma once

#include <array>
#include <cstdint>

#include "engine/types.h"

namespace engine {

// Every code from 0x8140 to 0xFEFF has an entry, at code - 0x8140.
inline constexpr std::uint16_t kFirstCode = 0x8140;
inline constexpr std::uint16_t kLastCode = 0xFEFE;
inline constexpr std::size_t kCodeCount = 32192;
// U+25A1 in each code page: the entry of a code that has no counterpart.
inline constexpr std::uint16_t kGBSquare = 0xA1F5;
inline constexpr std::uint16_t kBig5Square = 0xA1BC;

// Wherever the engine walks codes (the maps, the detector, the phrase sets), a byte of 0x81 or
// above leads a two-byte code, 0xFF included; the code pages themselves lead with 0x81-0xFE
// only (IsDBCSLeadByteEx), which is what decoding must follow.
constexpr bool IsLeadByte(unsigned char byte) {
  return byte >= 0x81;
}

struct CharMaps {
  // Entries hold the target code, lead byte in the high half.
  std::array<std::uint16_t, kCodeCount> big5_to_gb;
  std::array<std::uint16_t, kCodeCount> gb_to_big5;
};

// kind 0: the GB2312 range; kind 1: the GBK range; any other kind: false.
bool IsGBCode(std::uint16_t code, std::uint8_t kind);
bool IsBig5Code(std::uint16_t code);

// The two bytes of a code, lead byte first.
AnsiString CodeToBytes(std::uint16_t code);

// Fills both maps from a table in the STRTBL format; a bad line stops the build with a warning
// box and leaves the maps as far as they were filled.
void BuildCharMaps(CharMaps& maps, std::string_view table);

// Replaces every double-byte code in place through the maps (cdNone: leaves the bytes alone).
// Builds the tables first when no conversion has yet.
void MapCodes(AnsiString& bytes, TConvDirection direction);

// The same for bytes that a code page wrote, where 0x80 and 0xFF stand alone: those two, which
// differ between the code pages and have no counterpart in the maps, become "?".
void MapCodePageText(AnsiString& bytes, TConvDirection direction);

// The walk of both, through `map` (a code without a counterpart in it becoming `square`), for
// callers that look at the result on the way: `each(at, code)` is told where every character
// of the result starts and its code (a single byte below 0x100; a lead byte that ends the
// bytes is one of those).
template <bool kCodePageText, typename Each>
void MapCodesEach(AnsiString& bytes, const std::array<std::uint16_t, kCodeCount>& map,
                  std::uint16_t square, Each each) {
  auto* p = reinterpret_cast<unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned b = p[i];
    if (b < 0x80) {
      each(i++, b);
      continue;
    }
    if (kCodePageText && (b == 0x80 || b == 0xFF)) {
      p[i] = '?';
      each(i++, '?');
      continue;
    }
    if (!IsLeadByte(static_cast<unsigned char>(b)) || i + 1 == n) {
      each(i++, b);
      continue;
    }
    const unsigned code = b << 8 | p[i + 1];
    // Codes past the table, or below it (a trail byte under 0x40), have no counterpart.
    const std::uint16_t to =
        code >= kFirstCode && code <= kLastCode ? map[code - kFirstCode] : square;
    p[i] = static_cast<unsigned char>(to >> 8);
    p[i + 1] = static_cast<unsigned char>(to);
    each(i, to);
    i += 2;
  }
}

}  // namespace engine
