// Shortcuts: a key with its modifiers in 16 bits, the virtual-key code in the low byte plus
// scShift, scCtrl and scAlt; 0 is none. As text: the held modifiers in the order Shift, Ctrl,
// Alt, each followed by "+", then the key's name ("Ctrl+Alt+T", "Shift+F5", "Ctrl+Num 1").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/types.h"
#include "toolkit/win_control.h"

namespace toolkit {

using TShortCut = std::uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(WORD key, TShiftState shift);

// "None" for 0; a key without a name of its own shows as "$" and its code in hexadecimal.
std::string ShortCutToText(TShortCut shortcut);

// The shortcut a text names, read as platform::ParseKeyCombination reads keys (so without
// regard to letter case or blanks around the "+" signs, and besides the names that
// ShortCutToText writes also "Backspace", "PageUp", "Control" and the like); "None" and the
// empty text are 0. Nothing for a text that names no key, a key code beyond one byte, or a
// modifier twice.
std::optional<TShortCut> TextToShortCut(std::string_view text);

}  // namespace toolkit
