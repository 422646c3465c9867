#include "engine/script_pass.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/code_page_text.h"
#include "engine/convert_script.h"
#include "engine/tables.h"
#include "engine/test_pieces.h"

namespace engine {
namespace {

unsigned TargetOf(TConvDirection direction) {
  return direction == cdToTraditional ? kBig5CodePage : kGBKCodePage;
}

// The plain road, step by step: each unit through the table, the phrases replaced in the bytes
// of every run between the units left outside, and each run decoded on its own.
WideString PlainRoad(std::u16string_view text, const ScriptUnits& units, const PhraseTable& phrases,
                     unsigned code_page) {
  WideString out;
  AnsiString run;
  const auto end_run = [&] {
    out += CodePageToWide(ReplacePhrases(run, phrases), code_page);
    run.clear();
  };
  for (const char16_t u : text) {
    const std::uint16_t code = units[u];
    if (code == ScriptUnits::kOutside) {
      end_run();
      out.push_back(u);
    } else if (code >= 0x100) {
      run += {static_cast<char>(code >> 8), static_cast<char>(code)};
    } else {
      run.push_back(static_cast<char>(code));
    }
  }
  end_run();
  return out;
}

// Random texts of the phrases' own keys and replacements, pieces of them, ASCII, and what the
// target cannot carry or writes as a single byte from 0x80 up, long and short, often with a key
// at the very end, each give what the plain road gives, in units and in the target's bytes;
// through the converter too.
TEST(ScriptPassTest, GivesWhatThePlainRoadGives) {
  const std::u16string_view specials[] = {
      u"\u001F", u"\uF8F5", u"\uF8F8", u"\uD55C", u"\u20AC", u"\u0080", u"\u00E0",    u"\u2027",
      u"?",      u"\u25A1", u"a",      u"7",      u"\n",     u" ",      u"\U0001F600"};
  std::mt19937 random(3);
  for (const TConvDirection direction : {cdToTraditional, cdToSimplified}) {
    EnsureTables();
    const unsigned target = TargetOf(direction);
    const ScriptUnits& units = ScriptUnitsFor(direction);
    const auto phrases = PhraseTableFor(direction);
    const PhraseTable no_phrases;
    ASSERT_GT(phrases->keys.size(), 100u);
    std::vector<WideString> pieces;
    std::vector<WideString> keys;
    for (std::size_t k = 0; k < phrases->keys.size(); k += 1 + phrases->keys.size() / 400) {
      keys.push_back(CodePageToWide(phrases->keys[k], target));
      pieces.push_back(keys.back());
      if (!phrases->values[k].empty()) pieces.push_back(CodePageToWide(phrases->values[k], target));
    }
    for (const std::u16string_view s : specials) pieces.emplace_back(s);
    const ScriptConverter converter(direction);
    std::size_t changed = 0;
    for (int round = 0; round < 400; ++round) {
      const std::size_t count = round == 0 ? 20000 : random() % 24;
      WideString text = PiecesAtRandom(random, pieces, count);
      // A phrase at the very end, where nothing follows it.
      if (round % 2 == 0) text += keys[random() % keys.size()];
      const WideString plain = PlainRoad(text, units, *phrases, target);
      changed += plain != PlainRoad(text, units, no_phrases, target) ? 1 : 0;
      const ScriptPass pass(text, units, phrases.get());
      ASSERT_TRUE(pass.Exact()) << testing::PrintToString(text);
      WideString got;
      pass.Units(target, got);
      ASSERT_EQ(got, plain) << direction << " " << testing::PrintToString(text);
      AnsiString bytes;
      pass.Bytes(target, bytes);
      ASSERT_EQ(bytes, WideToCodePage(plain, target)) << testing::PrintToString(text);
      converter.Convert(text, got);
      ASSERT_EQ(got, plain);
      converter.ConvertToCodePage(text, bytes);
      ASSERT_EQ(bytes, WideToCodePage(plain, target));
    }
    EXPECT_GT(changed, 200u);
  }
}

// A phrase whose key ends inside a character, or whose replacement holds a code that the code
// page does not read back as itself, is beyond the pass: it says so, and the converter takes
// the plain road.
TEST(ScriptPassTest, SaysWhereAPhraseIsBeyondIt) {
  EnsureTables();
  const ScriptUnits& units = ScriptUnitsFor(cdToTraditional);
  std::uint16_t stray = 0;
  for (std::uint16_t code = 0xFEFE; code >= 0x8140 && stray == 0; --code)
    if ((code & 0xFF) >= 0x40 && !units.ReadsBack(code)) stray = code;
  ASSERT_NE(stray, 0);
  // 中 A4A4, 國 B0EA, 人 A448 in Big5: keys 中 + the lead byte of 國, and 人人.
  const std::string keys = "\xA4\xA4\xB0\n\xA4\x48\xA4\x48\n";
  const std::string values =
      std::string("x\n") + static_cast<char>(stray >> 8) + static_cast<char>(stray & 0xFF) + "\n";
  std::string records;
  for (const std::int32_t v : {0xA4A4 - 0x8140, 0, 0, 0xA448 - 0x8140, 1, 1})
    for (int i = 0; i < 4; ++i)
      records.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i)));
  const PhraseTable table = PhraseTableFromResources(keys, values, records);
  const struct {
    WideString text;
    bool exact;
  } cases[] = {
      {u"\u4E2D\u570B", false},  // 中國: the key ends inside 國
      {u"\u4EBA\u4EBA", false},  // 人人: the replacement is not read back
      {u"\u4E2D\u4EBA\u570B", true},
      {u"\u4EBA\uD55C\u4EBA", true},  // a unit left outside parts the phrase
  };
  for (const auto& c : cases) {
    const ScriptPass pass(c.text, units, &table);
    EXPECT_EQ(pass.Exact(), c.exact) << testing::PrintToString(c.text);
    if (!c.exact) continue;
    WideString got;
    pass.Units(kBig5CodePage, got);
    EXPECT_EQ(got, PlainRoad(c.text, units, table, kBig5CodePage));
  }
}

}  // namespace
}  // namespace engine
