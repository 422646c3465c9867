/*
 * Handles a push button's clicks, space key and drawing, with the face and the caption font split
 * out so that a derived button can reuse them around its own content.
 */
#include "toolkit/button.h"

#include "platform/win32/keyboard.h"
#include "toolkit/ansi_text.h"

namespace toolkit {

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::Click() {
  // mrNone leaves the form's result alone; any other value is set before the base Click, so an
  // OnClick handler has the last word.
  if (modal_result_ != mrNone)
    if (TForm* form = ParentForm()) form->SetModalResult(modal_result_);
  TWinControl::Click();
}

void TButton::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_SPACE && shift == 0) {
    // Zero tells the caller that the key is used up; space with a modifier goes on to the base
    // class.
    key = 0;
    Click();
    return;
  }
  TWinControl::KeyDown(key, shift);
}

void TButton::PaintFace(platform::DeviceContext& context) {
  const RECT client = ClientRect();
  context.FillRect(client, Color());
  context.Line({0, 0}, {client.right - 1, 0}, clBtnHighlight);
  context.Line({0, 0}, {0, client.bottom - 1}, clBtnHighlight);
  context.FrameRect(client, default_ ? cl3DDkShadow : clBtnShadow, default_ ? 2 : 1);
}

platform::Font TButton::CaptionFont() const {
  platform::Font font = DeviceFont();
  if (!Enabled()) font.color = clGrayText;
  return font;
}

void TButton::Paint(platform::DeviceContext& context) {
  PaintFace(context);
  const platform::Font font = CaptionFont();
  const std::string caption = CaptionText(caption_);
  const SIZE size = TextExtent(caption);
  context.Text({(Width() - size.cx) / 2, (Height() - size.cy) / 2},
               AnsiToUtf8(caption, Font().Charset), font);
}

}  // namespace toolkit
