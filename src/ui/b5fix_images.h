// The emendation editor's pictures: BM1 to BM3, 25 x 19 on fuchsia, the search column's items
// (a two-column table with its first, its second or both columns marked); and the 16 x 16
// glyphs of its five buttons.
#pragma once

#include "platform/win32/device_context.h"
#include "toolkit/bitmap.h"

namespace ui {

// 1 to 3: BM1, BM2, BM3.
toolkit::TBitmap B5fixPicture(int number);

void DrawSearchGlyph(platform::DeviceContext& context, POINT at);
void DrawAddGlyph(platform::DeviceContext& context, POINT at);
void DrawShowAllGlyph(platform::DeviceContext& context, POINT at);
void DrawDeleteGlyph(platform::DeviceContext& context, POINT at);
void DrawDoneGlyph(platform::DeviceContext& context, POINT at);

}  // namespace ui
