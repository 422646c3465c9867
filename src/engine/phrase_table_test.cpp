#include "engine/phrase_table.h"

#include <gtest/gtest.h>

#include "engine/tables.h"
#include "engine/test_bytes.h"

namespace engine {
namespace {

std::string Record(std::int32_t index, std::int32_t first, std::int32_t last) {
  std::string r;
  for (std::int32_t v : {index, first, last})
    for (int i = 0; i < 4; ++i)
      r.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i)));
  return r;
}

TEST(PhraseTableTest, CharIndexCoversSingleAndDoubleBytes) {
  EXPECT_EQ(CharIndex(Bytes({0x00})), 32191);
  EXPECT_EQ(CharIndex(Bytes({0x80})), 32319);
  EXPECT_EQ(CharIndex(Bytes({0x81, 0x40})), 0);
  EXPECT_EQ(CharIndex(Bytes({0xFE, 0xFE})), 0xFEFE - 0x8140);
  EXPECT_EQ(CharIndex(Bytes({0x81, 0x3F})), -1);
  EXPECT_EQ(CharIndex(Bytes({0xFF, 0x80})), -1);
  EXPECT_EQ(CharIndex(Bytes({0xB5})), -1);
}

TEST(PhraseTableTest, SplitLinesKeepsEmptyLinesButNotTheLastEnd) {
  EXPECT_EQ(SplitLines("a\n\nb\n"), (std::vector<AnsiString>{"a", "", "b"}));
  EXPECT_EQ(SplitLines("a\nb"), (std::vector<AnsiString>{"a", "b"}));
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(PhraseTableTest, LongerKeyFirstAndFirstOfEqualKeysWins) {
  // Keys starting with "a", in descending order, then one starting with "b".
  PhraseTable table = PhraseTableFromResources(
      "abc\nab\nab\nb\n", "X\nY\nZ\n\n", Record('a' + 32191, 0, 2) + Record('b' + 32191, 3, 3));
  EXPECT_EQ(ReplacePhrases("abcab", table), "XY");
  EXPECT_EQ(ReplacePhrases("aab", table), "aY");
  // Replacements are written as they stand, never scanned again; an empty one deletes the key.
  EXPECT_EQ(ReplacePhrases("bab", table), "Y");
  EXPECT_EQ(ReplacePhrases("", table), "");
}

TEST(PhraseTableTest, SealedTablesKnowWhichCharactersTheirKeysHoldAfterTheFirst) {
  // Keys "abc", "d" + A4 40, and one that ends on the lead byte B0.
  PhraseTable table = PhraseTableFromResources(
      "abc\nd\xA4\x40\n\xA4\x40\xB0\n", "X\nY\nZ\n",
      Record('a' + 32191, 0, 0) + Record('d' + 32191, 1, 1) + Record(0xA440 - 0x8140, 2, 2));
  const auto inner = [&table](int index) { return table.HoldsAfterFirst(index); };
  EXPECT_TRUE(inner('b' + 32191));
  EXPECT_TRUE(inner('c' + 32191));
  EXPECT_FALSE(inner('a' + 32191));  // only ever a first character
  EXPECT_FALSE(inner('X' + 32191));  // replacements do not count
  EXPECT_TRUE(inner(0xA440 - 0x8140));
  EXPECT_FALSE(inner(0xA441 - 0x8140));
  EXPECT_TRUE(inner(0xB040 - 0x8140));
  EXPECT_TRUE(inner(0xB0FE - 0x8140));
  EXPECT_FALSE(inner(0xB140 - 0x8140));
  // A table that was never sealed cannot tell, and says so.
  EXPECT_TRUE(PhraseTable().HoldsAfterFirst('a' + 32191));
}

// A sealed table looks for keys only where its bits let it; on text made of its keys' bytes it
// must replace what trying every key at every character does. The keys: one-byte and two-byte
// characters after the first, one lead byte more (which reaches into the next character), a
// character alone, a range out of order, and a double-byte first character.
TEST(PhraseTableTest, SealedBitsNeverHideAKey) {
  const std::string keys[] = {
      "a\xA4\x40"
      "b",
      "a\xA4\x40",
      "ab",
      "b\xA4",
      "c",
      "xy",
      "xz",
      "\xA4\x40\xA4\x41",
      "\xA4\x40"
      "c"};
  std::string key_lines, value_lines;
  for (std::size_t k = 0; k < std::size(keys); ++k) {
    key_lines += keys[k] + "\n";
    value_lines += std::string(1, static_cast<char>('0' + k)) + "\n";
  }
  const PhraseTable sealed = PhraseTableFromResources(
      key_lines, value_lines,
      Record('a' + 32191, 0, 2) + Record('b' + 32191, 3, 3) + Record('c' + 32191, 4, 4) +
          Record('x' + 32191, 5, 6) + Record(0xA440 - 0x8140, 7, 8));
  PhraseTable plain;
  plain.keys = sealed.keys.ToVector();
  plain.values = sealed.values.ToVector();
  plain.index = sealed.index;
  const char bytes[] = {'a', 'b', 'c', 'x', 'y', 'z', '\xA4', '\x40', '\x41', '\xFF', '\x80'};
  std::uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int round = 0; round < 20000; ++round) {
    AnsiString text;
    for (std::size_t n = next() % 12; n > 0; --n) {
      const std::string& key = keys[next() % std::size(keys)];
      if (next() % 2 == 0) {
        text += key.substr(0, 1 + next() % key.size());
      } else {
        text.push_back(bytes[next() % std::size(bytes)]);
      }
    }
    ASSERT_EQ(ReplacePhrases(text, sealed), ReplacePhrases(text, plain))
        << testing::PrintToString(text);
  }
}

