// One set of phrase tables (keys, replacements, index by first character) and phrase replacement.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/fix_index.h"
#include "engine/string_list.h"
#include "engine/types.h"

namespace engine {

// A fixed set of bits, tested inline: the replacement loop asks several for every character.
template <std::size_t kBits>
class BitSet {
 public:
  bool operator[](std::size_t i) const { return Bit(i) != 0; }
  // 0 or 1, to be combined with | where a branch is not wanted.
  unsigned Bit(std::size_t i) const {
    return static_cast<unsigned>(words_[i / 64] >> (i % 64) & 1);
  }
  void Set(std::size_t i) { words_[i / 64] |= std::uint64_t{1} << (i % 64); }
  void Reset() { words_.fill(0); }

 private:
  std::array<std::uint64_t, (kBits + 63) / 64> words_{};
};

// Keys in descending byte order, so that a longer phrase is tried before its beginning; of equal
// keys the first wins. Immutable once built and sealed: a reload builds a new set.
struct PhraseTable {
  StringList keys;
  StringList values;
  FixIndex index;

  // Records which key ranges are in order, so that replacement can search them instead of trying
  // every key, and which characters may start a key before which others; call once the table is
  // complete. Without it every range is tried key by key.
  void Seal();
  bool Sealed() const { return sealed_; }
  // The range of `index` is sealed as holding only keys that start with its character, in
  // descending order.
  bool Ordered(std::size_t i) const { return (Flags(i) & kOrdered) != 0; }
  // The same range holds a key of its character and one more byte, a lead byte (which reaches
  // into every character that starts with it).
  bool HasShortKey(std::size_t i) const { return (Flags(i) & kShort) != 0; }

  // False only when no key of a sealed table can start with the character of index `i` (or
  // kFixIndexSize: none) where `next` is the code of the character after it (as the keys are
  // read: below 0x100 one byte, else a lead byte and the next); true also by chance, as bits
  // are shared. Mostly false, and one word of bits each: the replacement asks it for every
  // character.
  bool MayStartBefore(std::size_t i, unsigned next) const {
    return (always_.Bit(i) | PairBits(i, next)) != 0;
  }

  // Whether some key holds the character of index `i` after its first character (also where a
  // key ends in the middle of one); true for a table that is not sealed, which has not looked.
  // A text can be cut before a character that no key holds so: no phrase reaches across.
  bool HoldsAfterFirst(std::size_t i) const { return !sealed_ || inner_[i]; }

  // Bytes held, for the memory figures.
  std::size_t MemoryBytes() const {
    return sizeof(*this) - sizeof(index) + index.MemoryBytes() + keys.MemoryBytes() +
           values.MemoryBytes();
  }

 private:
  void MarkInner(std::string_view key);
  void MarkStart(std::size_t i, std::string_view rest);
  bool sealed_ = false;
  static constexpr unsigned kOrdered = 1;
  static constexpr unsigned kUnordered = 2;  // a range with keys, not ordered: tried key by key
  static constexpr unsigned kLone = 4;       // an ordered range with a key of its character alone
  static constexpr unsigned kShort = 8;      // ... with a key of one lead byte after it
  unsigned Flags(std::size_t i) const {
    return static_cast<unsigned>(flags_[i / 16] >> (i % 16 * 4)) & 0xFu;
  }
  void SetFlags(std::size_t i, unsigned flags) {
    flags_[i / 16] |= std::uint64_t{flags} << (i % 16 * 4);
  }
  // A pair of a first character and the next sets two bits of one word, which hashing the pair
  // picks: 0 or 1.
  static constexpr int kPairWordBits = 12;
  static std::uint64_t PairHash(std::size_t i, unsigned next) {
    return (static_cast<std::uint64_t>(i) << 16 ^ next) * 0x9E3779B97F4A7C15u;
  }
  static std::uint64_t PairMask(std::uint64_t h) {
    return std::uint64_t{1} << (h >> 40 & 63) | std::uint64_t{1} << (h >> 46 & 63);
  }
  unsigned PairBits(std::size_t i, unsigned next) const {
    const std::uint64_t h = PairHash(i, next);
    const std::uint64_t mask = PairMask(h);
    return (pairs_[h >> (64 - kPairWordBits)] & mask) == mask ? 1 : 0;
  }
  void SetPair(std::size_t i, unsigned next) {
    const std::uint64_t h = PairHash(i, next);
    pairs_[h >> (64 - kPairWordBits)] |= PairMask(h);
  }
  std::array<std::uint64_t, (kFixIndexSize + 15) / 16> flags_{};
  // Characters at which a key is looked for whatever follows: a range that is not ordered, or
  // one with a key of its character alone or of one lead byte more. One bit past the index,
  // never set, answers for characters that have none.
  BitSet<kFixIndexSize + 1> always_;
  std::array<std::uint64_t, std::size_t{1} << kPairWordBits> pairs_{};
  BitSet<kFixIndexSize> inner_;
};

// The index of a character of `code` (below 0x100 one byte, else a lead byte and the next) as
// the keys read it: kFixIndexSize where it has none, as for a lead byte alone.
inline unsigned CodeIndex(unsigned code) {
  if (code < 0x100)
    return code < 0x81 ? code + kSingleByteIndexBase : static_cast<unsigned>(kFixIndexSize);
  return std::min(code - 0x8140u, static_cast<unsigned>(kFixIndexSize));
}

// The index of the character that starts at `bytes`, or -1 when it has none.
std::int32_t CharIndex(std::string_view bytes);

// The lines of a phrase resource: each ended by LF, the last one's LF adding no empty line.
StringList SplitLines(std::string_view data);

// Applies 12-byte index records (index, First, Last; little-endian). Records that point outside
// the index or the key list are skipped.
void ApplyIndexRecords(PhraseTable& table, std::string_view records);

// A table from its three resources (keys, values, index records).
PhraseTable PhraseTableFromResources(std::string_view keys, std::string_view values,
                                     std::string_view records);

// Greedy, left to right on character boundaries; replacements are not scanned again.
AnsiString ReplacePhrases(std::string_view input, const PhraseTable& table);
// The same into `out`; false, with `out` untouched, when no phrase occurs (so a text without
// phrases is not copied).
bool ReplacePhrasesInto(std::string_view input, const PhraseTable& table, AnsiString& out);

// A character at which a key may start: where it stands in the bytes, and the caller's own mark
// of it, handed back with the phrase found there.
struct PhraseStart {
  std::uint32_t at;
  std::uint32_t mark;
};
struct PhraseHit {
  PhraseStart start;
  std::uint32_t key;  // its line in the key list
};

// The phrases that ReplacePhrasesInto replaces in `input`, in order, looked for only at
// `starts`: for a caller that has read the characters already and asked the sealed table's
// MayStartBefore of each. `starts` are where characters start, in order, and hold every one
// that MayStartBefore lets a key start at. Should a key end inside a character, the walk would
// go on apart from the caller's characters: false then, with the hits up to that key.
bool FindPhrases(std::string_view input, const PhraseTable& table,
                 std::span<const PhraseStart> starts, std::vector<PhraseHit>& hits);

// The characters of `key` (every lead byte taking the byte after it), or -1 where the last
// lead byte has none.
int CharacterCount(std::string_view key);

}  // namespace engine
