// Modal windows: a dialog shown modally waits for a person. Here whoever drives the process
// (host or test) is that person: its handler sees the window while it is shown, may act on it
// (WM_AUTOMATION, messages) and answers with the result that closes it.
//
// A window may also answer itself while the handler acts on it (its OK button, its close box):
// it says so with EndModalWindow, and a handler that acts step by step looks at
// ModalWindowAnswer after each step and returns once there is one.
#pragma once

#include <functional>

#include "platform/win32/windows.h"

namespace platform {

// The result of closing the window: 1 OK, 2 Cancel, or what the window's own buttons set.
using ModalWindowHandler = std::function<int(HWND window)>;

// Without a handler a modal window is answered 2 (Cancel) at once. Returns the previous one.
ModalWindowHandler SetModalWindowHandler(ModalWindowHandler handler);

// Called by a window that shows itself modally; returns the handler's answer. The window's own
// answer is cleared before the handler runs and after it returns.
int RunModalWindow(HWND window);

// The window's own answer (0 takes it back); ModalWindowAnswer gives it, 0 for none.
void EndModalWindow(HWND window, int answer);
int ModalWindowAnswer(HWND window);

}  // namespace platform
