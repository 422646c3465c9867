// The index of a phrase set: for each of the 32,320 character indexes, the lines of the key list
// whose keys start with that character. Few characters start a phrase, so the entries are kept
// densely, found through a bit per character and a running count, in a few kilobytes instead
// of a quarter megabyte that would fall out of the cache on every lookup.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace engine {

// Double-byte characters take code - 0x8140; single bytes take byte + 32,191.
inline constexpr std::size_t kFixIndexSize = 32320;
inline constexpr std::int32_t kSingleByteIndexBase = 32191;

// The lines of the key list, inclusive, whose keys start with one character; First -1: none.
struct TFixIndexEntry {
  std::int32_t First = -1;
  std::int32_t Last = -1;
};

class FixIndex {
 public:
  FixIndex() { counts_.fill(0); }

  bool Has(std::size_t i) const { return words_[i / 64] >> (i % 64) & 1; }
  // The entry of character index `i`; First -1 when no key starts with it.
  TFixIndexEntry operator[](std::size_t i) const {
    return Has(i) ? entries_[Rank(i)] : TFixIndexEntry{};
  }

  // Sets the entry of `i`; an entry whose First is -1 removes it.
  void Set(std::size_t i, TFixIndexEntry entry);
  void SetLast(std::size_t i, std::int32_t last) {
    if (Has(i)) entries_[Rank(i)].Last = last;
  }
  void Clear();

  std::size_t MemoryBytes() const {
    return sizeof(*this) + entries_.capacity() * sizeof(TFixIndexEntry);
  }

 private:
  static constexpr std::size_t kWords = (kFixIndexSize + 63) / 64;
  // Entries of the indexes before `i`.
  std::size_t Rank(std::size_t i) const {
    return counts_[i / 64] + static_cast<std::size_t>(std::popcount(
                                 words_[i / 64] & ((std::uint64_t{1} << (i % 64)) - 1)));
  }

  std::array<std::uint64_t, kWords> words_{};
  std::array<std::uint32_t, kWords> counts_;  // entries before each word
  std::vector<TFixIndexEntry> entries_;       // in index order
};

}  // namespace engine