TEST(PhraseTableTest, DamagedTablesStayInsideTheirLists) {
  // Records outside the index or the key list are dropped, and an empty key never matches.
  PhraseTable table =
      PhraseTableFromResources("\nq\n", "x\n",
                               Record(-1, 0, 0) + Record(40000, 0, 0) + Record('q' + 32191, 1, 5) +
                                   Record('a' + 32191, 0, 0) + std::string("\x01\x02", 2));
  EXPECT_EQ(table.index['q' + 32191].First, -1);
  EXPECT_EQ(table.values.size(), 2u);
  EXPECT_EQ(ReplacePhrases("aq", table), "aq");
}

TEST(BuiltInPhrasesTest, ReplacesAsTheTablesSay) {
  struct Case {
    TConvDirection direction;
    AnsiString in, out;
  } cases[] = {
      // A key that starts with a single-byte digit.
      {cdToTraditional, Bytes({0x37, 0xAE, 0xFC, 0xB8, 0xCC, 0x41}),
       Bytes({0x37, 0xAE, 0xFC, 0xA8, 0xBD, 0x41})},
      // A phrase whose replacement is empty.
      {cdToTraditional, Bytes({0xA9, 0xD2, 0xC1, 0xE9, 0xA1, 0x41, 0xA9, 0xD2, 0xC1, 0xE9}), ""},
      // Of two equal keys the first (the guard) wins.
      {cdToTraditional, Bytes({0xB8, 0x55, 0xA5, 0x75, 0xA9, 0xC8}),
       Bytes({0xB8, 0x55, 0xA5, 0x75, 0xA9, 0xC8})},
      {cdToTraditional, Bytes({0xB5, 0x6F, 0xA6, 0xE2}), Bytes({0xBE, 0x76, 0xA6, 0xE2})},
      {cdToTraditional, Bytes({0x49, 0xA1, 0xA6, 0x6D}), Bytes({0x49, 0x27, 0x6D})},
      {cdToSimplified, Bytes({0xFD, 0x9F, 0xFD, 0x9F}), Bytes({0xC0, 0xEF, 0xC0, 0xEF})},
      {cdToSimplified, Bytes({0xC9, 0xF2, 0xBA, 0xD3}), Bytes({0xB3, 0xC1, 0xBA, 0xD3})},
      // Input that ends inside a key, or in a lone lead byte, is copied unchanged.
      {cdToTraditional, Bytes({0xB5, 0x6F, 0xA6}), Bytes({0xB5, 0x6F, 0xA6})},
      {cdToTraditional, Bytes({0xB5}), Bytes({0xB5})},
      {cdToTraditional, "", ""},
  };
  for (const Case& c : cases) {
    AnsiString bytes = c.in;
    ReplacePhrases(bytes, c.direction);
    EXPECT_EQ(bytes, c.out);
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The ordered search must give what trying every key in turn gives, on text made of keys, their
// beginnings and stray bytes.
TEST(PhraseTableTest, SearchingOrderedRangesMatchesTryingEveryKey) {
  EnsureTables();
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (const auto& sealed : {B5FixTable(), GBFixTable()}) {
    PhraseTable plain;
    plain.keys = sealed->keys.ToVector();
    plain.values = sealed->values.ToVector();
    plain.index = sealed->index;
    AnsiString text;
    for (int i = 0; i < 200000; ++i) {
      const std::string_view key = sealed->keys[next() % sealed->keys.size()];
      switch (next() % 4) {
        case 0:
          text += key;
          break;
        case 1:
          text += key.substr(0, key.size() - 1);
          break;
        case 2:
          text.push_back(static_cast<char>(next()));
          break;
        default:
          text += key.substr(0, 2);
          break;
      }
    }
    EXPECT_EQ(ReplacePhrases(text, *sealed), ReplacePhrases(text, plain));
  }
}

}  // namespace
}  // namespace engine
