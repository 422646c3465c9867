// device_context.h names LPARAM without including its declaration.
#include "platform/win32/windows.h"

#include "ui/band_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = platform::DrawOp::Kind;

constexpr POINT kAt = {37, 21};
constexpr POINT kOrigin = {5, 3};

// The picture drawn in a context whose origin is already moved, as a control's child paints.
std::vector<platform::DrawOp> Picture(int index) {
  platform::DeviceContext dc(100, 60);
  dc.SetOrigin(kOrigin);
  ui::DrawBandImage(index, dc, kAt);
  EXPECT_EQ(dc.Origin().x, kOrigin.x);
  EXPECT_EQ(dc.Origin().y, kOrigin.y);
  return dc.Ops();
}

// Which pixels a stroke of `width` through `point` covers along each axis (lines run through
// pixel centres; an even width lies between two pixels).
bool StrokeInCell(POINT point, int width, int left, int top) {
  int w = width > 0 ? width : 1;
  int low = w / 2, high = (w + 1) / 2 - 1;
  return point.x - low >= left && point.x + high < left + ui::kBandImageSize &&
         point.y - low >= top && point.y + high < top + ui::kBandImageSize;
}

int Utf8Characters(const std::string& text) {
  int count = 0;
  for (char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

TEST(BandImagesTest, EveryPictureDrawsInsideItsCell) {
  const int left = kOrigin.x + kAt.x, top = kOrigin.y + kAt.y;
  const int right = left + ui::kBandImageSize, bottom = top + ui::kBandImageSize;
  for (int index = 0; index < ui::kBandImageCount; ++index) {
    SCOPED_TRACE("picture " + std::to_string(index));
    auto ops = Picture(index);
    EXPECT_FALSE(ops.empty());
    for (size_t i = 0; i < ops.size(); ++i) {
      SCOPED_TRACE("op " + std::to_string(i));
      const auto& op = ops[i];
      switch (op.kind) {
        case Kind::kFillRect:
        case Kind::kFrameRect:
        case Kind::kEllipse:
        case Kind::kArc:
          EXPECT_GE(op.rect.left, left);
          EXPECT_GE(op.rect.top, top);
          EXPECT_LE(op.rect.right, right);
          EXPECT_LE(op.rect.bottom, bottom);
          EXPECT_LT(op.rect.left, op.rect.right);
          EXPECT_LT(op.rect.top, op.rect.bottom);
          break;
        case Kind::kLine:
        case Kind::kPolyline:
        case Kind::kPolygon:
          EXPECT_GE(op.points.size(), op.kind == Kind::kPolygon ? 3u : 2u);
          for (POINT point : op.points)
            EXPECT_TRUE(StrokeInCell(point, op.width, left, top))
                << point.x << ", " << point.y << " width " << op.width;
          break;
        case Kind::kText: {
          // One character that fits: the face's em is 6/7 of its cell height, a CJK character
          // is one em wide, and the sans-serif T, S and ? are under 3/5 of an em.
          ASSERT_EQ(op.points.size(), 1u);
          POINT at = op.points[0];
          EXPECT_EQ(Utf8Characters(op.text), 1) << op.text;
          EXPECT_GT(op.font.height, 0);
          EXPECT_GE(at.x, left);
          EXPECT_GE(at.y, top);
          EXPECT_LE(at.y + op.font.height, bottom);
          int em = op.font.height * 6 / 7;
          EXPECT_LE(at.x + (static_cast<unsigned char>(op.text[0]) < 0x80 ? em * 3 / 5 : em),
                    right);
          break;
        }
      }
    }
  }
}

TEST(BandImagesTest, IndexesOutsideTheListDrawNothing) {
  for (int index : {-1, ui::kBandImageCount, ui::kBandImageCount + 1, -1000})
    EXPECT_TRUE(Picture(index).empty()) << index;
}

// The characters and letters that tell the commands apart, in the image list's order.
TEST(BandImagesTest, PicturesCarryTheirMarks) {
  const struct {
    int index;
    const char* text;  // nullptr: no text at all
  } kCases[] = {
      {0, "\xE7\xB9\x81"},  // 繁
      {1, "\xE7\xAE\x80"},  // 简
      {2, "T"},
      {3, "S"},
      {4, "?"},
      {5, nullptr},
      {6, "T"},
      {7, "S"},
      {8, nullptr},
      {9, nullptr},
      {10, nullptr},
      {11, nullptr},
      {12, "T"},
      {13, "S"},
      {14, nullptr},
      {15, nullptr},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> texts;
    for (const auto& op : Picture(c.index))
      if (op.kind == Kind::kText) texts.push_back(op.text);
    if (c.text)
      EXPECT_EQ(texts, std::vector<std::string>{c.text}) << c.index;
    else
      EXPECT_TRUE(texts.empty()) << c.index;
  }
  for (int index : {0, 1}) {
    auto ops = Picture(index);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_TRUE(ops[0].font.bold);
    EXPECT_EQ(ops[0].font.height, ui::kBandImageSize);
  }
}

bool SameOp(const platform::DrawOp& a, const platform::DrawOp& b) {
  auto same_points = [](const std::vector<POINT>& x, const std::vector<POINT>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (x[i].x != y[i].x || x[i].y != y[i].y) return false;
    return true;
  };
  return a.kind == b.kind && a.rect.left == b.rect.left && a.rect.top == b.rect.top &&
         a.rect.right == b.rect.right && a.rect.bottom == b.rect.bottom &&
         same_points(a.points, b.points) && a.fill == b.fill && a.line == b.line &&
         a.width == b.width && a.start == b.start && a.sweep == b.sweep && a.text == b.text &&
         a.font.color == b.font.color;
}

bool SamePicture(const std::vector<platform::DrawOp>& a, const std::vector<platform::DrawOp>& b,
                 size_t count) {
  if (a.size() < count || b.size() < count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!SameOp(a[i], b[i])) return false;
  return true;
}

TEST(BandImagesTest, AutoZoomPadlocksAreThePadlocksWithAMarkAdded) {
  for (int index : {11, 12, 13}) {
    auto padlock = Picture(index - 6), marked = Picture(index);
    EXPECT_GT(marked.size(), padlock.size()) << index;
    EXPECT_TRUE(SamePicture(marked, padlock, padlock.size())) << index;
  }
}

// A picture drawn twice by mistake (a case falling through, an index off by one) shows here.
TEST(BandImagesTest, NoTwoPicturesAreTheSame) {
  for (int a = 0; a < ui::kBandImageCount; ++a)
    for (int b = a + 1; b < ui::kBandImageCount; ++b) {
      auto first = Picture(a), second = Picture(b);
      EXPECT_FALSE(first.size() == second.size() && SamePicture(first, second, first.size()))
          << a << " and " << b;
    }
}

}  // namespace
