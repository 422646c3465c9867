/*
 * Records drawing calls on a device context, has WritePng replay them into a PNG in a temporary
 * folder, and checks the result code and the file. An error in cairo's context sticks, so S_OK
 * vouches for the whole list of ops and not just the last. Pixels are read back only for clipping,
 * and there only their alpha. The last test measures text with the renderer's own measurer, which
 * is set for the whole process and has to be taken out again.
 */
#include "platform/png/png_writer.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <string>

#include "platform/com/hresult.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/files.h"
#include "platform/win32/text_metrics.h"

namespace {

namespace fs = std::filesystem;

class WritePngTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return temp_.Path(name); }

  platform::testing::TempFolder temp_{"kestrova-png"};
  fs::path dir_ = temp_.dir();
};

TEST_F(WritePngTest, WritesAPngOfEveryKindOfOp) {
  platform::DeviceContext dc(32, 24);
  dc.FillRect({0, 0, 32, 24}, RGB(240, 240, 240));
  dc.FrameRect({1, 1, 31, 23}, RGB(0, 0, 0), 2);
  dc.Line({2, 2}, {29, 21}, RGB(255, 0, 0));
  dc.Polyline({{2, 20}, {8, 4}, {14, 20}}, RGB(0, 128, 0), 2);
  dc.Polygon({{16, 4}, {28, 4}, {22, 14}}, RGB(0, 0, 255), RGB(0, 0, 0));
  dc.Ellipse({4, 4, 20, 20}, RGB(255, 255, 0), true, RGB(0, 0, 0), 0);
  dc.Arc({4, 4, 20, 20}, 0, 270, RGB(0, 0, 0), 3);
  dc.Text({2, 4}, "\xE7\xAE\x80 T", {"MS Sans Serif", 16, true, RGB(0, 0, 255)});
  // The two texts take both ways through SelectFont: 16 is scaled until ascent plus descent fit
  // it, while 11 is used as the em size directly.
  dc.Text({2, 4}, "negative height is the em", {"Arial", -11, false, 0});
  ASSERT_EQ(platform::WritePng(dc, Path("all.png")), S_OK);

  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(Path("all.png"), bytes));
  // The PNG signature, eight bytes; what the picture shows is not compared.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
}

// Input that cairo refuses would otherwise stop every later drawing and fail the picture.
TEST_F(WritePngTest, DegenerateOpsAndBadTextDoNotFailThePicture) {
  platform::DeviceContext dc(8, 8);
  // ValidUtf8 turns this into eight U+FFFD: two for the cut-off E7 B9, one each for FF, C0 and 80,
  // and three for the surrogate ED A0 80.
  dc.Text({0, 0}, "\xE7\xB9 bad \xFF\xC0\x80 \xED\xA0\x80", {"x", 8, false, 0});
  dc.Ellipse({3, 3, 3, 9}, 0, true, 0, 1);
  dc.Ellipse({0, 0, 2, 2}, 0, true, 0, 4);
  // The radius of 0.5 less half the line width is exactly 0, the case that would make the matrix
  // singular.
  dc.Ellipse({0, 0, 1, 1}, 0, true, 0, 1);
  dc.Arc({5, 5, 2, 2}, 0, 90, 0, 1);
  // The sweep is finite, so it is clamped to 360 degrees and drawn as one full turn.
  dc.Arc({0, 0, 8, 8}, 0, 1e300, 0, 1);
  dc.FillRect({6, 6, 2, 2}, 0);
  // The rectangle is narrower than two line widths (1 <= 6), so it is filled whole.
  dc.FrameRect({0, 0, 1, 1}, 0, 3);
  dc.Polygon({}, 0, 0, 1);
  dc.Polyline({{1, 1}}, 0, 1);
  dc.Line({0, 0}, {7, 7}, 0, -2);
  dc.Text({0, 0}, "", {"x", 0, false, 0});
  EXPECT_EQ(platform::WritePng(dc, Path("odd.png")), S_OK);
  EXPECT_TRUE(platform::FileExists(Path("odd.png")));
}

