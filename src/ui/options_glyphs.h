// The glyphs of the options dialog's bitmap and speed buttons, 16 x 16, drawn as shapes.
#pragma once

#include "platform/win32/device_context.h"

namespace ui {

// Three colour swatches: the toolbar colour.
void DrawColorGlyph(platform::DeviceContext& context, POINT at);
// A pencil: edit.
void DrawPencilGlyph(platform::DeviceContext& context, POINT at);
// A red bar: delete.
void DrawMinusGlyph(platform::DeviceContext& context, POINT at);

}  // namespace ui
