// The sixteen 16 x 16 pictures of the toolbar's image list, drawn as shapes and text so that
// they stay sharp at any scale.
#pragma once

#include "platform/win32/device_context.h"

namespace ui {

inline constexpr int kBandImageCount = 16;
inline constexpr int kBandImageSize = 16;

// Draws picture `index` (0 to 15) with its top left at `at`; any other index draws nothing.
void DrawBandImage(int index, platform::DeviceContext& context, POINT at);

}  // namespace ui