TEST_F(WritePngTest, RefusesAnEmptySizeAndAnUnwritablePath) {
  const struct { int width, height; } kEmpty[] = {{0, 10}, {10, 0}, {-3, 4}, {0, 0}};
  for (const auto& size : kEmpty) {
    platform::DeviceContext dc(size.width, size.height);
    EXPECT_EQ(platform::WritePng(dc, Path("empty.png")), E_INVALIDARG)
        << size.width << " x " << size.height;
  }
  // The size is checked before anything is drawn or written.
  EXPECT_FALSE(platform::FileExists(Path("empty.png")));

  platform::DeviceContext dc(4, 4);
  dc.FillRect({0, 0, 4, 4}, RGB(1, 1, 1));
  // The picture itself is drawn in these three cases; the write fails, for a missing folder, a
  // path that is a folder and an empty name.
  EXPECT_EQ(platform::WritePng(dc, Path("no such folder/a.png")), E_FAIL);
  EXPECT_EQ(platform::WritePng(dc, dir_.string()), E_FAIL);
  EXPECT_EQ(platform::WritePng(dc, ""), E_FAIL);
  // Past cairo's largest surface: refused like an empty one, not a crash.
  EXPECT_EQ(platform::WritePng(platform::DeviceContext(1 << 20, 4), Path("huge.png")),
            E_INVALIDARG);
}

// The alpha of pixel (x, y) of a PNG file, read back with cairo.
int AlphaAt(const std::string& path, int x, int y) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // A pixel is a 32-bit word with alpha in its top byte, which is byte 3 on a little-endian
  // machine. An unreadable file gives -1, which no real alpha equals.
  const int alpha = data ? data[y * stride + x * 4 + 3] : -1;
  cairo_surface_destroy(surface);
  return alpha;
}

TEST_F(WritePngTest, AClippedOpShowsOnlyInsideItsClip) {
  platform::DeviceContext dc(20, 10);
  dc.IntersectClip({0, 0, 10, 10});
  dc.FillRect({0, 0, 20, 10}, RGB(255, 0, 0));
  dc.IntersectClip({15, 0, 20, 10});  // nothing left
  dc.FillRect({0, 0, 20, 10}, RGB(0, 255, 0));
  ASSERT_EQ(platform::WritePng(dc, Path("clip.png")), S_OK);
  EXPECT_EQ(AlphaAt(Path("clip.png"), 5, 5), 255);
  // This pixel is inside the second clip but outside the first; were clips replaced instead of
  // intersected, the green fill would make it opaque.
  EXPECT_EQ(AlphaAt(Path("clip.png"), 15, 5), 0);
}

// What controls lay out by is what the renderer draws: a Han character is about as wide as the
// font is high, Latin letters narrower; the cell height is the font's.
TEST_F(WritePngTest, TheRenderersMeasureOfText) {
  platform::UseRendererTextMetrics();
  platform::Font font;
  font.height = 20;
  const SIZE han = platform::TextExtent(font, "\xE7\xB9\x81\xE7\xB9\x81");
  const SIZE latin = platform::TextExtent(font, "ii");
  EXPECT_EQ(han.cy, 20);
  // Allows 17 to 23 pixels for each of the two characters, because the height of 20 is that of the
  // cell and not of the em.
  EXPECT_GE(han.cx, 2 * 17);
  EXPECT_LE(han.cx, 2 * 23);
  EXPECT_LT(latin.cx, han.cx / 2);
  EXPECT_EQ(platform::TextExtent(font, "").cx, 0);
  font.bold = true;
  EXPECT_GE(platform::TextExtent(font, "Wide").cx, platform::FixedTextExtent(font, "W").cx);
  // Later tests in the process would otherwise go on measuring with the renderer.
  platform::SetTextMeasurer(nullptr);
}

}  // namespace
