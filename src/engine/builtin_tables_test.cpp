// Format rules of the committed tables and the rows that the conversion relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/char_maps.h"
#include "engine/convert_script.h"
#include "engine/phrase_table.h"
#include "engine/resource_data.h"
#include "engine/tables.h"
#include "engine/test_bytes.h"
#include "engine/unicode_codecs.h"

namespace engine {
namespace {

// Splits at "\n" and keeps an empty piece after a final one, so a table that ended in a newline
// would give a line of length 0. The views point into the data that RawResource returned.
std::vector<std::string_view> StrtblLines() {
  std::vector<std::string_view> lines;
  std::string_view t = RawResource("STRTBL");
  for (std::size_t start = 0; start <= t.size();) {
    std::size_t end = std::min(t.find('\n', start), t.size());
    lines.push_back(t.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Lead byte high, trail byte low: B2 A2 gives 0xB2A2. `at + 1` must lie within `s`.
std::uint16_t Code(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(s[at]) << 8 |
                                    static_cast<std::uint8_t>(s[at + 1]));
}

TEST(BuiltInTablesTest, StrtblFormat) {
  std::string_view t = RawResource("strtbl");
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.find('\r'), std::string_view::npos);
  EXPECT_EQ(t.find('\0'), std::string_view::npos);
  EXPECT_NE(t.back(), '\n');
  std::size_t line_no = 0;
  for (std::string_view line : StrtblLines()) {
    SCOPED_TRACE(line_no++);
    // One GBK code and one to three Big5 codes, two bytes each. It is an ASSERT because the reads
    // below rely on an even length of at least 4.
    ASSERT_TRUE(line.size() == 4 || line.size() == 6 || line.size() == 8);
    EXPECT_TRUE(IsGBCode(Code(line, 0), 1));
    for (std::size_t at = 2; at < line.size(); at += 2) EXPECT_TRUE(IsBig5Code(Code(line, at)));
  }
}

// Row order matters: BuildCharMaps lets a later row overwrite an earlier one, so the test pins the
// rows that come first and the last row to mention a code, then checks the maps that result.
TEST(BuiltInTablesTest, StrtblPinnedRows) {
  const auto lines = StrtblLines();
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[0], Bytes({0xAA, 0xA5, 0xA1, 0x40}));
  EXPECT_EQ(lines[1], Bytes({0xA1, 0x40, 0xA1, 0x40}));
  EXPECT_EQ(lines[2], Bytes({0xA1, 0xA5, 0xA1, 0x40}));
  // Searches from the end, so it finds the row whose value stays in the map; an empty view when
  // none fits.
  auto last = [&](auto pred) {
    auto it = std::find_if(lines.rbegin(), lines.rend(), pred);
    return it == lines.rend() ? std::string_view() : *it;
  };
  EXPECT_EQ(last([](std::string_view l) {
              for (std::size_t at = 2; at < l.size(); at += 2)
                if (Code(l, at) == 0xA140) return true;
              return false;
            }),
            Bytes({0xA1, 0xA1, 0xA1, 0x40}));
  EXPECT_EQ(last([](std::string_view l) { return Code(l, 0) == 0xA1A5; }),
            Bytes({0xA1, 0xA5, 0xA1, 0xC2}));
  for (const std::string& row : {Bytes({0xB2, 0xA2, 0xA8, 0xC3, 0xA8, 0xD6, 0xA6, 0x7D}),
                                 Bytes({0xC0, 0xEF, 0xB8, 0xCC, 0xA8, 0xBD, 0xF9, 0xD8})})
    EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end());

