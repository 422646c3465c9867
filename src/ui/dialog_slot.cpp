#include "ui/dialog_slot.h"

namespace ui {

// Compare-and-swap, so that two toolbars on two threads cannot both open the dialog.
DialogSlot::DialogSlot(std::atomic<HWND>& slot, HWND window) : slot_(slot), window_(window) {
  HWND empty = nullptr;
  held_ = window != nullptr && slot_.compare_exchange_strong(empty, window);
}

DialogSlot::~DialogSlot() {
  if (!held_) return;
  HWND mine = window_;
  slot_.compare_exchange_strong(mine, nullptr);
}

}  // namespace ui
