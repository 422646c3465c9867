// Where the form classes catch what their event handlers throw: a window's messages, timers,
// OnCreate. The error is shown as the standard error box and goes no further, so no exception
// crosses a window procedure.
#pragma once

#include <exception>
#include <functional>

#include "platform/win32/windows.h"
#include "toolkit/component.h"

namespace toolkit {

// The standard error box: MessageBoxA(owner, the error's text, "Error", MB_OK | MB_ICONERROR).
// The text is what() (assumed in the system code page); an error that is no std::exception
// reads "Unknown error".
void ShowException(HWND owner, std::exception_ptr error);

// Runs `action`; an exception from it is shown as the error box with `owner`. True when it
// ran through.
bool Guarded(HWND owner, const std::function<void()>& action);

// Fires `event` (when set) with `sender`, guarded as above with the window of the form that
// owns or holds the sender (null when it has none).
void FireEvent(const TNotifyEvent& event, TObject* sender);

// The window to own an error box about `component`: that of its form, if made, or null.
HWND OwnerWindow(TComponent* component);

// Handles the calling thread's pending messages (platform::PumpMessages).
void ProcessMessages();

}  // namespace toolkit
