// The colour dialog: the system's box in which a person picks a colour. Whoever drives the
// process (host or test) answers it, as with message boxes.
#pragma once

#include <functional>
#include <optional>

#include "platform/win32/types.h"

inline constexpr DWORD CC_RGBINIT = 0x00000001;   // start at rgbResult
inline constexpr DWORD CC_FULLOPEN = 0x00000002;  // the custom-colour part opened at once

struct CHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  COLORREF rgbResult;      // in: the colour to start at (with CC_RGBINIT); out: the one chosen
  COLORREF* lpCustColors;  // 16 custom colours, kept between calls by the caller; may be null
  DWORD Flags;
};

// TRUE with rgbResult set when a colour was chosen; FALSE when the box was cancelled (or the
// structure is null or of the wrong size), rgbResult then unchanged.
BOOL ChooseColorA(CHOOSECOLORA* choose);

namespace platform {

struct ColorDialogCall {
  HWND owner;
  COLORREF start;  // the colour the box starts at (black without CC_RGBINIT)
  DWORD flags;
};

// Answers every colour box of the process: a colour, or nothing for Cancel. Without a handler
// each box is cancelled. Returns the previous handler.
using ColorDialogHandler = std::function<std::optional<COLORREF>(const ColorDialogCall&)>;
ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler);

}  // namespace platform
