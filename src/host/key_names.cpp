/*
 * Reads a key press from text. ParseKey takes modifiers off the front, one "+" at a time, and
 * hands the rest to KeyOf, which tries a single letter or digit, a number through KeyCode, a
 * function key and last the table of names. The first form that fits decides; when none does, the
 * empty result becomes an error text in ParseKey.
 */
#include "host/key_names.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "host/dom/node.h"

namespace host {
namespace {

// Sorted by name, for the binary search below.
constexpr std::array<std::pair<std::string_view, LONG>, 22> kNamedKeys{{
    {"add", 0x6B},    {"backspace", 0x08}, {"delete", 0x2E}, {"divide", 0x6F},   {"down", 0x28},
    {"end", 0x23},    {"enter", 0x0D},     {"esc", 0x1B},    {"escape", 0x1B},   {"home", 0x24},
    {"insert", 0x2D}, {"left", 0x25},      {"minus", 0xBD},  {"multiply", 0x6A}, {"pagedown", 0x22},
    {"pageup", 0x21}, {"plus", 0xBB},      {"right", 0x27},  {"space", 0x20},    {"subtract", 0x6D},
    {"tab", 0x09},    {"up", 0x26},
}};
// An entry out of order would make the binary search miss names, so it stops the build instead.
static_assert(std::is_sorted(kNamedKeys.begin(), kNamedKeys.end()));

// A key code written as a number: 0x and hexadecimal digits, or # and decimal digits.
std::optional<LONG> KeyCode(std::string_view text) {
  int base = 0;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.starts_with("#")) {
    base = 10;
    text.remove_prefix(1);
  }
  if (!base || text.empty()) return std::nullopt;
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The digits must reach the end of the text and fit a positive LONG: 0x1F5 gives 501, #1a stops
  // at the "a", and 0x80000000 is one above the limit.
  if (error != std::errc() || end != text.data() + text.size() || value > 0x7FFFFFFFul)
    return std::nullopt;
  return static_cast<LONG>(value);
}

std::optional<LONG> KeyOf(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    // Small letters take the code of their capital, so "t" and "T" both give 0x54.
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  if (const std::optional<LONG> code = KeyCode(name)) return code;
  const std::string lower = dom::AsciiLower(name);
  if (lower.size() >= 2 && lower[0] == 'f') {
    int n = 0;
    const auto [end, error] = std::from_chars(lower.data() + 1, lower.data() + lower.size(), n);
    // "f5" gives 0x70 + 5 - 1 = 0x74. "f25" is out of range, goes on to the table and is not found
    // there either.
    if (error == std::errc() && end == lower.data() + lower.size() && n >= 1 && n <= 24)
      return 0x70 + n - 1;
  }
  const auto found =
      std::lower_bound(kNamedKeys.begin(), kNamedKeys.end(), lower,
                       [](const auto& entry, std::string_view key) { return entry.first < key; });
  if (found != kNamedKeys.end() && found->first == lower) return found->second;
  return std::nullopt;
}

}  // namespace

std::optional<com::KeyPress> ParseKey(std::string_view spec, std::string& error) {
  com::KeyPress key;
  for (;;) {
    const std::size_t plus = spec.find('+');
    // A "+" in last place is not a separator, so "Ctrl+" stays whole and fails as a key name. It
    // also means that something is always left after the prefix is removed below.
    if (plus == std::string_view::npos || plus + 1 == spec.size()) break;
    const std::string modifier = dom::AsciiLower(spec.substr(0, plus));
    bool* flag = modifier == "ctrl" || modifier == "control" ? &key.ctrl
                 : modifier == "alt"                         ? &key.alt
                 : modifier == "shift"                       ? &key.shift
                                                             : nullptr;
    if (!flag) {
      error = "unknown modifier \"" + std::string(spec.substr(0, plus)) + "\"";
      return std::nullopt;
    }
    *flag = true;
    // "Ctrl+Alt+T" becomes "Alt+T", then "T", which ends the loop. A modifier given twice just
    // sets its flag again.
    spec.remove_prefix(plus + 1);
  }
  const std::optional<LONG> code = spec.empty() ? std::nullopt : KeyOf(spec);
  if (!code) {
    error = "unknown key \"" + std::string(spec) + "\"";
    return std::nullopt;
  }
  key.key_code = *code;
  return key;
}

}  // namespace host
