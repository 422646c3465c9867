// Hint windows: a small top-level window that shows one line of text in a rectangle given in
// screen coordinates, above whatever lies there. It has a window only while it is shown.
#pragma once

#include <string>

#include "toolkit/win_control.h"

namespace toolkit {

class THintWindow : public TCustomControl {
 public:
  explicit THintWindow(TComponent* owner);

  // Shows `text` (bytes in the system code page) in `rect` (screen coordinates): the bounds
  // become the rectangle and a visible window is made, or moved when there is one.
  void ActivateHint(const RECT& rect, const std::string& text);
  // Hides the hint: its window is destroyed.
  void ReleaseHandle();
  // Whether the hint is up (it has a window and is visible).
  bool Shown() const;
  const std::string& Caption() const { return caption_; }
  // The rectangle of the last ActivateHint, in screen coordinates.
  RECT HintRect() const { return BoundsRect(); }

 protected:
  // A top-level WS_POPUP window, class "THintWindow".
  void CreateParams(TCreateParams& params) override;
  // The info colour, a black frame and the text.
  void Paint(platform::DeviceContext& context) override;

 private:
  std::string caption_;
};

}  // namespace toolkit
