// Windows, messages and timers, as the product's toolbar and the host use them.
//
// A window belongs to the thread that created it, has an optional parent, a visibility and a
// handler that receives its messages. Each thread has a message queue, made on its first use
// of these calls: posted messages wait in it until the thread pumps (PeekMessageA,
// GetMessageA, platform::PumpMessages); SendMessageA to a window of the calling thread calls
// the handler at once, and to a window of another thread waits until that thread pumps (or
// waits in a send of its own) and the handler has answered; while it waits, the sender
// handles messages sent to its own thread, so two threads that send to each other do not
// deadlock. When a thread ends, its windows and timers go without WM_DESTROY (no thread is
// left to deliver it) and sends waiting for it answer 0.
//
// Timers run on a clock of the process that only platform::AdvanceClock moves: a timer is
// due once the clock has passed its period, and the pump of its thread then delivers one
// WM_TIMER (several periods passed still make one) and starts the next period from now.
//
// Focus and the foreground window are stand-ins that a host or a test sets: each thread has
// its own focus (shared by threads joined with AttachThreadInput), the process one foreground
// window.
//
// Every call may come from any thread; one lock guards the windows, queues and timers and is
// never held while a handler runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/types.h"

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // the clock when it was posted
};

// Styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_USER = 0x0400;

// ShowWindow commands: SW_HIDE hides, every other one shows.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;

// PeekMessageA.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Timers shorter than this run at this period.
inline constexpr UINT USER_TIMER_MINIMUM = 10;

// Last-error codes of window calls.
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;

namespace platform {

// Receives every message of one window. Unhandled messages go to DefWindowProcA.
using WindowHandler = std::function<LRESULT(HWND window, UINT message, WPARAM, LPARAM)>;

struct WindowParams {
  std::string class_name;
  std::string title;  // bytes in the system code page
  DWORD style = 0;    // WS_CHILD needs a parent; WS_VISIBLE shows it from the start
  HWND parent = nullptr;
  WindowHandler handler;  // empty: DefWindowProcA
};

// A new window of the calling thread. Null with ERROR_INVALID_WINDOW_HANDLE for a parent
// that is not a window, ERROR_TLW_WITH_WSCHILD for WS_CHILD without one.
HWND CreateWindow(const WindowParams& params);

// Replaces the window's handler (to subclass it) and returns the old one; a call that has
// begun finishes with the handler it began with.
WindowHandler SetWindowHandler(HWND window, WindowHandler handler);

// The window's children, oldest first.
std::vector<HWND> ChildWindows(HWND window);

// Dispatches every message pending for the calling thread: sent ones, posted ones, then due
// timers, until none is left; WM_QUIT stays pending for GetMessageA. Returns how many posted
// and timer messages it dispatched (sent ones are handled on the way, uncounted).
int PumpMessages();

// The process's clock, in milliseconds; it starts at 0 and moves only here. Wakes every
// thread that waits in GetMessageA, so that due timers reach it.
void AdvanceClock(DWORD milliseconds);

}  // namespace platform

// WM_CLOSE destroys the window; every other message is answered 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Sends WM_DESTROY to the window and then to each of its descendants (parents first), while
// all of them are still windows, then removes them with their timers and posted messages.
// Only the owning thread may destroy a window (else ERROR_ACCESS_DENIED).
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
// Returns the old parent; null with the last error for a window or parent that is not one.
HWND SetParent(HWND window, HWND parent);
// TRUE when `window` is a descendant of `parent`.
BOOL IsChild(HWND parent, HWND window);
// Returns whether it was visible before.
BOOL ShowWindow(HWND window, int command);
// Whether it and all its ancestors are visible.
BOOL IsWindowVisible(HWND window);
BOOL SetWindowTextA(HWND window, const char* text);
// Copies the title as GetModuleFileNameA copies a path; returns its length written.
int GetWindowTextA(HWND window, char* text, int size);
int GetClassNameA(HWND window, char* name, int size);

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// The thread that owns the window (0 for none), and the process through `process_id`.
DWORD GetWindowThreadProcessId(HWND window, DWORD* process_id);

// Synchronous: see the top of this file. 0 for a window that is not one.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Queues the message for the window's thread; a null window posts to the calling thread.
BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// FALSE when the thread has no queue.
BOOL PostThreadMessageA(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam);
// WM_QUIT, with `exit_code` as its wParam, once nothing else is pending.
void PostQuitMessage(int exit_code);

// Handles pending sent messages, then takes the first posted message, else WM_QUIT, else a
// due WM_TIMER, that matches the window (null: any, including thread messages) and the range
// [first, last] (0, 0: all). PM_NOREMOVE leaves it where it was.
BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
// As PeekMessageA with PM_REMOVE, but waits for a message; 0 for WM_QUIT, else nonzero.
BOOL GetMessageA(MSG* msg, HWND window, UINT first, UINT last);
// Makes no character messages; here for the usual message loop.
BOOL TranslateMessage(const MSG* msg);
// Calls the message's window handler, or a WM_TIMER's TIMERPROC when it has one.
LRESULT DispatchMessageA(const MSG* msg);

// A timer of the window (`id` chosen by the caller; the same pair again restarts it), or of
// the calling thread when `window` is null (the id is then chosen here). Returns the id, or 0
// when `window` is not a window. `proc`, when given, receives the WM_TIMER in its place.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);
// The clock (see platform::AdvanceClock).
DWORD GetTickCount();

// Focus of the calling thread's input (the window's thread for SetFocus); returns the window
// that had it. Null clears it.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);
// Lets thread `attach` share the input (focus) of thread `attach_to`, or stops it. FALSE
// when the two are the same or either has no queue.
BOOL AttachThreadInput(DWORD attach, DWORD attach_to, BOOL do_attach);
