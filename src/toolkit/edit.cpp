#include "toolkit/edit.h"

#include <utility>

#include "toolkit/ansi_text.h"

namespace toolkit {

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
  SetTabStop(true);
}

void TEdit::SetText(const std::string& text) {
  std::string kept = text;
  if (max_length_ > 0 && kept.size() > static_cast<std::size_t>(max_length_))
    kept.resize(static_cast<std::size_t>(max_length_));
  if (kept == text_) return;
  text_ = std::move(kept);
  if (OnChange) OnChange(this);
}

void TEdit::Paint(platform::DeviceContext& context) {
  const RECT client = ClientRect();
  context.FillRect(client, Color());
  context.FrameRect(client, clBtnShadow);
  const platform::Font font = DeviceFont();
  context.Text({3, (Height() - font.height) / 2}, AnsiToUtf8(text_), font);
}

}  // namespace toolkit
