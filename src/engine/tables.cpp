/*
 * Loads the engine's tables on demand and hands them out from one function-local static.
 * EnsureTables returns at once when everything is loaded; otherwise one thread at a time builds
 * the maps and votes, then loads both phrase sets through LoadSet. The sets are shared pointers,
 * copied and replaced under sets_mutex, so a reader's set outlives a reload. A first load takes
 * load_mutex before emendation_mutex; keep that order.
 */
#include "engine/tables.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "engine/convert_script.h"
#include "engine/emendations.h"
#include "engine/mem_ini_file.h"
#include "engine/resource_data.h"

namespace engine {
namespace {

// The one owner of the engine's process-wide tables.
struct Tables {
  std::once_flag maps_once;
  CharMaps maps;
  std::once_flag votes_once;
  // Empty until EnsureTables fills it; DetectionVotes dereferences it without a check.
  std::optional<VoteTables> votes;
  std::mutex load_mutex;  // one first load at a time
  std::mutex sets_mutex;  // guards the two pointers, never held while a set is built
  std::shared_ptr<const PhraseTable> b5;
  std::shared_ptr<const PhraseTable> gb;
  std::atomic<bool> loaded{false};
  // Per direction, built at its first conversion.
  std::once_flag units_once[2];
  std::optional<ScriptUnits> units[2];
  // The emendation context; the mutex is held through a merging load, so that two loads never
  // write the cache or the settings at once.
  std::mutex emendation_mutex;
  std::string module_dir;
  TCustomIniFile2* settings = nullptr;
  bool user_fix_enabled = false;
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

// The old set leaves in the parameter, which is destroyed after the lock, so freeing a large table
// never happens under sets_mutex.
void Swap(std::shared_ptr<const PhraseTable> Tables::*slot,
          std::shared_ptr<const PhraseTable> set) {
  Tables& t = State();
  std::lock_guard lock(t.sets_mutex);
  (t.*slot).swap(set);
}

std::shared_ptr<const PhraseTable> Read(std::shared_ptr<const PhraseTable> Tables::*slot) {
  Tables& t = State();
  std::lock_guard lock(t.sets_mutex);
  return t.*slot;
}

void LoadSet(const FixSetNames& names, std::shared_ptr<const PhraseTable> Tables::*slot,
             std::string_view keys, std::string_view values, std::string_view index) {
  Tables& t = State();
  std::vector<FixMessage> messages;
  std::shared_ptr<const PhraseTable> set;
  try {
    // Unwinding releases this lock before the handler below runs, so the swap and the messages
    // there do not hold it.
    std::lock_guard lock(t.emendation_mutex);
    if (t.user_fix_enabled && t.settings && !t.module_dir.empty()) {
      if (std::optional<PhraseTable> merged = LoadUserFixTable(
              names, RawResource(keys), RawResource(values), t.module_dir, *t.settings, messages))
        set = std::make_shared<const PhraseTable>(std::move(*merged));
    }
  } catch (...) {
    // The set stays empty for this attempt; EnsureTables stays unloaded and tries again.
    Swap(slot, std::make_shared<const PhraseTable>());
    ShowFixMessages(messages);
    throw;
  }
  // Reached with no set when merging is off or LoadUserFixTable returned nothing.
  if (!set) set = LoadBuiltIn(keys, values, index);
  Swap(slot, std::move(set));
  ShowFixMessages(messages);
}

}  // namespace

void SetEmendationContext(std::string module_dir, TCustomIniFile2* settings,
                          bool user_fix_enabled) {
  Tables& t = State();
  // Waits for a merging load to finish, so LoadSet no longer uses the former settings pointer once
  // this returns.
  std::lock_guard lock(t.emendation_mutex);
  t.module_dir = std::move(module_dir);
  t.settings = settings;
  t.user_fix_enabled = user_fix_enabled;
}

void EnsureTables() {
  Tables& t = State();
  if (t.loaded.load(std::memory_order_acquire)) return;
  std::lock_guard lock(t.load_mutex);
  // A thread that waited for load_mutex may find the work done. Relaxed order is enough, since the
  // mutex already orders the two threads.
  if (t.loaded.load(std::memory_order_relaxed)) return;
  // The once flags outlive a failed attempt: if a phrase set throws below, the next call skips the
  // finished maps and votes and only loads the sets again.
  std::call_once(t.maps_once, [&t] { BuildCharMaps(t.maps, RawResource("strtbl")); });
  std::call_once(t.votes_once,
                 [&t] { t.votes.emplace(RawResource("testtbl1"), RawResource("testtbl2")); });
  LoadB5FixTables();
  LoadGBFixTables();
  // Comes last and pairs with the acquire load above, so a thread that sees true also sees the
  // finished maps and votes.
  t.loaded.store(true, std::memory_order_release);
}

const CharMaps& Maps() {
  return State().maps;
}

const VoteTables& DetectionVotes() {
  return *State().votes;
}

const ScriptUnits& ScriptUnitsFor(TConvDirection direction) {
  Tables& t = State();
  const std::size_t d = direction == cdToTraditional ? 0 : 1;
  // Concurrent first callers wait for the one build. If it throws, the flag stays unset and the
  // next call builds again.
  std::call_once(t.units_once[d],
                 [&t, d, direction] { t.units[d].emplace(BuildScriptUnits(direction)); });
  return *t.units[d];
}

std::shared_ptr<const PhraseTable> B5FixTable() {
  return Read(&Tables::b5);
}
std::shared_ptr<const PhraseTable> GBFixTable() {
  return Read(&Tables::gb);
}

void LoadB5FixTables() {
  LoadSet(kB5FixNames, &Tables::b5, "b5_1ndx", "b5_2ndx", "key1ndx");
}
void LoadGBFixTables() {
  LoadSet(kGBFixNames, &Tables::gb, "gb_1ndx", "gb_2ndx", "key2ndx");
}

std::shared_ptr<const PhraseTable> PhraseTableFor(TConvDirection direction) {
  return direction == cdToTraditional ? B5FixTable() : GBFixTable();
}

void ReplacePhrases(AnsiString& bytes, TConvDirection direction) {
  EnsureTables();
  // The local pointer keeps this set alive to the end of the call, even if a reload swaps in
  // another meanwhile.
  const std::shared_ptr<const PhraseTable> table = PhraseTableFor(direction);
  if (AnsiString replaced; table && ReplacePhrasesInto(bytes, *table, replaced))
    bytes.swap(replaced);
}

}  // namespace engine
