// The first half of script conversion as one table per direction: what each UTF-16 unit becomes
// in the target code page before the phrases run. Every step up to there treats a unit on its
// own, so a table of the 65,536 answers replaces them, and a text is turned into target bytes
// in one pass. Beside each code the table keeps what the target code page reads it back as, so
// that where no phrase changes a text its decoded form is known from the same pass.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class ScriptUnits {
 public:
  // The target cannot carry the unit: it stands outside as a placeholder while the phrases run.
  static constexpr std::uint16_t kOutside = 0xFFFF;

  // codes[u]: the target code of unit u (< 0x100: one byte), or kOutside. read_back[c] for every
  // code c (< 0x100: one byte, else a lead byte and the next): the one unit that the target code
  // page reads c as, where it also writes that unit as c; kNoUnit for every other code.
  static constexpr std::uint32_t kNoUnit = 0x10000;
  ScriptUnits(const std::vector<std::uint16_t>& codes, const std::vector<std::uint32_t>& read_back);

  // The table as two plain arrays, which a loop that writes bytes can keep in registers.
  struct View {
    const std::uint16_t* block_of;
    const std::uint32_t* blocks;
    // The code of `u` in the low half, and in the high half the unit that the target code page
    // reads it as (0 for a unit outside).
    std::uint32_t Entry(char16_t u) const { return blocks[block_of[u >> 8] * 256u + (u & 0xFF)]; }
  };
  View Lookup() const { return {block_of_.data(), blocks_.data()}; }

  std::uint16_t operator[](char16_t u) const {
    return static_cast<std::uint16_t>(Lookup().Entry(u));
  }

  // Whether the target code page reads `code` as one unit and writes that unit back as `code`:
  // bytes made of such codes decode a code at a time and encode to themselves.
  bool ReadsBack(std::uint16_t code) const { return read_back_[code / 64] >> (code % 64) & 1; }
  // Whether the code of every unit inside does: only then is the high half of an entry what the
  // code page reads, and the table's bytes what the code page writes.
  bool AllReadBack() const { return all_read_back_; }

  std::size_t MemoryBytes() const { return sizeof(*this) + blocks_.capacity() * 4; }

 private:
  // Blocks of 256 units; equal blocks are kept once, since most of the Basic Multilingual Plane
  // is outside both code pages.
  std::array<std::uint16_t, 256> block_of_{};
  std::vector<std::uint32_t> blocks_;
  std::array<std::uint64_t, 1024> read_back_{};
  bool all_read_back_ = true;
};

}  // namespace engine
