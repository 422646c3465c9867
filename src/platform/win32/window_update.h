// The window-update lock (LockWindowUpdate) and the screen's cursor: what a control holds while
// it changes much at once, so that nothing is drawn half done and the person sees it is busy.
//
// One window of the desktop (here: the process) may be locked at a time: locking another while
// one is locked fails, locking the locked one again succeeds, and a null window releases the
// lock whoever took it. The screen cursor is one value for the process. Safe from any thread.
#pragma once

#include "platform/win32/windows.h"

// The cursors the form classes name (their crDefault, crHourGlass and crHandPoint).
inline constexpr int kCursorDefault = 0;
inline constexpr int kCursorHourGlass = -11;
inline constexpr int kCursorHandPoint = -21;

BOOL LockWindowUpdate(HWND window);

namespace platform {

// The window locked now, or null.
HWND LockedWindow();

int ScreenCursor();
// Returns the cursor it replaces.
int SetScreenCursor(int cursor);

}  // namespace platform
