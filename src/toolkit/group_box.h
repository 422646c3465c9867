// Group boxes: a frame with a caption in its top edge around the controls placed in it. The
// aligned controls in it keep clear of the frame and the caption (AlignRect).
#pragma once

#include <string>

#include "toolkit/win_control.h"

namespace toolkit {

class TGroupBox : public TCustomControl {
 public:
  explicit TGroupBox(TComponent* owner);

  // Bytes in the system code page.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }

  RECT AlignRect() const override;

 protected:
  void Paint(platform::DeviceContext& context) override;

 private:
  std::string caption_;
};

}  // namespace toolkit
