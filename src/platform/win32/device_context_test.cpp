/*
 * Checks the display list that a DeviceContext builds: offsets by the origin, nested clips and
 * resolved system colours. Each test makes its own context, issues drawing calls while changing
 * origin or clip, then reads Ops() and compares the entries by index, so the order of the calls
 * fixes which expectation belongs to which op.
 */
#include "platform/win32/device_context.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/hresult.h"
#include "platform/win32/system_colors.h"

namespace {

using Kind = platform::DrawOp::Kind;

// Runs each drawing method once. The first call comes before SetOrigin and stays unmoved; the
// other seven are shifted by (10, 5).
TEST(DeviceContextTest, RecordsEveryCallMovedByTheOrigin) {
  platform::DeviceContext dc(40, 30);
  dc.FillRect({0, 0, 40, 30}, RGB(1, 2, 3));
  POINT previous = dc.SetOrigin({10, 5});
  EXPECT_EQ(previous.x, 0);
  EXPECT_EQ(previous.y, 0);
  dc.FrameRect({1, 2, 3, 4}, RGB(9, 0, 0), 2);
  dc.Line({0, 0}, {4, 4}, RGB(0, 9, 0));
  dc.Polyline({{1, 1}, {2, 2}, {3, 1}}, RGB(0, 0, 9), 3);
  dc.Polygon({{0, 0}, {5, 0}, {0, 5}}, RGB(7, 7, 7), RGB(8, 8, 8), 0);
  dc.Ellipse({2, 2, 6, 6}, RGB(5, 5, 5), false, RGB(6, 6, 6));
  dc.Arc({0, 0, 8, 8}, 90, -180, RGB(4, 4, 4), 2);
  platform::Font font{"Some Face", 12, true, RGB(0, 0, 255)};
  // The negative position cancels the origin, so the text lands at {0, 0}. The three bytes are one
  // UTF-8 character and must come back unchanged.
  dc.Text({-10, -5}, "\xE7\xB9\x81", font);
  EXPECT_EQ(dc.SetOrigin({0, 0}).x, 10);

  const auto& ops = dc.Ops();
  // An assertion rather than an expectation: the indexing below would run past the end of a
  // shorter list.
  ASSERT_EQ(ops.size(), 8u);
  auto rect_is = [](const RECT& r, LONG l, LONG t, LONG rr, LONG b) {
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
  };
  auto points_are = [](const std::vector<POINT>& points, std::vector<POINT> want) {
    // Comparing the sizes first keeps the index inside both vectors.
    if (points.size() != want.size()) return false;
    for (size_t i = 0; i < want.size(); ++i)
      if (points[i].x != want[i].x || points[i].y != want[i].y) return false;
    return true;
  };

  EXPECT_EQ(ops[0].kind, Kind::kFillRect);
  EXPECT_TRUE(rect_is(ops[0].rect, 0, 0, 40, 30));
  EXPECT_EQ(ops[0].fill, RGB(1, 2, 3));

  EXPECT_EQ(ops[1].kind, Kind::kFrameRect);
  // {1, 2, 3, 4} moved by (10, 5): left and right gain 10, top and bottom gain 5.
  EXPECT_TRUE(rect_is(ops[1].rect, 11, 7, 13, 9));
  EXPECT_EQ(ops[1].line, RGB(9, 0, 0));
  EXPECT_EQ(ops[1].width, 2);

  EXPECT_EQ(ops[2].kind, Kind::kLine);
  EXPECT_TRUE(points_are(ops[2].points, {{10, 5}, {14, 9}}));
  // No width was passed to Line, so this checks the default of 1.
  EXPECT_EQ(ops[2].width, 1);

  EXPECT_EQ(ops[3].kind, Kind::kPolyline);
  EXPECT_TRUE(points_are(ops[3].points, {{11, 6}, {12, 7}, {13, 6}}));
  EXPECT_EQ(ops[3].width, 3);

  EXPECT_EQ(ops[4].kind, Kind::kPolygon);
  EXPECT_TRUE(points_are(ops[4].points, {{10, 5}, {15, 5}, {10, 10}}));
  EXPECT_TRUE(ops[4].filled);
  EXPECT_EQ(ops[4].fill, RGB(7, 7, 7));
  EXPECT_EQ(ops[4].width, 0);

  EXPECT_EQ(ops[5].kind, Kind::kEllipse);
  EXPECT_TRUE(rect_is(ops[5].rect, 12, 7, 16, 11));
  EXPECT_FALSE(ops[5].filled);
  EXPECT_EQ(ops[5].line, RGB(6, 6, 6));

  EXPECT_EQ(ops[6].kind, Kind::kArc);
  EXPECT_TRUE(rect_is(ops[6].rect, 10, 5, 18, 13));
  // Only the rect is moved; the angles are kept as given, a negative sweep included.
  EXPECT_EQ(ops[6].start, 90);
  EXPECT_EQ(ops[6].sweep, -180);

  EXPECT_EQ(ops[7].kind, Kind::kText);
  EXPECT_TRUE(points_are(ops[7].points, {{0, 0}}));
  EXPECT_EQ(ops[7].text, "\xE7\xB9\x81");
  EXPECT_EQ(ops[7].font.face, "Some Face");
  EXPECT_EQ(ops[7].font.height, 12);
  EXPECT_TRUE(ops[7].font.bold);
  EXPECT_EQ(ops[7].font.color, RGB(0, 0, 255));
}

}  // namespace

