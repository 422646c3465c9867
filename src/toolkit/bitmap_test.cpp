#include "toolkit/bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace toolkit {
namespace {

using Kind = platform::DrawOp::Kind;

// The pixels drawn, as a picture of characters: '.' for none, else the colour's letter.
std::vector<std::string> Drawn(const platform::DeviceContext& dc, int width, int height) {
  std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(width, '.'));
  for (const platform::DrawOp& op : dc.Ops()) {
    if (op.kind != Kind::kFillRect) continue;
    const char c = op.fill == clRed       ? 'R'
                   : op.fill == clBlack   ? 'K'
                   : op.fill == clFuchsia ? 'F'
                                          : '?';
    for (LONG y = op.rect.top; y < op.rect.bottom; ++y)
      for (LONG x = op.rect.left; x < op.rect.right; ++x)
        rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c;
  }
  return rows;
}

TEST(BitmapTest, TheTransparentColourLeavesTheDestinationAsItWas) {
  const TBitmap bitmap({"FRF", "RKR"}, {{'F', clFuchsia}, {'R', clRed}, {'K', clBlack}});
  platform::DeviceContext dc(8, 4);
  DrawTransparentBitmap(dc, 1, 1, bitmap, clFuchsia);
  EXPECT_EQ(Drawn(dc, 8, 4),
            (std::vector<std::string>{"........", "..R.....", ".RKR....", "........"}));
  platform::DeviceContext whole(8, 4);
  DrawTransparentBitmap(whole, 0, 0, bitmap, clNone);
  EXPECT_EQ(Drawn(whole, 8, 4)[0], "FRF.....");
  // Stretched to twice its size, each pixel takes the source pixel it falls on.
  platform::DeviceContext big(8, 4);
  StretchDrawTransparent(big, bitmap, clFuchsia, 0, 0, 6, 4, 0, 0, 0, 0);
  EXPECT_EQ(Drawn(big, 8, 4),
            (std::vector<std::string>{"..RR....", "..RR....", "RRKKRR..", "RRKKRR.."}));
  // A monochrome bitmap's white is what stays clear.
  const TBitmap mono({"WK"}, {{'W', clWhite}, {'K', clBlack}}, true);
  platform::DeviceContext dm(4, 1);
  DrawTransparentBitmap(dm, 0, 0, mono, clRed);
  EXPECT_EQ(Drawn(dm, 4, 1)[0], ".K..");
}

}  // namespace
}  // namespace toolkit
