// The engine's process-wide tables: the character maps, the detector's vote tables and the two
// phrase sets.
//
// The maps are built once per load, on first use. A phrase set is immutable once loaded; a reload
// builds a new set and swaps it in, so a conversion that is running keeps the set it started
// with. Safe to call from any thread.
#pragma once

#include <memory>
#include <string>

#include "engine/char_maps.h"
#include "engine/phrase_table.h"
#include "engine/script_units.h"
#include "engine/vote_tables.h"

namespace engine {

class TCustomIniFile2;

// Builds the maps and the vote tables (once) and loads both phrase sets unless they are loaded.
// A failure to load a phrase set leaves them unloaded, so the next call tries again; the maps
// are not rebuilt.
void EnsureTables();

// The maps; EnsureTables must have run.
const CharMaps& Maps();

// The detector's vote tables; EnsureTables must have run.
const VoteTables& DetectionVotes();

// The unit table of script conversion in `direction`, built at its first use from the maps and
// the code pages, which must both be installed; EnsureTables must have run.
const ScriptUnits& ScriptUnitsFor(TConvDirection direction);

// The Big5 set (after conversion to Traditional) and the GB set (after conversion to
// Simplified); EnsureTables must have run.
std::shared_ptr<const PhraseTable> B5FixTable();
std::shared_ptr<const PhraseTable> GBFixTable();

// Where the user's emendations live and whether they are merged: module_dir ends in "/",
// settings is the process's settings file (not owned; it must outlive the context). Call again
// when UserFix changes, and with ("", nullptr, false) before the settings object goes away.
// Until then, or while user_fix_enabled is false, the loads take the built-in sets. A load
// that merges reads and writes `settings`: keep other threads off it meanwhile.
void SetEmendationContext(std::string module_dir, TCustomIniFile2* settings, bool user_fix_enabled);

// Load one set afresh and swap it in: merged with the user's file when the context allows and
// that file exists, else the built-in set. Messages for damaged or unwritable files are shown
// after the swap, with no lock held. A cache that exists but cannot be read throws EngineError;
// the set is then empty until a later load succeeds.
void LoadB5FixTables();
void LoadGBFixTables();

// The set that follows a conversion in `direction` (cdToTraditional: Big5; else GB).
std::shared_ptr<const PhraseTable> PhraseTableFor(TConvDirection direction);

// Phrase replacement with the current set for `direction`, in place.
void ReplacePhrases(AnsiString& bytes, TConvDirection direction);

}  // namespace engine
