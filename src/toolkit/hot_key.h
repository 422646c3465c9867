// Hot-key edits: a box that shows a shortcut and takes a new one from the keys a person presses
// in it. InvalidKeys lists the combinations of modifiers it refuses: such a press gets
// Modifiers added when that is not empty, else it is ignored and the box keeps its shortcut.
// Backspace alone clears it. Pressing only modifier keys changes nothing. A shortcut set from
// code is taken as it is. Tab, Enter and Escape stay dialog keys.
#pragma once

#include "toolkit/short_cut.h"
#include "toolkit/win_control.h"

namespace toolkit {

// Combinations of modifiers, as bits of InvalidKeys.
inline constexpr unsigned hcNone = 0x01;
inline constexpr unsigned hcShift = 0x02;
inline constexpr unsigned hcCtrl = 0x04;
inline constexpr unsigned hcAlt = 0x08;
inline constexpr unsigned hcShiftCtrl = 0x10;
inline constexpr unsigned hcShiftAlt = 0x20;
inline constexpr unsigned hcCtrlAlt = 0x40;
inline constexpr unsigned hcShiftCtrlAlt = 0x80;

// The combination bit of a shortcut's modifiers.
unsigned HotKeyCombination(TShortCut shortcut);

class THotKey : public TWinControl {
 public:
  explicit THotKey(TComponent* owner);

  TShortCut HotKey() const { return hot_key_; }
  // Fires OnChange when the shortcut changes.
  void SetHotKey(TShortCut shortcut);
  unsigned InvalidKeys() const { return invalid_keys_; }
  void SetInvalidKeys(unsigned keys) { invalid_keys_ = keys; }
  // Added to a refused press (scShift, scCtrl, scAlt bits); none by default.
  TShortCut Modifiers() const { return modifiers_; }
  void SetModifiers(TShortCut modifiers) { modifiers_ = modifiers & (scShift | scCtrl | scAlt); }
  // What a press of `shortcut` leaves in the box: itself, with Modifiers added, or nothing.
  std::optional<TShortCut> Accepted(TShortCut shortcut) const;

  void KeyDown(WORD& key, TShiftState shift) override;

  TNotifyEvent OnChange;

 protected:
  // A white box with the shortcut's text ("None" for none).
  void Paint(platform::DeviceContext& context) override;

 private:
  TShortCut hot_key_ = 0;
  unsigned invalid_keys_ = hcNone | hcShift;
  TShortCut modifiers_ = scAlt;
};

}  // namespace toolkit
