// Bitmaps: small pictures given pixel by pixel (sort glyphs, the pictures of a combo box's
// items), drawn into a display list as runs of filled pixels, with one colour left out as
// transparent.
#pragma once

#include <map>
#include <string>
#include <vector>

// First: device_context.h uses LPARAM without including windows.h.
#include "platform/win32/windows.h"

#include "platform/win32/device_context.h"
#include "toolkit/colors.h"

namespace toolkit {

// No colour: a bitmap drawn with it as its transparent colour is copied whole.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clFuchsia = RGB(0xFF, 0, 0xFF);

class TBitmap {
 public:
  TBitmap() = default;
  // One string per pixel row, one character per pixel, each character's colour in `palette`
  // (a character missing from it is black). A monochrome bitmap's transparent colour is white.
  TBitmap(const std::vector<std::string>& rows, const std::map<char, TColor>& palette,
          bool monochrome = false);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Monochrome() const { return monochrome_; }
  // The pixel's RGB colour; (x, y) inside the bitmap.
  TColor Pixel(int x, int y) const;
  bool Empty() const { return width_ == 0 || height_ == 0; }

 private:
  int width_ = 0;
  int height_ = 0;
  bool monochrome_ = false;
  std::vector<TColor> pixels_;
};

// The whole bitmap at (x, y) at its own size, pixels of `transparent` left out.
void DrawTransparentBitmap(platform::DeviceContext& context, int x, int y, const TBitmap& bitmap,
                           TColor transparent);
// The source area (sx, sy, sw, sh) stretched over the destination area (dx, dy, dw, dh),
// each destination pixel taking the source pixel it falls on. A destination width or height
// below 1 takes the bitmap's; a source width or height below 1 makes the source the whole
// bitmap. With clNone every pixel is copied; else the pixels of the transparent colour (white
// for a monochrome bitmap) leave the destination as it was.
void StretchDrawTransparent(platform::DeviceContext& context, const TBitmap& bitmap,
                            TColor transparent, int dx, int dy, int dw, int dh, int sx, int sy,
                            int sw, int sh);

}  // namespace toolkit
