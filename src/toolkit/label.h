// Labels: a caption drawn on the parent, without a window.
#pragma once

#include <string>

#include "toolkit/control.h"

namespace toolkit {

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);

  // Bytes in the system code page.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  // Paints no background (on by default).
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }

 protected:
  void Paint(platform::DeviceContext& context) override;

 private:
  std::string caption_;
  bool transparent_ = true;
};

}  // namespace toolkit