  EnsureTables();
  const CharMaps& m = Maps();
  EXPECT_EQ(m.gb_to_big5[0xA1A5 - kFirstCode], 0xA1C2);
  EXPECT_EQ(m.big5_to_gb[0xA140 - kFirstCode], 0xA1A1);
  EXPECT_EQ(m.big5_to_gb[0xA1C2 - kFirstCode], 0xA1A5);
  // AAA5 goes to A140, but A140 comes back as A1A1, from the row that wrote it last.
  EXPECT_EQ(m.gb_to_big5[0xAAA5 - kFirstCode], 0xA140);
  // All three Big5 codes of a row lead back to its GBK code, while the way there takes just the
  // first: B2A2 gives A8C3.
  for (unsigned b : {0xA8C3u, 0xA8D6u, 0xA67Du}) EXPECT_EQ(m.big5_to_gb[b - kFirstCode], 0xB2A2);
  for (unsigned b : {0xB8CCu, 0xA8BDu, 0xF9D8u}) EXPECT_EQ(m.big5_to_gb[b - kFirstCode], 0xC0EF);
  EXPECT_EQ(m.gb_to_big5[0xB2A2 - kFirstCode], 0xA8C3);
  EXPECT_EQ(m.gb_to_big5[0xC0EF - kFirstCode], 0xB8CC);
}

// a >= b, bytes compared unsigned.
bool NotBelow(std::string_view a, std::string_view b) {
  // When the shared length is equal, the longer one ranks higher: "AB" is not below "A", but "A"
  // is below "AB".
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return c > 0 || (c == 0 && a.size() >= b.size());
}

// Resource names of one phrase table, and the longest key it may hold, in bytes.
struct PhraseResources {
  const char *keys, *values, *index;
  std::size_t max_key;
};

class PhraseResourceTest : public ::testing::TestWithParam<PhraseResources> {};

// Works out from the keys which rows each first character spans, then checks that the index
// resource says the same, once its records are applied to a table.
TEST_P(PhraseResourceTest, FormatOrderAndIndexAgree) {
  const PhraseResources& r = GetParam();
  for (const char* name : {r.keys, r.values}) {
    std::string_view data = RawResource(name);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.back(), '\n') << name;
    EXPECT_EQ(data.find('\r'), std::string_view::npos) << name;
  }
  const auto keys = SplitLines(RawResource(r.keys));
  // A value belongs to the key on the same line, so a differing count would pair them wrongly.
  ASSERT_EQ(keys.size(), SplitLines(RawResource(r.values)).size());
  std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> runs;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(keys[i].empty());
    EXPECT_LE(keys[i].size(), r.max_key);
    // Descending unsigned byte order: a key's own beginning comes after it.
    if (i > 0) {
      // Equal neighbours pass: the guard pair tested below has the same key twice.
      EXPECT_TRUE(NotBelow(keys[i - 1], keys[i]));
    }
    const std::int32_t index = CharIndex(keys[i]);
    ASSERT_GE(index, 0);
    // A new index opens a run at row i; a known one must continue it. Rows 4, 5 and 6 give the run
    // 4 to 6, and the same character again at row 8 fails.
    auto [it, fresh] =
        runs.try_emplace(index, static_cast<std::int32_t>(i), static_cast<std::int32_t>(i));
    if (!fresh) {
      EXPECT_EQ(it->second.second + 1, static_cast<std::int32_t>(i))
          << "keys of one first character are split";
      it->second.second = static_cast<std::int32_t>(i);
    }
  }
  std::string_view records = RawResource(r.index);
  // One 12-byte record for each first character in use.
  ASSERT_EQ(records.size(), runs.size() * 12);
  PhraseTable table;
  table.keys = keys;
  ApplyIndexRecords(table, records);
  std::int32_t previous = -1;
  for (std::size_t at = 0; at < records.size(); at += 12) {
    std::int32_t index = 0;
    // The index is the record's first four bytes, low byte first: 12 03 00 00 in hex gives 0x0312.
    for (int b = 3; b >= 0; --b)
      index = index << 8 | static_cast<std::uint8_t>(records[at + static_cast<std::size_t>(b)]);
    EXPECT_GT(index, previous);
    previous = index;
  }
  for (auto& [index, run] : runs) {
    // `Last` is the row of the last key itself, not one past it.
    EXPECT_EQ(table.index[static_cast<std::size_t>(index)].First, run.first);
    EXPECT_EQ(table.index[static_cast<std::size_t>(index)].Last, run.second);
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, PhraseResourceTest,
                         ::testing::Values(PhraseResources{"b5_1ndx", "b5_2ndx", "key1ndx", 10},
                                           PhraseResources{"gb_1ndx", "gb_2ndx", "key2ndx", 64}));

