#include "engine/byte_road.h"

#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/char_maps.h"
#include "engine/phrase_table.h"
#include "engine/tables.h"

namespace engine {
namespace {

// The mapped bytes with the phrases found in them replaced.
AnsiString Replaced(std::string_view bytes, const PhraseTable& table,
                    const std::vector<PhraseHit>& hits) {
  AnsiString out;
  out.reserve(bytes.size());
  std::size_t copied = 0;
  for (const PhraseHit& hit : hits) {
    out.append(bytes.substr(copied, hit.start.at - copied));
    out.append(table.values[hit.key]);
    copied = hit.start.at + table.keys[hit.key].size();
  }
  out.append(bytes.substr(copied));
  return out;
}

}  // namespace

void ConvertCodes(AnsiString& bytes, TConvDirection direction) {
  EnsureTables();
  const std::shared_ptr<const PhraseTable> table = PhraseTableFor(direction);
  // The places of the starts are kept in 32 bits, and only a sealed table tells where a phrase
  // may start; else the phrases walk the mapped bytes themselves.
  if (!table || !table->Sealed() || bytes.size() >= std::numeric_limits<std::uint32_t>::max()) {
    MapCodes(bytes, direction);
    if (AnsiString replaced; table && ReplacePhrasesInto(bytes, *table, replaced))
      bytes.swap(replaced);
    return;
  }
  const CharMaps& maps = Maps();
  const auto& map = direction == cdToTraditional ? maps.gb_to_big5 : maps.big5_to_gb;
  const std::uint16_t square = direction == cdToTraditional ? kBig5Square : kGBSquare;
  // Few characters are starts: their room grows as they come.
  std::vector<PhraseStart> starts(1024);
  std::size_t count = 0;
  // The character before is asked whether a phrase may start at it once the code after it is
  // known (0 at the end); the first has none before it.
  unsigned before = static_cast<unsigned>(kFixIndexSize);
  PhraseStart at_before{0, 0};
  const auto ask_before = [&](unsigned next) {
    if (count == starts.size()) [[unlikely]]
      starts.resize(2 * count);
    starts[count] = at_before;
    count += (before < kFixIndexSize) & table->MayStartBefore(before, next);
  };
  MapCodesEach<false>(bytes, map, square, [&](std::size_t at, unsigned code) {
    ask_before(code);
    before = CodeIndex(code);
    at_before = {static_cast<std::uint32_t>(at), 0};
  });
  ask_before(0);
  std::vector<PhraseHit> hits;
  if (!FindPhrases(bytes, *table, {starts.data(), count}, hits)) {
    // A key that ends inside a character: the phrases walk the bytes themselves.
    if (AnsiString replaced; ReplacePhrasesInto(bytes, *table, replaced)) bytes.swap(replaced);
    return;
  }
  if (!hits.empty()) bytes = Replaced(bytes, *table, hits);
}

}  // namespace engine
