// Keys as people write them: modifiers and a key joined by "+" ("Ctrl+Alt+T", "Shift+F5",
// "Ctrl+Num 1"). One reading serves the stand-in browser's command line and the values that
// the hot-key boxes take, and one set of names is what a hot-key box shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/types.h"

namespace platform {

struct KeyCombination {
  LONG key = 0;  // the virtual-key code
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The modifiers are Shift, Ctrl (or Control) and Alt, in any order, each at most once. The key
// is a letter, a digit, F1 to F24, Num 0 to Num 9, one of the names that KeyName gives (BkSp,
// Tab, Enter, Pause, Esc, Space, PgUp, PgDn, End, Home, Left, Up, Right, Down, Ins, Del,
// Num *, Num +, Num -, Num ., Num /), one of Backspace, Escape, Return, PageUp, PageDown,
// Insert, Delete, Add, Subtract, Multiply, Divide, Plus, Minus, or a key code as 0x and
// hexadecimal digits or # and decimal digits (up to 0x7FFFFFFF). Letter case and blanks
// around each part do not matter; a "+" that ends the text belongs to the key ("Num +").
// Nothing, with `error` saying which part is wrong, for anything else.
std::optional<KeyCombination> ParseKeyCombination(std::string_view text, std::string& error);

// The name a key is shown by: "T", "7", "F12", "Num 1", "PgUp", ...; "$" and two hexadecimal
// digits for a key without a name of its own.
std::string KeyName(WORD key);

}  // namespace platform
