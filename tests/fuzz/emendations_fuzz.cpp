// The readers of the user's emendation lines and of the cache file over arbitrary bytes: no
// crash and no read outside a buffer; a merged set survives the cache's round trip, and
// replacement with any set that a cache gives stays inside its tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/emendations.h"
#include "engine/mem_ini_file.h"
#include "engine/phrase_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    if (std::optional<engine::PhraseTable> table = engine::ParseFixIndexFile(bytes)) {
      table->Seal();
      (void)engine::ReplacePhrases(bytes, *table);
    }
    return 0;
  }
  const engine::PhraseTable merged = engine::MergeFixLines(engine::TextToLines(bytes));
  const std::optional<engine::PhraseTable> cached =
      engine::ParseFixIndexFile(engine::FixIndexFileBytes(merged, '\x76'));
  if (!cached || !(cached->keys == merged.keys.ToVector()) ||
      !(cached->values == merged.values.ToVector()))
    std::abort();
  (void)engine::ReplacePhrases(bytes, merged);
  return 0;
}
