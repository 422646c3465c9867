// Bitmap buttons with face colours of their own: ColorOut while the mouse is away (how the
// button is drawn here, where nothing hovers), ColorIn while it rests on the button.
#pragma once

#include "toolkit/bit_btn.h"

namespace toolkit {

class TBitBtnWithColor : public TBitBtn {
 public:
  explicit TBitBtnWithColor(TComponent* owner) : TBitBtn(owner) {}

  TColor ColorIn() const { return color_in_; }
  void SetColorIn(TColor color) { color_in_ = color; }
  TColor ColorOut() const { return Color(); }
  void SetColorOut(TColor color) { SetColor(color); }

 private:
  TColor color_in_ = clBtnFace;
};

}  // namespace toolkit
