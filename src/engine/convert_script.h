// Script conversion of UTF-16 text between Simplified and Traditional, in place.
#pragma once

#include "engine/script_units.h"
#include "engine/types.h"

namespace engine {

// Every character that has no counterpart, or that either code page cannot carry, comes back
// unchanged at its place; text outside the Basic Multilingual Plane is left as it was. When code
// page 936 or 950 is missing, the text is left unchanged. cdNone leaves it unchanged too.
void ConvertScript(WideString& text, TConvDirection direction);

// What every unit becomes in the target code page before the phrases run (for the tables
// module, which keeps the result); both code pages must be installed.
ScriptUnits BuildScriptUnits(TConvDirection direction);

}  // namespace engine
