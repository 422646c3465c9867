// The first half of script conversion as one table per direction: what each UTF-16 unit becomes
// in the target code page before the phrases run. Every step up to there treats a unit on its
// own, so a table of the 65,536 answers replaces them, and a text is turned into target bytes
// in one pass.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class ScriptUnits {
 public:
  // The target cannot carry the unit: it stands outside as a placeholder while the phrases run.
  static constexpr std::uint16_t kOutside = 0xFFFF;

  // codes[u]: the target code of unit u (< 0x100: one byte), or kOutside.
  explicit ScriptUnits(const std::vector<std::uint16_t>& codes);

  std::uint16_t operator[](char16_t u) const {
    return blocks_[block_of_[u >> 8] * 256u + (u & 0xFF)];
  }

  std::size_t MemoryBytes() const { return sizeof(*this) + blocks_.capacity() * 2; }

 private:
  // Blocks of 256 units; equal blocks are kept once, since most of the Basic Multilingual Plane
  // is outside both code pages.
  std::array<std::uint16_t, 256> block_of_{};
  std::vector<std::uint16_t> blocks_;
};

}  // namespace engine
