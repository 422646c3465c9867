/*
 * Keeps the locked window and the cursor in two separate atomics, each changed in a single step,
 * so no mutex is needed.
 */
#include "platform/win32/window_update.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<HWND>& Locked() {
  static std::atomic<HWND> locked{nullptr};
  return locked;
}

std::atomic<int>& Cursor() {
  static std::atomic<int> cursor{kCursorDefault};
  return cursor;
}

}  // namespace

HWND LockedWindow() {
  return Locked().load();
}

int ScreenCursor() {
  return Cursor().load();
}

int SetScreenCursor(int cursor) {
  return Cursor().exchange(cursor);
}

}  // namespace platform

BOOL LockWindowUpdate(HWND window) {
  if (!window) {
    platform::Locked().store(nullptr);
    return TRUE;
  }
  // On failure the exchange puts the current holder into `expected`, which tells a repeated lock
  // of the same window from a lock on another.
  HWND expected = nullptr;
  if (platform::Locked().compare_exchange_strong(expected, window)) return TRUE;
  return expected == window ? TRUE : FALSE;
}
