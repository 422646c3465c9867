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
  void Convert(WideString& text) const { Convert(text, text); }
  // The conversion of `text` into `out`, which may be the string that `text` views.
  void Convert(std::u16string_view text, WideString& out) const;
  // The conversion of `text` in the target code page's bytes, as encoding Convert's result
  // there gives them (what it cannot carry as "?"), into `out`.
  void ConvertToCodePage(std::u16string_view text, AnsiString& out) const;

  // Whether a text may be cut right before `unit`: converting the two parts one after the other
  // then gives what converting the whole text gives, whatever else the text holds. True where
  // no phrase holds the unit's character after its first one, and before a character that the
  // target cannot carry (which no phrase reaches across); always when texts are left unchanged.
  bool CutsBefore(char16_t unit) const;
  // The last position p in [1, text.size()) where CutsBefore(text[p]) holds; 0 when none does.
  std::size_t LastCut(std::u16string_view text) const;

 private:
  TConvDirection direction_;
  const ScriptUnits* units_ = nullptr;  // null: texts are left unchanged
  std::shared_ptr<const PhraseTable> phrases_;
};

// Every character that has no counterpart, or that either code page cannot carry, comes back
// unchanged at its place, whatever else the text holds; text outside the Basic Multilingual Plane
// is left as it was. When code page 936 or 950 is missing, the text is left unchanged. cdNone
// leaves it unchanged too.
void ConvertScript(WideString& text, TConvDirection direction);

// What every unit becomes in the target code page before the phrases run (for the tables
// module, which keeps the result); both code pages must be installed.
ScriptUnits BuildScriptUnits(TConvDirection direction);

}  // namespace engine
