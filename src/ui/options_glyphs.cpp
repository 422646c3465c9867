/*
 * Draws three small button pictures from plain shapes, with no bitmap behind them. The functions
 * share no state, and each offsets its coordinates from the corner it is given.
 */
#include "ui/options_glyphs.h"

namespace ui {

void DrawColorGlyph(platform::DeviceContext& context, POINT at) {
  const COLORREF swatches[] = {RGB(0xE0, 0x30, 0x30), RGB(0x30, 0xA0, 0x30), RGB(0x30, 0x50, 0xE0)};
  for (int i = 0; i < 3; ++i) {
    // Each swatch starts where the last one ends: 1 to 6, 6 to 11, 11 to 16.
    const RECT r{at.x + 1 + i * 5, at.y + 3, at.x + 6 + i * 5, at.y + 13};
    context.FillRect(r, swatches[i]);
    context.FrameRect(r, RGB(0x40, 0x40, 0x40));
  }
}

void DrawPencilGlyph(platform::DeviceContext& context, POINT at) {
  const LONG x = at.x;
  const LONG y = at.y;
  // The body from the top right down to the point at the bottom left.
  context.Polygon({{x + 11, y + 1}, {x + 15, y + 5}, {x + 6, y + 14}, {x + 2, y + 10}},
                  RGB(0xF0, 0xC0, 0x30), RGB(0x60, 0x40, 0x00));
  context.Polygon({{x + 2, y + 10}, {x + 6, y + 14}, {x + 1, y + 15}}, RGB(0xF0, 0xE0, 0xC0),
                  RGB(0x60, 0x40, 0x00));
  // Drawn last, so that it covers the body's outline there.
  context.Line({x + 11, y + 1}, {x + 15, y + 5}, RGB(0xE0, 0x60, 0x80), 2);
}

void DrawMinusGlyph(platform::DeviceContext& context, POINT at) {
  context.FillRect({at.x + 2, at.y + 6, at.x + 14, at.y + 10}, RGB(0xC0, 0x20, 0x20));
}

}  // namespace ui
