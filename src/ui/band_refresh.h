// The refresh between the toolbars of one process: after the automatic mode or the auto-zoom
// switch changes, every toolbar window is told to show the new state.
#pragma once

#include "platform/win32/windows.h"

namespace ui {

// Sent with wParam and lParam 0; a toolbar answers it by updating its auto-mode button.
inline constexpr UINT WM_BANDREFRESH = WM_USER + 123;

// Sends WM_BANDREFRESH, synchronously, to each toolbar window of the process in the order they
// were made (the caller's own included), then handles the calling thread's pending messages.
// It walks a copy of the list and skips a window that has gone meanwhile, so a toolbar closed
// by a handler on the way is neither sent to nor a fault.
void BroadcastRefresh();

}  // namespace ui
