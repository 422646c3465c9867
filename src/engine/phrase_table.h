// One set of phrase tables (keys, replacements, index by first character) and phrase replacement.
#pragma once

#include <array>
#include <cstdint>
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
  // every key; call once the table is complete. Without it every range is tried key by key.
  void Seal();
  // The range of `index` is sealed as holding only keys that start with its character, in
  // descending order.
  bool Ordered(std::size_t i) const { return (Flags(i) & kOrdered) != 0; }
  // False when no key of the ordered range of `index` goes on with bytes `next`, `after` after
  // its first character (`after` -1: the key ends after `next`); true may be by chance, as bits
  // are shared.
  bool MayFollow(std::size_t i, int next, int after) const {
    return follows_[FollowBit(i, next, after)];
  }

  // False only when no key can start at `in` (which starts with a character of index `i` and
  // `width` bytes, `rest` bytes in all); true also by chance, as follow bits are shared. Mostly
  // false, and worked out without branches, so that the text's characters with phrases and
  // without them, which alternate at random, cost no mispredicted jump.
  bool MayStartAt(std::size_t i, const unsigned char* in, std::size_t rest,
                  std::size_t width) const {
    if (!sealed_) return index.Has(i);
    const unsigned flags = Flags(i);
    unsigned may = flags & (kUnordered | kLone);
    if (rest > width) {
      const int next = in[width];
      may |= flags >> kShortShift & follows_.Bit(FollowBit(i, next, -1));
      if (rest > width + 1) may |= follows_.Bit(FollowBit(i, next, in[width + 1]));
    }
    return may != 0;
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
  static constexpr int kFollowBits = 18;
  static std::size_t FollowBit(std::size_t i, int next, int after);
  void MarkInner(std::string_view key);
  bool sealed_ = false;
  // Four bits per index, side by side, so that one word answers all that a character asks.
  static constexpr unsigned kOrdered = 1;
  static constexpr unsigned kUnordered = 2;  // a range with keys, not ordered: tried key by key
  static constexpr unsigned kLone = 4;       // an ordered range with a key of its character alone
  static constexpr unsigned kShortShift =
      3;  // ... with a key of one byte after its first character
  unsigned Flags(std::size_t i) const {
    return static_cast<unsigned>(flags_[i / 16] >> (i % 16 * 4)) & 0xFu;
  }
  void SetFlags(std::size_t i, unsigned flags) {
    flags_[i / 16] |= std::uint64_t{flags} << (i % 16 * 4);
  }
  std::array<std::uint64_t, (kFixIndexSize + 15) / 16> flags_{};
  BitSet<std::size_t{1} << kFollowBits> follows_;
  BitSet<kFixIndexSize> inner_;
};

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

}  // namespace engine