TEST(BuiltInTablesTest, GuardPairStandsIdentityFirst) {
  const auto keys = SplitLines(RawResource("b5_1ndx"));
  const auto values = SplitLines(RawResource("b5_2ndx"));
  const std::string key = Bytes({0xB8, 0x55, 0xA5, 0x75, 0xA9, 0xC8});
  auto it = std::find(keys.begin(), keys.end(), key);
  ASSERT_NE(it, keys.end());
  const std::size_t i = it.position();
  ASSERT_LT(i + 1, keys.size());
  EXPECT_EQ(keys[i + 1], key);
  // The first of the two rows maps the key to itself; the second changes its last two bytes.
  EXPECT_EQ(values[i], key);
  EXPECT_EQ(values[i + 1], Bytes({0xB8, 0x55, 0xA5, 0x75, 0xB0, 0xF7}));
}

// Running text: a phrase that starts inside a longer word must not fire there, while the phrase
// alone still converts; and Taiwan's 著 becomes the mainland's 着 except in the words that keep it.
TEST(BuiltInTablesTest, RunningTextReadsTheLongerWordFirst) {
  // In the first row 制程 sits inside 控制程序 and must keep its 制, though alone it becomes 製程 further
  // down.
  struct Case {
    TConvDirection direction;
    std::u16string in, out;
  } cases[] = {
      // The longer word on the left wins...
      {cdToTraditional, u"来控制程序", u"來控制程序"},
      {cdToTraditional, u"强制为", u"強制為"},
      {cdToTraditional, u"恢复文件", u"恢復文件"},
      {cdToTraditional, u"缓冲模式", u"緩衝模式"},
      {cdToTraditional, u"体系结构", u"體系結構"},
      {cdToTraditional, u"桌面条目", u"桌面條目"},
      {cdToTraditional, u"集合中", u"集合中"},
      // ... and the phrase it blocks still converts on its own.
      {cdToTraditional, u"制程", u"製程"},
      {cdToTraditional, u"制为", u"製為"},
      {cdToTraditional, u"复文", u"覆文"},
      {cdToTraditional, u"冲模", u"沖模"},
      {cdToTraditional, u"系结", u"繫結"},
      {cdToTraditional, u"面条", u"麵條"},
      {cdToTraditional, u"合中", u"閤中"},
      // Where the word on the right is the likelier reading, its phrase still fires.
      {cdToTraditional, u"标签名称", u"標籤名稱"},
      {cdToTraditional, u"不复制", u"不複製"},
      // Taiwan's forms to the mainland's.
      {cdToSimplified, u"接著", u"接着"},
      {cdToSimplified, u"看著", u"看着"},
      {cdToSimplified, u"隨著", u"随着"},
      {cdToSimplified, u"著名", u"著名"},
      {cdToSimplified, u"顯著", u"显著"},
      {cdToSimplified, u"著作", u"著作"},
      {cdToSimplified, u"簷", u"檐"},
      // The mainland writes 抬 and 什么 as they are.
      {cdToSimplified, u"抬頭", u"抬头"},
      {cdToSimplified, u"什麼", u"什么"},
  };
  for (const Case& c : cases) {
    // ConvertScript works in place, so a copy keeps `c.in` for the failure message.
    std::u16string text = c.in;
    ConvertScript(text, c.direction);
    EXPECT_EQ(text, c.out) << WideToUtf8Bytes(c.in);
  }
}

}  // namespace
}  // namespace engine
