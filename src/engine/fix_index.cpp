/*
 * Edits the sparse index in place, keeping three things in step: the bit per character, the dense
 * entries in index order, and each word's count of the entries before it.
 */
#include "engine/fix_index.h"

namespace engine {

void FixIndex::Set(std::size_t i, TFixIndexEntry entry) {
  const std::size_t rank = Rank(i);
  const std::size_t word = i / 64;
  const std::uint64_t bit = std::uint64_t{1} << (i % 64);
  if (Has(i)) {
    if (entry.First >= 0) {
      entries_[rank] = entry;
      return;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(rank));
    words_[word] &= ~bit;
    // Later words alone count this entry.
    for (std::size_t w = word + 1; w < kWords; ++w) --counts_[w];
    return;
  }
  if (entry.First < 0) return;
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(rank), entry);
  words_[word] |= bit;
  for (std::size_t w = word + 1; w < kWords; ++w) ++counts_[w];
}

void FixIndex::Clear() {
  words_.fill(0);
  counts_.fill(0);
  entries_.clear();
}

}  // namespace engine
