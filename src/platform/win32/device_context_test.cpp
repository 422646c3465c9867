#include "platform/win32/device_context.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/hresult.h"

namespace {

using Kind = platform::DrawOp::Kind;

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
  dc.Text({-10, -5}, "\xE7\xB9\x81", font);
  EXPECT_EQ(dc.SetOrigin({0, 0}).x, 10);

  const auto& ops = dc.Ops();
  ASSERT_EQ(ops.size(), 8u);
  auto rect_is = [](const RECT& r, LONG l, LONG t, LONG rr, LONG b) {
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
  };
  auto points_are = [](const std::vector<POINT>& points, std::vector<POINT> want) {
    if (points.size() != want.size()) return false;
    for (size_t i = 0; i < want.size(); ++i)
      if (points[i].x != want[i].x || points[i].y != want[i].y) return false;
    return true;
  };

  EXPECT_EQ(ops[0].kind, Kind::kFillRect);
  EXPECT_TRUE(rect_is(ops[0].rect, 0, 0, 40, 30));
  EXPECT_EQ(ops[0].fill, RGB(1, 2, 3));

  EXPECT_EQ(ops[1].kind, Kind::kFrameRect);
  EXPECT_TRUE(rect_is(ops[1].rect, 11, 7, 13, 9));
  EXPECT_EQ(ops[1].line, RGB(9, 0, 0));
  EXPECT_EQ(ops[1].width, 2);

  EXPECT_EQ(ops[2].kind, Kind::kLine);
  EXPECT_TRUE(points_are(ops[2].points, {{10, 5}, {14, 9}}));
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
