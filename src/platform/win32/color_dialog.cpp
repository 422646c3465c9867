/*
 * Hands each well-formed request for a colour to the handler set for the process and copies its
 * answer back, with no handler counting as Cancel.
 */
#include "platform/win32/color_dialog.h"

#include <utility>

#include "platform/win32/process_handler.h"

namespace {

platform::ProcessHandler<platform::ColorDialogHandler>& Handler() {
  static platform::ProcessHandler<platform::ColorDialogHandler> handler;
  return handler;
}

}  // namespace

BOOL ChooseColorA(CHOOSECOLORA* choose) {
  if (!choose || choose->lStructSize != sizeof(CHOOSECOLORA)) return FALSE;
  const platform::ColorDialogHandler handler = Handler().Get();
  if (!handler) return FALSE;
  const COLORREF start = choose->Flags & CC_RGBINIT ? choose->rgbResult : 0;
  const std::optional<COLORREF> chosen = handler({choose->hwndOwner, start, choose->Flags});
  if (!chosen) return FALSE;
  // The top byte is cleared, so an answer of 0xFF070809 is stored as 0x00070809.
  choose->rgbResult = *chosen & 0x00FFFFFF;
  return TRUE;
}

namespace platform {

ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler) {
  return Handler().Exchange(std::move(handler));
}

}  // namespace platform
