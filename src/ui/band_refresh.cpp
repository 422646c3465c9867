/*
 * Tells live toolbar windows one by one about changed state, then pumps waiting messages.
 */
#include "ui/band_refresh.h"

#include "browser/shared_state.h"

namespace ui {

void BroadcastRefresh() {
  for (HWND window : browser::SharedState::Get().BandWindows())
    if (IsWindow(window)) SendMessageA(window, WM_BANDREFRESH, 0, 0);
  platform::PumpMessages();
}

}  // namespace ui
