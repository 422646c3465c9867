/*
 * Keeps a check box's state and draws it; a click, the space key and code all change the state
 * through SetChecked.
 */
#include "toolkit/check_box.h"

#include "platform/win32/keyboard.h"
#include "toolkit/ansi_text.h"

namespace toolkit {

namespace {

constexpr int kBoxSize = 13;

}  // namespace

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  // The base version is named because this class's Click calls SetChecked, so a virtual call would
  // toggle without end.
  TWinControl::Click();
}

void TCheckBox::Click() {
  SetChecked(!checked_);
}

void TCheckBox::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_SPACE && shift == 0) {
    key = 0;
    Click();
    return;
  }
  TWinControl::KeyDown(key, shift);
}

void TCheckBox::Paint(platform::DeviceContext& context) {
  // At the default height of 17 the box runs from 2 to 15.
  const LONG top = (Height() - kBoxSize) / 2;
  const RECT box{0, top, kBoxSize, top + kBoxSize};
  context.FillRect(box, Enabled() ? clWindow : clBtnFace);
  context.FrameRect(box, clBtnShadow);
  if (checked_) context.Polyline({{3, top + 6}, {5, top + 9}, {10, top + 3}}, clWindowText, 2);
  platform::Font font = DeviceFont();
  if (!Enabled()) font.color = clGrayText;
  context.Text({kBoxSize + 4, (Height() - font.height) / 2}, AnsiToUtf8(caption_), font);
}

}  // namespace toolkit
