// Bitmap buttons: push buttons with a small picture (the glyph) left of the caption. A kind
// other than bkCustom gives the button its usual caption, glyph, modal result and key: bkOK
// "OK", a tick, mrOk, Default; bkCancel "Cancel", a cross, mrCancel, Cancel.
#pragma once

#include <utility>
#include "toolkit/button.h"

#include "toolkit/image_list.h"

namespace toolkit {

enum class TBitBtnKind { bkCustom, bkOK, bkCancel };

// The glyphs are 16 x 16.
inline constexpr int kGlyphSize = 16;

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner);

  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind kind);
  // Draws the picture with its top left at the point given; empty for none.
  const TImageDrawer& Glyph() const { return glyph_; }
  void SetGlyph(TImageDrawer glyph) { glyph_ = std::move(glyph); }

 protected:
  // The glyph and the caption side by side, centred together.
  void Paint(platform::DeviceContext& context) override;

 private:
  TBitBtnKind kind_ = TBitBtnKind::bkCustom;
  TImageDrawer glyph_;
};

}  // namespace toolkit
