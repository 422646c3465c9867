/*
 * Paints a small button: background and frame unless it is flat, then glyph and caption as one
 * group centred in the control.
 */
#include "toolkit/speed_button.h"

#include "toolkit/ansi_text.h"

namespace toolkit {

namespace {

constexpr int kGlyph = 16;
constexpr int kSpacing = 4;

}  // namespace

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 23, 22);
}

void TSpeedButton::Paint(platform::DeviceContext& context) {
  const RECT client = ClientRect();
  if (!flat_) {
    context.FillRect(client, Color());
    context.Line({0, 0}, {client.right - 1, 0}, clBtnHighlight);
    context.Line({0, 0}, {0, client.bottom - 1}, clBtnHighlight);
    context.FrameRect(client, clBtnShadow);
  }
  const SIZE text = caption_.empty() ? SIZE{0, 0} : TextExtent(caption_);
  const int glyph = glyph_ ? kGlyph : 0;
  // The gap counts only when both parts are there: a 16 pixel glyph and a 30 pixel caption take
  // 50.
  const int width = glyph + (glyph && text.cx ? kSpacing : 0) + text.cx;
  const int left = (Width() - width) / 2;
  if (glyph_) glyph_(context, {left, (Height() - kGlyph) / 2});
  if (!caption_.empty()) {
    platform::Font font = DeviceFont();
    if (!Enabled()) font.color = clGrayText;
    // Placed from the group's right end, so the caption needs no second test for a glyph.
    context.Text({left + width - text.cx, (Height() - text.cy) / 2}, AnsiToUtf8(caption_), font);
  }
}

}  // namespace toolkit
