#include "toolkit/short_cut.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "platform/win32/keyboard.h"

namespace toolkit {

namespace {

struct KeyName {
  WORD key;
  const char* name;
};

// The names ShortCutToText writes, then the other spellings that TextToShortCut takes.
constexpr std::array kNames = {
    KeyName{VK_BACK, "BkSp"},      KeyName{VK_TAB, "Tab"},        KeyName{VK_RETURN, "Enter"},
    KeyName{VK_PAUSE, "Pause"},    KeyName{VK_ESCAPE, "Esc"},     KeyName{VK_SPACE, "Space"},
    KeyName{VK_PRIOR, "PgUp"},     KeyName{VK_NEXT, "PgDn"},      KeyName{VK_END, "End"},
    KeyName{VK_HOME, "Home"},      KeyName{VK_LEFT, "Left"},      KeyName{VK_UP, "Up"},
    KeyName{VK_RIGHT, "Right"},    KeyName{VK_DOWN, "Down"},      KeyName{VK_INSERT, "Ins"},
    KeyName{VK_DELETE, "Del"},     KeyName{VK_MULTIPLY, "Num *"}, KeyName{VK_ADD, "Num +"},
    KeyName{VK_SUBTRACT, "Num -"}, KeyName{VK_DECIMAL, "Num ."},  KeyName{VK_DIVIDE, "Num /"},
    KeyName{VK_BACK, "Backspace"}, KeyName{VK_ESCAPE, "Escape"},  KeyName{VK_RETURN, "Return"},
    KeyName{VK_PRIOR, "PageUp"},   KeyName{VK_NEXT, "PageDown"},  KeyName{VK_INSERT, "Insert"},
    KeyName{VK_DELETE, "Delete"},
};

std::string KeyToText(WORD key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F24) return "F" + std::to_string(key - VK_F1 + 1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return "Num " + std::to_string(key - VK_NUMPAD0);
  for (const KeyName& name : kNames)
    if (name.key == key) return name.name;
  char hex[8];
  std::snprintf(hex, sizeof hex, "$%02X", key);
  return hex;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::optional<WORD> TextToKey(std::string_view text) {
  if (text.size() == 1) {
    const int c = std::toupper(static_cast<unsigned char>(text[0]));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<WORD>(c);
  }
  for (WORD key = VK_F1; key <= VK_F24; ++key)
    if (SameText(text, KeyToText(key))) return key;
  for (WORD key = VK_NUMPAD0; key <= VK_NUMPAD0 + 9; ++key)
    if (SameText(text, KeyToText(key))) return key;
  for (const KeyName& name : kNames)
    if (SameText(text, name.name)) return name.key;
  return {};
}

}  // namespace

TShortCut ShortCut(WORD key, TShiftState shift) {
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
  return text + KeyToText(shortcut & 0xFF);
}

std::optional<TShortCut> TextToShortCut(std::string_view text) {
  text = Trimmed(text);
  if (text.empty() || SameText(text, "None")) return TShortCut{0};
  TShortCut modifiers = 0;
  // Every part before the last "+" that is not the key itself ("Num +", "Ctrl++") is a modifier.
  while (true) {
    const std::size_t plus = text.find('+', 1);
    if (plus == std::string_view::npos) break;
    const std::string_view part = Trimmed(text.substr(0, plus));
    TShortCut bit = SameText(part, "Shift")  ? scShift
                    : SameText(part, "Ctrl") ? scCtrl
                    : SameText(part, "Alt")  ? scAlt
                                             : 0;
    if (bit == 0) break;
    if (modifiers & bit) return {};
    modifiers |= bit;
    text = Trimmed(text.substr(plus + 1));
  }
  const std::optional<WORD> key = TextToKey(text);
  if (!key) return {};
  return static_cast<TShortCut>(modifiers | *key);
}

}  // namespace toolkit
