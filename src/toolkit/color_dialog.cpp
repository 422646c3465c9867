/*
 * Passes the component's colour and options to the system's colour box and keeps the colour it
 * returns.
 */
#include "toolkit/color_dialog.h"

#include "platform/win32/color_dialog.h"
#include "toolkit/event_dispatch.h"

namespace toolkit {

bool TColorDialog::Execute() {
  CHOOSECOLORA choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = OwnerWindow(Owner());
  choose.rgbResult = ColorToRGB(color_);
  choose.lpCustColors = custom_;
  choose.Flags = CC_RGBINIT | (options_ & cdFullOpen ? CC_FULLOPEN : 0);
  // Without a confirmed choice color_ stays as it was.
  if (!ChooseColorA(&choose)) return false;
  color_ = choose.rgbResult;
  return true;
}

}  // namespace toolkit
