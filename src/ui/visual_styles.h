// The seam where the toolbar would bind to the system's visual-styles library. This platform
// has no such library, so the answers are those of a system without it: the toolbars are
// never themed and draw their own background.
#pragma once

#include "platform/win32/device_context.h"
#include "platform/win32/types.h"

namespace ui {

// Whether the library is present with both of its entry points and visual styles are on.
inline bool VisualStylesActive() {
  return false;
}

// Paints the parent's themed background behind `window`; false when it cannot.
inline bool DrawParentBackground(HWND /*window*/, HDC /*context*/) {
  return false;
}

}  // namespace ui
