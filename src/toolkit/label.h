// Labels: a caption drawn on the parent, without a window. With AutoSize (on by default) the
// label takes the size of its caption in its font, keeping its left and top.
#pragma once

#include <string>

#include "toolkit/control.h"

namespace toolkit {

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);

  // Bytes in the system code page.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);
  // Paints no background (on by default).
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }

 protected:
  void Paint(platform::DeviceContext& context) override;
  void FontChanged() override { AdjustBounds(); }

 private:
  void AdjustBounds();

  std::string caption_;
  bool auto_size_ = true;
  bool transparent_ = true;
};

}  // namespace toolkit
