// The engine's process-wide tables: the character maps and the two phrase sets.
//
// The maps are built once per load, on first use. A phrase set is immutable once loaded; a reload
// builds a new set and swaps it in, so a conversion that is running keeps the set it started
// with. Safe to call from any thread.
#pragma once

#include <memory>

#include "engine/char_maps.h"
#include "engine/phrase_table.h"

namespace engine {

// Builds the maps (once) and loads both phrase sets unless they are loaded. A failure to load a
// phrase set leaves them unloaded, so the next call tries again; the maps are not rebuilt.
void EnsureTables();

// The maps; EnsureTables must have run.
const CharMaps& Maps();

// The Big5 set (after conversion to Traditional) and the GB set (after conversion to
// Simplified); EnsureTables must have run.
std::shared_ptr<const PhraseTable> B5FixTable();
std::shared_ptr<const PhraseTable> GBFixTable();

// Load one set afresh and swap it in.
void LoadB5FixTables();
void LoadGBFixTables();

// The set that follows a conversion in `direction` (cdToTraditional: Big5; else GB).
std::shared_ptr<const PhraseTable> PhraseTableFor(TConvDirection direction);

// Phrase replacement with the current set for `direction`, in place.
void ReplacePhrases(AnsiString& bytes, TConvDirection direction);

}  // namespace engine
