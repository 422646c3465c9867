// The one dialog of a kind that the process may have open (the options dialog, the add-URL
// dialog): a slot of the shared state that holds its window while it is shown.
#pragma once

#include <atomic>

#include "platform/win32/types.h"

namespace ui {

// Holds the slot for one dialog window and empties it when it goes out of scope, however the
// dialog ends, an error included.
class DialogSlot {
 public:
  // Takes `slot` for `window`; Held() is false when another dialog holds it already.
  DialogSlot(std::atomic<HWND>& slot, HWND window);
  ~DialogSlot();
  DialogSlot(const DialogSlot&) = delete;
  DialogSlot& operator=(const DialogSlot&) = delete;

  bool Held() const { return held_; }

 private:
  std::atomic<HWND>& slot_;
  HWND window_;
  bool held_;
};

}  // namespace ui
