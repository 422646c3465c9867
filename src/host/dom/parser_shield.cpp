/*
 * Works on UTF-16 text in two passes. Protect first notes which private-use high surrogates the
 * page already has and whether anything needs moving, then writes each such character as a pair: a
 * free high surrogate and a low one that carries the character's slot. Restore reverses this by
 * arithmetic, with high_ as the only state, so it belongs after Protect on the same object;
 * another Protect forgets the earlier choice.
 */
#include "host/dom/parser_shield.h"

#include <bitset>
#include <cstdint>

namespace host::dom {
namespace {

// Blocks of 1024 supplementary private-use characters, each with one high surrogate:
// U+F0000 up to U+10FBFF (the last block holds U+10FFFE/F, which the parser replaces).
constexpr char16_t kFirstHigh = 0xDB80;
constexpr char16_t kLastHigh = 0xDBFE;

bool IsLow(char16_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

// A character's place in the block (0 to 255), or -1 when the parser keeps it.
int Slot(char32_t c) {
  if (c <= 0x1F) return c == '\t' || c == '\n' || c == '\f' || c == '\r' ? -1 : static_cast<int>(c);
  if (c >= 0x7F && c <= 0x9F) return static_cast<int>(c);
  if (c >= 0xFDD0 && c <= 0xFDEF) return static_cast<int>(c - 0xFD00);
  // The last two code points of each plane get two slots per plane: U+1FFFE gives 0xA0 + 2 * 1 + 0
  // = 0xA2. Plane 16 ends at 0xC1, below 0xD0 where U+FDD0 lands, so the ranges never overlap and
  // FromSlot can tell them apart.
  if ((c & 0xFFFE) == 0xFFFE) return 0xA0 + 2 * static_cast<int>(c >> 16) + static_cast<int>(c & 1);
  return -1;
}

char32_t FromSlot(int slot) {
  if (slot >= 0xD0) return 0xFD00 + static_cast<char32_t>(slot);
  if (slot >= 0xA0)
    return static_cast<char32_t>((slot - 0xA0) / 2) << 16 | 0xFFFE | ((slot - 0xA0) & 1);
  return static_cast<char32_t>(slot);
}

char32_t PairAt(const std::u16string& text, std::size_t i) {
  return 0x10000 + ((char32_t{text[i]} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
}

bool IsPair(const std::u16string& text, std::size_t i) {
  return text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && IsLow(text[i + 1]);
}

}  // namespace

void ParserShield::Protect(std::u16string& text) {
  high_ = 0;
  bool needed = false;
  std::bitset<kLastHigh - kFirstHigh + 1> used;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsPair(text, i)) {
      if (text[i] >= kFirstHigh && text[i] <= kLastHigh) used.set(text[i] - kFirstHigh);
      needed = needed || Slot(PairAt(text, i)) >= 0;
      ++i;
    } else {
      needed = needed || Slot(text[i]) >= 0;
    }
  }
  if (!needed) return;
  // Testing high_ in the condition ends the search at the first free surrogate from the top.
  for (char16_t high = kLastHigh; high >= kFirstHigh && !high_; --high)
    if (!used.test(high - kFirstHigh)) high_ = high;
  if (!high_) return;

  std::u16string shielded;
  // A moved character below U+10000 grows from one unit to two, hence the spare sixteenth.
  shielded.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool pair = IsPair(text, i);
    const int slot = Slot(pair ? PairAt(text, i) : text[i]);
    if (slot < 0) {
      shielded += text[i];
      if (pair) shielded += text[++i];
      continue;
    }
    shielded += high_;
    shielded += static_cast<char16_t>(0xDC00 + slot);
    if (pair) ++i;
  }
  text = std::move(shielded);
}

void ParserShield::Restore(std::u16string& text) const {
  if (!high_ || text.find(high_) == std::u16string::npos) return;
  std::u16string restored;
  restored.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Slots fill only the low surrogates 0xDC00 to 0xDCFF; any other unit is copied unchanged.
    if (text[i] != high_ || i + 1 == text.size() || !IsLow(text[i + 1]) ||
        text[i + 1] - 0xDC00 > 0xFF) {
      restored += text[i];
      continue;
    }
    const char32_t c = FromSlot(text[++i] - 0xDC00);
    if (c < 0x10000) {
      restored += static_cast<char16_t>(c);
    } else {
      restored += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      restored += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  text = std::move(restored);
}

}  // namespace host::dom
