/*
 * Packs a key and its modifiers into one 16-bit value and turns that into text and back. Text is
 * parsed by platform::ParseKeyCombination and packed by ShortCut, so both directions share one bit
 * layout.
 */
#include "toolkit/short_cut.h"

#include <cctype>

#include "platform/win32/key_names.h"

namespace toolkit {

TShortCut ShortCut(WORD key, TShiftState shift) {
  // Only the low byte is kept, so a larger code cannot run into the modifier bits; 0x74 with
  // ssCtrl gives 0x4074.
  TShortCut shortcut = key & 0xFF;
  if (shift & ssShift) shortcut |= scShift;
  if (shift & ssCtrl) shortcut |= scCtrl;
  if (shift & ssAlt) shortcut |= scAlt;
  return shortcut;
}

std::string ShortCutToText(TShortCut shortcut) {
  if (shortcut == 0) return "None";
  std::string text;
  if (shortcut & scShift) text += "Shift+";
  if (shortcut & scCtrl) text += "Ctrl+";
  if (shortcut & scAlt) text += "Alt+";
  return text + platform::KeyName(shortcut & 0xFF);
}

std::optional<TShortCut> TextToShortCut(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string lower;
  for (const char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // No shortcut is a valid answer here, distinct from the empty optional returned for text that
  // cannot be read.
  if (lower.empty() || lower == "none") return TShortCut{0};
  std::string error;
  const std::optional<platform::KeyCombination> keys = platform::ParseKeyCombination(text, error);
  // A shortcut holds a key code of one byte.
  if (!keys || keys->key <= 0 || keys->key > 0xFF) return {};
  TShiftState shift = 0;
  if (keys->shift) shift |= ssShift;
  if (keys->ctrl) shift |= ssCtrl;
  if (keys->alt) shift |= ssAlt;
  return ShortCut(static_cast<WORD>(keys->key), shift);
}

}  // namespace toolkit
