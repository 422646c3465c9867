/*
 * Draws an etched frame with the caption set into its top edge, and reports the area inside it for
 * aligned controls. Both take their vertical measure from the font height, so a larger font moves
 * the frame and the controls down together.
 */
#include "toolkit/group_box.h"

#include "toolkit/ansi_text.h"

namespace toolkit {

namespace {

constexpr int kCaptionLeft = 8;

}  // namespace

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 185, 105);
}

RECT TGroupBox::AlignRect() const {
  const int caption = DeviceFont().height;
  // With the default 185 by 105 box and a font 13 high this is {2, 15, 183, 103}.
  return {2, caption + 2, Width() - 2, Height() - 2};
}

void TGroupBox::Paint(platform::DeviceContext& context) {
  const RECT client = ClientRect();
  context.FillRect(client, Color());
  platform::Font font = DeviceFont();
  const int middle = font.height / 2;
  // An etched frame: a shadow line with a highlight beside it.
  context.FrameRect({0, middle, client.right - 1, client.bottom - 1}, clBtnShadow);
  context.FrameRect({1, middle + 1, client.right, client.bottom}, clBtnHighlight);
  if (caption_.empty()) return;
  const SIZE size = TextExtent(caption_);
  // Wipes the frame behind the caption, two pixels wider on each side; it must follow the frame
  // and precede the text.
  context.FillRect({kCaptionLeft - 2, 0, kCaptionLeft + size.cx + 2, size.cy}, Color());
  if (!Enabled()) font.color = clGrayText;
  context.Text({kCaptionLeft, 0}, AnsiToUtf8(caption_), font);
}

}  // namespace toolkit
