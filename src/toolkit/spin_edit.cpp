/*
 * Keeps no number of its own: the text of the edit box is the state, which Value parses at each
 * call and SetValue writes back through CheckValue. Keys, new limits and loss of the focus all end
 * in SetValue.
 */
#include "toolkit/spin_edit.h"

#include <string>

#include "platform/win32/keyboard.h"
#include "toolkit/integer_text.h"

namespace toolkit {

namespace {

constexpr int kArrowWidth = 15;

}  // namespace

TSpinEdit::TSpinEdit(TComponent* owner) : TEdit(owner) {
  SetBounds(0, 0, 121, 22);
  SetText("0");
}

void TSpinEdit::SetMinValue(int value) {
  min_value_ = value;
  // Text that is no number becomes the new minimum here, because Value falls back on the limit
  // just stored.
  SetValue(Value());
}

void TSpinEdit::SetMaxValue(int value) {
  max_value_ = value;
  SetValue(Value());
}

int TSpinEdit::Value() const {
  return IntegerOf(Text()).value_or(min_value_);
}

void TSpinEdit::SetValue(int value) {
  SetText(std::to_string(CheckValue(value)));
}

int TSpinEdit::CheckValue(int value) const {
  // A maximum not above the minimum switches both limits off: 0 and 0 let 500 through, 1 and 10
  // turn it into 10.
  if (max_value_ <= min_value_) return value;
  if (value < min_value_) return min_value_;
  if (value > max_value_) return max_value_;
  return value;
}

void TSpinEdit::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_UP) {
    StepUp();
    // The base class still runs below, but finds key 0 and not the arrow.
    key = 0;
  } else if (key == VK_DOWN) {
    StepDown();
    key = 0;
  }
  TEdit::KeyDown(key, shift);
}

void TSpinEdit::DoExit() {
  TEdit::DoExit();
  // Text that is a number within the limits is left exactly as typed.
  if (CheckValue(Value()) != Value() || !IntegerOf(Text())) SetValue(Value());
}

void TSpinEdit::Paint(platform::DeviceContext& context) {
  TEdit::Paint(context);
  // The two arrows at the right edge, up above down.
  const RECT client = ClientRect();
  const LONG left = client.right - kArrowWidth;
  const LONG middle = client.bottom / 2;
  const RECT arrows{left, 0, client.right, client.bottom};
  context.FillRect(arrows, clBtnFace);
  context.FrameRect(arrows, clBtnShadow);
  context.Line({left, middle}, {client.right - 1, middle}, clBtnShadow);
  const LONG cx = left + kArrowWidth / 2;
  const TColor arrow = Enabled() ? clBtnText : clGrayText;
  context.Polygon({{cx - 3, middle - 2}, {cx + 3, middle - 2}, {cx, middle - 5}}, arrow, 0, 0);
  context.Polygon({{cx - 3, middle + 3}, {cx + 3, middle + 3}, {cx, middle + 6}}, arrow, 0, 0);
}

}  // namespace toolkit
