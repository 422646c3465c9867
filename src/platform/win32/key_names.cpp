/*
 * Reads text such as "Ctrl+Alt+T" into a key code with modifier flags, and names a key code for
 * display. ParseKeyCombination cuts modifiers off the front and hands the rest to KeyOf, which
 * tries characters, numeric codes, function keys and keypad digits before the table of names.
 * KeyName searches the same table by code and takes the first match, so another spelling of a key
 * must go below the one to be shown.
 */
#include "platform/win32/key_names.h"

#include <array>
#include <charconv>

#include "platform/ascii_case.h"
#include "platform/hex_digits.h"
#include "platform/win32/keyboard.h"

namespace platform {
namespace {

struct NamedKey {
  WORD key;
  std::string_view name;
};

// The names that KeyName shows first, then the other spellings that a text may use.
constexpr std::array kNamedKeys = {
    NamedKey{VK_BACK, "BkSp"},
    NamedKey{VK_TAB, "Tab"},
    NamedKey{VK_RETURN, "Enter"},
    NamedKey{VK_PAUSE, "Pause"},
    NamedKey{VK_ESCAPE, "Esc"},
    NamedKey{VK_SPACE, "Space"},
    NamedKey{VK_PRIOR, "PgUp"},
    NamedKey{VK_NEXT, "PgDn"},
    NamedKey{VK_END, "End"},
    NamedKey{VK_HOME, "Home"},
    NamedKey{VK_LEFT, "Left"},
    NamedKey{VK_UP, "Up"},
    NamedKey{VK_RIGHT, "Right"},
    NamedKey{VK_DOWN, "Down"},
    NamedKey{VK_INSERT, "Ins"},
    NamedKey{VK_DELETE, "Del"},
    NamedKey{VK_MULTIPLY, "Num *"},
    NamedKey{VK_ADD, "Num +"},
    NamedKey{VK_SUBTRACT, "Num -"},
    NamedKey{VK_DECIMAL, "Num ."},
    NamedKey{VK_DIVIDE, "Num /"},
    NamedKey{VK_BACK, "Backspace"},
    NamedKey{VK_ESCAPE, "Escape"},
    NamedKey{VK_RETURN, "Return"},
    NamedKey{VK_PRIOR, "PageUp"},
    NamedKey{VK_NEXT, "PageDown"},
    NamedKey{VK_INSERT, "Insert"},
    NamedKey{VK_DELETE, "Delete"},
    NamedKey{VK_ADD, "Add"},
    NamedKey{VK_SUBTRACT, "Subtract"},
    NamedKey{VK_MULTIPLY, "Multiply"},
    NamedKey{VK_DIVIDE, "Divide"},
    NamedKey{0xBB, "Plus"},  // the main keyboard's "=" and "+" key
    NamedKey{0xBD, "Minus"},
};

// Strips spaces only, not tabs. The result is a view into the caller's text.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A whole number in `base` that fills `digits`, up to `limit`.
std::optional<unsigned long> Number(std::string_view digits, int base, unsigned long limit) {
  unsigned long value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
  // from_chars stops at the first character that is no digit, so "1a" in base 10 ends early and is
  // refused; overflow comes back as an error.
  if (digits.empty() || error != std::errc() || stop != end || value > limit) return std::nullopt;
  return value;
}

// A numeric form that does not parse falls through to the later forms and ends as no key.
std::optional<LONG> KeyOf(std::string_view name) {
  if (name.size() == 1) {
    const char c = AsciiLower(name[0]);
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= '0' && c <= '9') return c;
  }
  // The limit keeps the code positive in a 32-bit LONG.
  if (name.size() > 2 && (name.starts_with("0x") || name.starts_with("0X")))
    if (const auto code = Number(name.substr(2), 16, 0x7FFFFFFF)) return static_cast<LONG>(*code);
  if (name.size() > 1 && name.starts_with('#'))
    if (const auto code = Number(name.substr(1), 10, 0x7FFFFFFF)) return static_cast<LONG>(*code);
  // A lone "f" was taken as a letter above. "F12" gives 0x70 + 12 - 1 = 0x7B; F0 and F25 match
  // nothing.
  if (name.size() > 1 && AsciiLower(name[0]) == 'f')
    if (const auto n = Number(name.substr(1), 10, 24); n && *n >= 1)
      return VK_F1 + static_cast<LONG>(*n) - 1;
  if (name.size() == 5 && EqualIgnoringAsciiCase(name.substr(0, 4), "Num ") && name[4] >= '0' &&
      name[4] <= '9')
    return VK_NUMPAD0 + (name[4] - '0');
  for (const NamedKey& named : kNamedKeys)
    if (EqualIgnoringAsciiCase(name, named.name)) return named.key;
  return std::nullopt;
}

}  // namespace

std::optional<KeyCombination> ParseKeyCombination(std::string_view text, std::string& error) {
  KeyCombination keys;
  // Trimmed first, so that a "+" followed only by blanks still counts as ending the text.
  // "Ctrl+Num +" is cut at index 4; in the remaining "Num +" the sign is last, so the loop stops
  // and KeyOf gets it whole. Searching from index 1 keeps a leading "+" from being a separator.
  text = Trimmed(text);
  // Each part before a "+" is a modifier, unless the "+" ends the text: then it is the key's.
  for (std::size_t plus = text.find('+', 1);
       plus != std::string_view::npos && plus + 1 < text.size(); plus = text.find('+', 1)) {
    const std::string_view part = Trimmed(text.substr(0, plus));
    bool* held = EqualIgnoringAsciiCase(part, "Shift") ? &keys.shift
                 : EqualIgnoringAsciiCase(part, "Ctrl") || EqualIgnoringAsciiCase(part, "Control")
                     ? &keys.ctrl
                 : EqualIgnoringAsciiCase(part, "Alt") ? &keys.alt
                                                       : nullptr;
    if (!held) {
      error = "unknown modifier \"" + std::string(part) + "\"";
      return std::nullopt;
    }
    // Ctrl and Control share one flag, so "Ctrl+Control+T" is refused as well.
    if (*held) {
      error = "\"" + std::string(part) + "\" given twice";
      return std::nullopt;
    }
    *held = true;
    text = Trimmed(text.substr(plus + 1));
  }
  const std::optional<LONG> key = KeyOf(text);
  if (!key) {
    error = "unknown key \"" + std::string(text) + "\"";
    return std::nullopt;
  }
  keys.key = *key;
  return keys;
}

std::string KeyName(WORD key) {
  // For letters and digits the key code is the ASCII code of the character shown.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F24) return "F" + std::to_string(key - VK_F1 + 1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return "Num " + std::to_string(key - VK_NUMPAD0);
  for (const NamedKey& named : kNamedKeys)
    if (named.key == key) return std::string(named.name);
  // Num Lock, 0x90, becomes "$90". This form is for display: KeyOf reads codes with 0x or #, not
  // with "$".
  std::string text = "$";
  AppendHexByte(text, static_cast<unsigned char>(key));
  return text;
}

}  // namespace platform
