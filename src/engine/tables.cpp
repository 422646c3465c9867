#include "engine/tables.h"

#include <atomic>
#include <mutex>

#include "engine/resource_data.h"

namespace engine {
namespace {

// The one owner of the engine's process-wide tables.
struct Tables {
  std::once_flag maps_once;
  CharMaps maps;
  std::mutex load_mutex;  // one first load at a time
  std::mutex sets_mutex;  // guards the two pointers, never held while a set is built
  std::shared_ptr<const PhraseTable> b5;
  std::shared_ptr<const PhraseTable> gb;
  std::atomic<bool> loaded{false};
};

Tables& State() {
  static Tables tables;
  return tables;
}

std::shared_ptr<const PhraseTable> LoadBuiltIn(std::string_view keys, std::string_view values,
                                               std::string_view index) {
  return std::make_shared<const PhraseTable>(
      PhraseTableFromResources(RawResource(keys), RawResource(values), RawResource(index)));
}

void Swap(std::shared_ptr<const PhraseTable> Tables::*slot, std::shared_ptr<const PhraseTable> set) {
  Tables& t = State();
  std::lock_guard lock(t.sets_mutex);
  (t.*slot).swap(set);
}

std::shared_ptr<const PhraseTable> Read(std::shared_ptr<const PhraseTable> Tables::*slot) {
  Tables& t = State();
  std::lock_guard lock(t.sets_mutex);
  return t.*slot;
}

}  // namespace

void EnsureTables() {
  Tables& t = State();
  if (t.loaded.load(std::memory_order_acquire)) return;
  std::lock_guard lock(t.load_mutex);
  if (t.loaded.load(std::memory_order_relaxed)) return;
  std::call_once(t.maps_once, [&t] { BuildCharMaps(t.maps, RawResource("strtbl")); });
  LoadB5FixTables();
  LoadGBFixTables();
  t.loaded.store(true, std::memory_order_release);
}

const CharMaps& Maps() { return State().maps; }

std::shared_ptr<const PhraseTable> B5FixTable() { return Read(&Tables::b5); }
std::shared_ptr<const PhraseTable> GBFixTable() { return Read(&Tables::gb); }

void LoadB5FixTables() { Swap(&Tables::b5, LoadBuiltIn("b5_1ndx", "b5_2ndx", "key1ndx")); }
void LoadGBFixTables() { Swap(&Tables::gb, LoadBuiltIn("gb_1ndx", "gb_2ndx", "key2ndx")); }

std::shared_ptr<const PhraseTable> PhraseTableFor(TConvDirection direction) {
  return direction == cdToTraditional ? B5FixTable() : GBFixTable();
}

void ReplacePhrases(AnsiString& bytes, TConvDirection direction) {
  EnsureTables();
  const std::shared_ptr<const PhraseTable> table = PhraseTableFor(direction);
  if (table) bytes = ReplacePhrases(bytes, *table);
}

}  // namespace engine
