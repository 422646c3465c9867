// One set of phrase tables (keys, replacements, index by first character) and phrase replacement.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/fix_index.h"
#include "engine/string_list.h"
#include "engine/types.h"

namespace engine {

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
  bool Ordered(std::size_t i) const { return ordered_[i]; }
  // False when no key of the ordered range of `index` goes on with byte `next` after its first
  // character (true may be by chance: bits are shared).
  bool MayFollow(std::size_t i, int next) const { return follows_[FollowBit(i, next)]; }

  // Bytes held, for the memory figures.
  std::size_t MemoryBytes() const {
    return sizeof(*this) - sizeof(index) + index.MemoryBytes() + keys.MemoryBytes() +
           values.MemoryBytes();
  }

 private:
  static std::size_t FollowBit(std::size_t i, int next);
  std::bitset<kFixIndexSize> ordered_;
  std::bitset<0x10000> follows_;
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

}  // namespace engine
