/*
 * Draws a caption on the parent and, while auto-sizing is on, refits the bounds whenever the
 * caption or font changes.
 */
#include "toolkit/label.h"

#include "toolkit/ansi_text.h"

namespace toolkit {

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 17);
}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  AdjustBounds();
}

void TLabel::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  // With auto-sizing off, the bounds stay as they were last set.
  if (!auto_size_) return;
  const SIZE size = TextExtent(caption_);
  SetBounds(Left(), Top(), size.cx, size.cy);
}

void TLabel::Paint(platform::DeviceContext& context) {
  if (!transparent_) context.FillRect(ClientRect(), Color());
  platform::Font font = DeviceFont();
  // Changes a local copy; the label's own font keeps its colour.
  if (!Enabled()) font.color = clGrayText;
  context.Text({0, 0}, AnsiToUtf8(caption_), font);
}

}  // namespace toolkit
