/*
 * Draws a glyph and caption as one centred group, and turns a kind into a caption, glyph, modal
 * result and key flag through the button's ordinary setters.
 */
#include "toolkit/bit_btn.h"

#include "toolkit/ansi_text.h"

namespace toolkit {

namespace {

constexpr int kSpacing = 4;

void DrawTick(platform::DeviceContext& context, POINT at) {
  context.Polyline({{at.x + 3, at.y + 8}, {at.x + 6, at.y + 12}, {at.x + 13, at.y + 3}},
                   RGB(0, 0x80, 0), 3);
}

void DrawCross(platform::DeviceContext& context, POINT at) {
  context.Line({at.x + 4, at.y + 4}, {at.x + 12, at.y + 12}, RGB(0xC0, 0, 0), 3);
  context.Line({at.x + 12, at.y + 4}, {at.x + 4, at.y + 12}, RGB(0xC0, 0, 0), 3);
}

}  // namespace

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

void TBitBtn::SetKind(TBitBtnKind kind) {
  kind_ = kind;
  // bkCustom matches neither branch, so it only records the kind and leaves the caption, glyph and
  // flags as they were.
  if (kind == TBitBtnKind::bkOK) {
    SetCaption("OK");
    SetGlyph(DrawTick);
    SetModalResult(mrOk);
    SetDefault(true);
  } else if (kind == TBitBtnKind::bkCancel) {
    SetCaption("Cancel");
    SetGlyph(DrawCross);
    SetModalResult(mrCancel);
    SetCancel(true);
  }
}

void TBitBtn::Paint(platform::DeviceContext& context) {
  if (!glyph_) {
    TButton::Paint(context);
    return;
  }
  PaintFace(context);
  const std::string caption = CaptionText(Caption());
  const SIZE text = caption.empty() ? SIZE{0, 0} : TextExtent(caption);
  // A 20-pixel caption gives 16 + 4 + 20 = 40, so on a 75-wide button the glyph starts at 17 and
  // the text at 37; without a caption the glyph alone is centred.
  const int width = kGlyphSize + (text.cx > 0 ? kSpacing + text.cx : 0);
  const int left = (Width() - width) / 2;
  glyph_(context, {left, (Height() - kGlyphSize) / 2});
  context.Text({left + kGlyphSize + kSpacing, (Height() - text.cy) / 2},
               AnsiToUtf8(caption, Font().Charset), CaptionFont());
}

}  // namespace toolkit
