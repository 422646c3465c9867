#include "toolkit/button.h"

#include "toolkit/ansi_text.h"

namespace toolkit {

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::Click() {
  if (modal_result_ != mrNone)
    if (TForm* form = ParentForm()) form->SetModalResult(modal_result_);
  TWinControl::Click();
}

void TButton::Paint(platform::DeviceContext& context) {
  const RECT client = ClientRect();
  context.FillRect(client, Color());
  context.FrameRect(client, clBtnShadow, default_ ? 2 : 1);
  platform::Font font = DeviceFont();
  if (!Enabled()) font.color = clGrayText;
  // Centred by an estimate of the text's width: half the cell height per byte.
  const std::string text = AnsiToUtf8(caption_);
  const int width = static_cast<int>(caption_.size()) * font.height / 2;
  context.Text({(Width() - width) / 2, (Height() - font.height) / 2}, text, font);
}

}  // namespace toolkit
