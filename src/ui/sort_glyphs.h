// The sort grid's glyphs UP (ascending) and DOWN (descending): 8 x 7 pixels, dark grey and
// white on a pure blue that is drawn transparent.
#pragma once

#include "toolkit/bitmap.h"

namespace ui {

const toolkit::TBitmap& SortGlyphUp();
const toolkit::TBitmap& SortGlyphDown();

}  // namespace ui