namespace {

// Follows one clip through nesting and back. The first call gives {10, 10, 60, 60}; the second
// asks for {40, 40, 90, 90} and keeps {40, 40, 60, 60}; the third asks for {70, 70, 80, 80}, which
// misses that, and leaves {70, 70, 70, 70}. Restoring then steps back out.
TEST(DeviceContextTest, ClipsNestAndEveryOpCarriesTheClipInForce) {
  platform::DeviceContext dc(100, 100);
  dc.FillRect({0, 0, 1, 1}, 0);
  dc.SetOrigin({10, 10});
  const platform::Clip none = dc.IntersectClip({0, 0, 50, 50});
  dc.SetOrigin({40, 40});
  // Reaches past the outer clip: only the overlap stays.
  const platform::Clip outer = dc.IntersectClip({0, 0, 50, 50});
  dc.Line({0, 0}, {1, 1}, 0);
  // Wholly outside what is left: an empty clip, not one turned inside out.
  dc.IntersectClip({30, 30, 40, 40});
  dc.Text({0, 0}, "x", {});
  dc.RestoreClip(outer);
  dc.FrameRect({0, 0, 1, 1}, 0);
  // This value was taken when no clip was set, so restoring it turns clipping off again.
  dc.RestoreClip(none);
  dc.FillRect({0, 0, 1, 1}, 0);

  const auto& ops = dc.Ops();
  ASSERT_EQ(ops.size(), 5u);
  struct Want {
    bool clipped;
    RECT clip;
  } const wants[] = {
      {false, {}}, {true, {40, 40, 60, 60}}, {true, {70, 70, 70, 70}}, {true, {10, 10, 60, 60}},
      {false, {}},
  };
  for (std::size_t i = 0; i < ops.size(); ++i) {
    EXPECT_EQ(ops[i].clipped, wants[i].clipped) << i;
    // Without a clip the rectangle has no meaning, so it is not compared.
    if (!wants[i].clipped) continue;
    EXPECT_EQ(ops[i].clip.left, wants[i].clip.left) << i;
    EXPECT_EQ(ops[i].clip.top, wants[i].clip.top) << i;
    EXPECT_EQ(ops[i].clip.right, wants[i].clip.right) << i;
    EXPECT_EQ(ops[i].clip.bottom, wants[i].clip.bottom) << i;
  }
}

// A system colour is recorded as the colour it stands for, in fills, lines and text alike.
TEST(DeviceContextTest, RecordsSystemColoursAsTheirColours) {
  // The top bit marks the value as a system colour, and the low bits carry its index.
  const COLORREF button_face = 0x80000000 | COLOR_BTNFACE;
  platform::DeviceContext dc(4, 4);
  dc.FillRect({0, 0, 4, 4}, button_face);
  dc.Line({0, 0}, {1, 1}, 0x80000000 | COLOR_BTNSHADOW);
  platform::Font font;
  font.color = 0x80000000 | COLOR_HIGHLIGHT;
  dc.Text({0, 0}, "x", font);
  dc.FillRect({0, 0, 1, 1}, RGB(1, 2, 3));
  const auto& ops = dc.Ops();
  EXPECT_EQ(ops[0].fill, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ops[1].line, GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(ops[2].font.color, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ops[3].fill, RGB(1, 2, 3));
  // Shows that the value really changed: the comparisons above alone would not rule out a
  // GetSysColor that returned the marked value itself.
  EXPECT_NE(GetSysColor(COLOR_BTNFACE), button_face);
  // Outside the table: black, as an unknown index gives.
  EXPECT_EQ(platform::ResolveColor(0x800000FF), 0u);
}

}  // namespace
