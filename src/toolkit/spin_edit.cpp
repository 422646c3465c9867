#include "toolkit/spin_edit.h"

#include <string>

namespace toolkit {

namespace {

constexpr int kArrowWidth = 15;

}  // namespace

TSpinEdit::TSpinEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 22);
  SetColor(clWindow);
  SetTabStop(true);
}

void TSpinEdit::SetMinValue(int value) {
  min_value_ = value;
  SetValue(value_);
}

void TSpinEdit::SetMaxValue(int value) {
  max_value_ = value;
  SetValue(value_);
}

void TSpinEdit::SetValue(int value) {
  const int kept = Clamped(value);
  if (kept == value_) return;
  value_ = kept;
  if (OnChange) OnChange(this);
}

int TSpinEdit::Clamped(int value) const {
  if (max_value_ <= min_value_) return value;
  if (value < min_value_) return min_value_;
  if (value > max_value_) return max_value_;
  return value;
}

void TSpinEdit::Paint(platform::DeviceContext& context) {
  const RECT client = ClientRect();
  context.FillRect(client, Color());
  context.FrameRect(client, clBtnShadow);
  const platform::Font font = DeviceFont();
  context.Text({3, (Height() - font.height) / 2}, std::to_string(value_), font);
  // The two arrows at the right edge, up above down.
  const LONG left = client.right - kArrowWidth;
  const LONG middle = client.bottom / 2;
  const RECT arrows{left, 0, client.right, client.bottom};
  context.FillRect(arrows, clBtnFace);
  context.FrameRect(arrows, clBtnShadow);
  const LONG cx = left + kArrowWidth / 2;
  context.Polygon({{cx - 3, middle - 2}, {cx + 3, middle - 2}, {cx, middle - 5}}, clBtnText, 0, 0);
  context.Polygon({{cx - 3, middle + 2}, {cx + 3, middle + 2}, {cx, middle + 5}}, clBtnText, 0, 0);
}

}  // namespace toolkit
