// The colour dialog component: Execute opens the system's colour box (platform's ChooseColorA,
// answered by whoever drives the process) at Color; a confirmed choice becomes Color.
#pragma once

#include "toolkit/colors.h"
#include "toolkit/component.h"

namespace toolkit {

// Options bits.
inline constexpr unsigned cdFullOpen = 0x1;

class TColorDialog : public TComponent {
 public:
  explicit TColorDialog(TComponent* owner) : TComponent(owner) {}

  // A system colour starts the box at the colour it stands for.
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  unsigned Options() const { return options_; }
  void SetOptions(unsigned options) { options_ = options; }

  // True when a colour was chosen; owned by the window of the owner's form.
  bool Execute();

 private:
  TColor color_ = clBlack;
  unsigned options_ = 0;
  COLORREF custom_[16] = {};
};

}  // namespace toolkit
