#include "engine/byte_road.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/char_maps.h"
#include "engine/code_page_text.h"
#include "engine/tables.h"
#include "engine/test_pieces.h"

namespace engine {
namespace {

// Random bytes of the source code page, made of what maps to the target's keys and
// replacements, pieces of them, ASCII and stray bytes (0x80, 0xFF, a lead byte at the end), and
// often a key at the very end, give what mapping every code and then replacing the phrases in
// the whole result gives.
TEST(ByteRoadTest, GivesWhatMappingAndThenThePhrasesGive) {
  const char* const stray[] = {"\x80", "\xFF", "\xA4", "\x81\x30", "a", "7", "\n", " "};
  std::mt19937 random(5);
  for (const TConvDirection direction : {cdToTraditional, cdToSimplified}) {
    EnsureTables();
    const unsigned source = direction == cdToTraditional ? kGBKCodePage : kBig5CodePage;
    const unsigned target = direction == cdToTraditional ? kBig5CodePage : kGBKCodePage;
    const auto phrases = PhraseTableFor(direction);
    std::vector<AnsiString> pieces;
    std::vector<AnsiString> keys;
    for (std::size_t k = 0; k < phrases->keys.size(); k += 1 + phrases->keys.size() / 400) {
      keys.push_back(WideToCodePage(CodePageToWide(phrases->keys[k], target), source));
      pieces.push_back(keys.back());
      if (!phrases->values[k].empty())
        pieces.push_back(WideToCodePage(CodePageToWide(phrases->values[k], target), source));
    }
    for (const char* s : stray) pieces.emplace_back(s);
    std::size_t changed = 0;
    for (int round = 0; round < 400; ++round) {
      const std::size_t count = round == 0 ? 20000 : random() % 24;
      AnsiString bytes = PiecesAtRandom(random, pieces, count);
      // A phrase at the very end, where nothing follows it.
      if (round % 2 == 0) bytes += keys[random() % keys.size()];
      AnsiString expected = bytes;
      MapCodes(expected, direction);
      const AnsiString mapped = expected;
      ReplacePhrases(expected, direction);
      changed += expected != mapped ? 1 : 0;
      ConvertCodes(bytes, direction);
      ASSERT_EQ(bytes, expected) << direction;
    }
    EXPECT_GT(changed, 200u);
  }
}

}  // namespace
}  // namespace engine
