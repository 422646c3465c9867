/*
 * Drives FixIndex with a fixed-seed run of random edits beside a plain array, then compares the
 * two at each index and checks that Clear empties the index.
 */
#include "engine/fix_index.h"

#include <gtest/gtest.h>

#include <random>

namespace engine {
namespace {

// Sets and removals in any order must read back as a plain array of entries would.
TEST(FixIndexTest, AgreesWithAPlainArray) {
  std::mt19937 random(7);
  std::vector<TFixIndexEntry> plain(kFixIndexSize);
  FixIndex index;
  for (int step = 0; step < 20000; ++step) {
    // About half the steps crowd onto bits 0 to 2 of the first 200 words, so that entries there
    // are often replaced or removed.
    const std::size_t i =
        random() % 2 ? random() % kFixIndexSize : random() % 200 * 64 + random() % 3;
    const TFixIndexEntry entry = random() % 4 ? TFixIndexEntry{step, step + 5} : TFixIndexEntry{};
    plain[i] = entry.First >= 0 ? entry : TFixIndexEntry{};
    index.Set(i, entry);
    if (step % 7 == 0 && plain[i].First >= 0) {
      plain[i].Last = step * 2;
      index.SetLast(i, step * 2);
    }
  }
  for (std::size_t i = 0; i < kFixIndexSize; ++i) {
    ASSERT_EQ(index.Has(i), plain[i].First >= 0) << i;
    ASSERT_EQ(index[i].First, plain[i].First) << i;
    if (plain[i].First >= 0) {
      ASSERT_EQ(index[i].Last, plain[i].Last) << i;
    }
  }
  index.Clear();
  EXPECT_FALSE(index.Has(kFixIndexSize - 1));
  EXPECT_EQ(index[0].First, -1);
}

}  // namespace
}  // namespace engine
