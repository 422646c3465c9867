// Script conversion of UTF-16 text between Simplified and Traditional, in place.
#pragma once

#include <memory>

#include "engine/script_units.h"
#include "engine/types.h"

namespace engine {

struct PhraseTable;

// The tables of one direction, taken once for many texts: a page converts thousands of short
// texts, and finding the tables costs more than converting one of them. The phrase set is the
// one current at construction, kept alive while the converter lives.
class ScriptConverter {
 public:
  explicit ScriptConverter(TConvDirection direction);
  // As ConvertScript.
  void Convert(WideString& text) const;

 private:
  TConvDirection direction_;
  const ScriptUnits* units_ = nullptr;  // null: texts are left unchanged
  std::shared_ptr<const PhraseTable> phrases_;
};

// Every character that has no counterpart, or that either code page cannot carry, comes back
// unchanged at its place; text outside the Basic Multilingual Plane is left as it was. When code
// page 936 or 950 is missing, the text is left unchanged. cdNone leaves it unchanged too.
void ConvertScript(WideString& text, TConvDirection direction);

// What every unit becomes in the target code page before the phrases run (for the tables
// module, which keeps the result); both code pages must be installed.
ScriptUnits BuildScriptUnits(TConvDirection direction);

}  // namespace engine
