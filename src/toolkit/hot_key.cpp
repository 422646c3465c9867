/*
 * Turns key presses into a stored shortcut and paints its text. KeyDown filters a press through
 * Accepted, which checks it against the refused modifier combinations, and SetHotKey stores the
 * outcome and fires OnChange.
 */
#include "toolkit/hot_key.h"
#include "toolkit/event_dispatch.h"

#include "platform/win32/keyboard.h"
#include "toolkit/ansi_text.h"

namespace toolkit {

unsigned HotKeyCombination(TShortCut shortcut) {
  const bool shift = shortcut & scShift;
  const bool ctrl = shortcut & scCtrl;
  const bool alt = shortcut & scAlt;
  // Fuller combinations are tested first: Shift+Ctrl would otherwise stop at the plain Shift test.
  if (shift && ctrl && alt) return hcShiftCtrlAlt;
  if (shift && ctrl) return hcShiftCtrl;
  if (shift && alt) return hcShiftAlt;
  if (ctrl && alt) return hcCtrlAlt;
  if (shift) return hcShift;
  if (ctrl) return hcCtrl;
  if (alt) return hcAlt;
  return hcNone;
}

THotKey::THotKey(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 19);
  SetColor(clWindow);
  SetTabStop(true);
}

void THotKey::SetHotKey(TShortCut shortcut) {
  // Setting the same shortcut again fires no OnChange.
  if (shortcut == hot_key_) return;
  hot_key_ = shortcut;
  FireEvent(OnChange, this);
}

std::optional<TShortCut> THotKey::Accepted(TShortCut shortcut) const {
  // With the defaults, Shift+A is refused as hcShift, gains Alt and passes as hcShiftAlt.
  if (!(invalid_keys_ & HotKeyCombination(shortcut))) return shortcut;
  if (modifiers_ == 0) return {};
  const TShortCut with = shortcut | modifiers_;
  // The added modifiers may lead to another refused combination, so the result is checked again.
  if (invalid_keys_ & HotKeyCombination(with)) return {};
  return with;
}

void THotKey::KeyDown(WORD& key, TShiftState shift) {
  const WORD pressed = key;
  // Cleared before any return, so even a refused press counts as used up.
  key = 0;
  if (pressed == VK_SHIFT || pressed == VK_CONTROL || pressed == VK_MENU) return;
  if (pressed == VK_BACK && shift == 0) {
    SetHotKey(0);
    return;
  }
  if (const std::optional<TShortCut> kept = Accepted(ShortCut(pressed, shift))) SetHotKey(*kept);
}

void THotKey::Paint(platform::DeviceContext& context) {
  const RECT client = ClientRect();
  context.FillRect(client, Enabled() ? Color() : clBtnFace);
  context.FrameRect(client, clBtnShadow);
  platform::Font font = DeviceFont();
  if (!Enabled()) font.color = clGrayText;
  context.Text({3, (Height() - font.height) / 2}, ShortCutToText(hot_key_), font);
}

}  // namespace toolkit
