/*
 * Turns rows of characters into a grid of RGB pixels and paints that grid, scaled or not, as
 * filled rectangles one pixel high. Palette colours are resolved once, when the bitmap is built,
 * so drawing compares plain RGB values. DrawTransparentBitmap passes the bitmap's own size for
 * both areas and leaves the work to StretchDrawTransparent.
 */
#include "toolkit/bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace toolkit {

TBitmap::TBitmap(const std::vector<std::string>& rows, const std::map<char, TColor>& palette,
                 bool monochrome)
    : height_(static_cast<int>(rows.size())), monochrome_(monochrome) {
  // The widest row sets the width; shorter rows keep the black fill to their right.
  for (const std::string& row : rows) width_ = std::max(width_, static_cast<int>(row.size()));
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), clBlack);
  for (int y = 0; y < height_; ++y) {
    const std::string& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      const auto found = palette.find(row[static_cast<std::size_t>(x)]);
      if (found != palette.end())
        pixels_[static_cast<std::size_t>(y * width_ + x)] = ColorToRGB(found->second);
    }
  }
}

TColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || x >= width_ || y < 0 || y >= height_)
    throw std::out_of_range("Bitmap pixel out of range");
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void DrawTransparentBitmap(platform::DeviceContext& context, int x, int y, const TBitmap& bitmap,
                           TColor transparent) {
  StretchDrawTransparent(context, bitmap, transparent, x, y, bitmap.Width(), bitmap.Height(), 0, 0,
                         bitmap.Width(), bitmap.Height());
}

void StretchDrawTransparent(platform::DeviceContext& context, const TBitmap& bitmap,
                            TColor transparent, int dx, int dy, int dw, int dh, int sx, int sy,
                            int sw, int sh) {
  if (bitmap.Empty()) return;
  if (dw < 1) dw = bitmap.Width();
  if (dh < 1) dh = bitmap.Height();
  if (sw < 1 || sh < 1) {
    sx = sy = 0;
    sw = bitmap.Width();
    sh = bitmap.Height();
  }
  const bool copy_all = transparent == clNone;
  // The pixels hold resolved colours, so a system colour must be resolved too, or it would match
  // none of them.
  const TColor clear = bitmap.Monochrome() ? clWhite : ColorToRGB(transparent);
  for (int j = 0; j < dh; ++j) {
    const int source_y = sy + j * sh / dh;
    // Runs of one colour along the row become one filled rectangle each.
    int run_start = 0;
    TColor run_color = 0;
    bool in_run = false;
    // One step beyond the row, where shown stays false, closes a run that reaches the right edge.
    for (int i = 0; i <= dw; ++i) {
      bool shown = false;
      TColor color = 0;
      if (i < dw) {
        // Integer division picks the source: 3 pixels stretched over 6 give columns 0, 0, 1, 1, 2,
        // 2.
        const int source_x = sx + i * sw / dw;
        // The source area may reach outside the bitmap; such pixels stay undrawn, and Pixel would
        // throw for them.
        if (source_x >= 0 && source_x < bitmap.Width() && source_y >= 0 &&
            source_y < bitmap.Height()) {
          color = bitmap.Pixel(source_x, source_y);
          shown = copy_all || color != clear;
        }
      }
      if (in_run && (!shown || color != run_color)) {
        context.FillRect({dx + run_start, dy + j, dx + i, dy + j + 1}, run_color);
        in_run = false;
      }
      if (shown && !in_run) {
        in_run = true;
        run_start = i;
        run_color = color;
      }
    }
  }
}

}  // namespace toolkit
