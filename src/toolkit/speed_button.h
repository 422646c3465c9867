// Speed buttons: small buttons without a window (they never take the focus) that show a glyph
// and an optional caption; a click fires OnClick. Flat ones show no frame.
#pragma once

#include <string>

#include <utility>
#include "toolkit/control.h"

#include "toolkit/image_list.h"

namespace toolkit {

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* owner);

  // Bytes in the system code page.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  const TImageDrawer& Glyph() const { return glyph_; }
  void SetGlyph(TImageDrawer glyph) { glyph_ = std::move(glyph); }
  bool Flat() const { return flat_; }
  void SetFlat(bool flat) { flat_ = flat; }

 protected:
  void Paint(platform::DeviceContext& context) override;

 private:
  std::string caption_;
  TImageDrawer glyph_;
  bool flat_ = false;
};

}  // namespace toolkit
