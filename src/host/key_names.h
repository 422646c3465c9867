// Keys as a person names them on the command line: modifiers and a key joined by "+"
// ("Ctrl+Alt+T", "Shift+F5", "Ctrl+0x1F5"), turned into the key press that the browser reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/com/html_event.h"

namespace host {

// The modifiers are Ctrl (or Control), Alt and Shift, in any order and letter case. The key is
// a letter, a digit, F1 to F24, one of Backspace, Tab, Enter, Escape (Esc), Space, PageUp,
// PageDown, End, Home, Left, Up, Right, Down, Insert, Delete, Add, Subtract, Multiply, Divide,
// Plus, Minus, or a key code as 0x and hexadecimal digits or # and decimal digits. Nothing,
// with `error` saying which part is wrong, for anything else.
std::optional<com::KeyPress> ParseKey(std::string_view spec, std::string& error);

}  // namespace host
