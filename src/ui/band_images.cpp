// device_context.h names LPARAM without including its declaration.
#include "platform/win32/windows.h"

#include "ui/band_images.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace ui {
namespace {

using platform::DeviceContext;

constexpr COLORREF kBlue = RGB(0, 64, 216);
constexpr COLORREF kGreen = RGB(0, 150, 40);
constexpr COLORREF kDarkGreen = RGB(0, 96, 24);
constexpr COLORREF kRed = RGB(224, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(96, 96, 96);

platform::Font Bold(int height, COLORREF color) {
  return {"MS Sans Serif", height, true, color};
}

// A capital centred on `centre_x`; the CJK face gives a capital about 4/9 of its cell height
// in width.
void Letter(DeviceContext& dc, const char* letter, int centre_x, int top, int height,
            COLORREF color) {
  dc.Text({centre_x - height * 2 / 9, top}, letter, Bold(height, color));
}

// The board with its paper and clip; the letter says which script the clipboard becomes.
void Clipboard(DeviceContext& dc, const char* letter) {
  dc.Polygon({{1, 2}, {14, 2}, {14, 15}, {1, 15}}, RGB(196, 140, 72), RGB(120, 72, 24));
  dc.FillRect({3, 4, 13, 14}, kWhite);
  dc.Polygon({{5, 0}, {10, 0}, {10, 3}, {5, 3}}, RGB(200, 200, 200), kGrey);
  Letter(dc, letter, 8, 4, 11, kBlack);
}

void Sheet(DeviceContext& dc) {
  dc.Polygon({{2, 0}, {10, 0}, {13, 3}, {13, 15}, {2, 15}}, kWhite, kGrey);
  dc.Polyline({{10, 0}, {10, 3}, {13, 3}}, kGrey);
  Letter(dc, "?", 8, 1, 15, kBlue);
}

// The shackle over the body; the mark on the body says which automatic mode is on.
void Padlock(DeviceContext& dc) {
  constexpr COLORREF kSteel = RGB(120, 120, 132);
  dc.Arc({4, 0, 12, 8}, 180, 180, kSteel, 2);
  dc.Line({5, 4}, {5, 7}, kSteel, 2);
  dc.Line({11, 4}, {11, 7}, kSteel, 2);
  dc.Polygon({{2, 7}, {13, 7}, {13, 15}, {2, 15}}, RGB(240, 192, 48), RGB(150, 100, 0));
}

void PadlockOff(DeviceContext& dc) {
  Padlock(dc);
  dc.Line({5, 9}, {10, 13}, kRed, 2);
  dc.Line({10, 9}, {5, 13}, kRed, 2);
}

void PadlockLetter(DeviceContext& dc, const char* letter) {
  Padlock(dc);
  Letter(dc, letter, 8, 7, 9, kBlue);
}

// The small z that marks auto zoom, in the bottom right corner over the other picture; a
// white edge keeps it apart from what lies under it.
void SmallZ(DeviceContext& dc) {
  const std::vector<POINT> z = {{10, 10}, {14, 10}, {10, 14}, {14, 14}};
  dc.Polyline(z, kWhite, 3);
  dc.Polyline(z, kGreen, 1);
}

void Magnifier(DeviceContext& dc, bool plus) {
  dc.Line({10, 10}, {14, 14}, RGB(112, 72, 32), 3);
  dc.Ellipse({0, 0, 12, 12}, RGB(216, 236, 255), true, kGrey, 2);
  dc.Line({3, 6}, {8, 6}, kBlack, 2);
  if (plus) dc.Line({6, 3}, {6, 8}, kBlack, 2);
}

// Three quarters of a circle and a head at its end, pointing on round the circle.
void CurvedArrow(DeviceContext& dc) {
  constexpr double kCentre = 8, kRadius = 5, kStart = 135, kSweep = 270;
  dc.Arc({2, 2, 14, 14}, kStart, kSweep, kGreen, 2);
  double end = (kStart + kSweep) * std::numbers::pi / 180;
  double out_x = std::cos(end), out_y = std::sin(end);
  auto at = [&](double radius, double along) {
    return POINT{static_cast<LONG>(std::lround(kCentre + radius * out_x - along * out_y)),
                 static_cast<LONG>(std::lround(kCentre + radius * out_y + along * out_x))};
  };
  dc.Polygon({at(kRadius - 3.5, -1), at(kRadius + 3.5, -1), at(kRadius, 3)}, kGreen, kGreen);
}

void LetterZ(DeviceContext& dc) {
  dc.Polygon(
      {{2, 1}, {13, 1}, {13, 4}, {6, 11}, {13, 11}, {13, 14}, {2, 14}, {2, 11}, {9, 4}, {2, 4}},
      kGreen, kDarkGreen);
}

void Plus(DeviceContext& dc) {
  const std::vector<POINT> outline = {{6, 1},  {9, 1},  {9, 6}, {14, 6}, {14, 9}, {9, 9},
                                      {9, 14}, {6, 14}, {6, 9}, {1, 9},  {1, 6},  {6, 6}};
  dc.Polygon(outline, kGreen, kDarkGreen);
}

void Draw(int index, DeviceContext& dc) {
  // The em of a full-height cell is narrower than the picture; x 1 centres the character.
  switch (index) {
    case 0:
      dc.Text({1, 0}, "\xE7\xB9\x81", Bold(kBandImageSize, kBlue));  // 繁
      return;
    case 1:
      dc.Text({1, 0}, "\xE7\xAE\x80", Bold(kBandImageSize, kBlue));  // 简
      return;
    case 2:
      return Clipboard(dc, "T");
    case 3:
      return Clipboard(dc, "S");
    case 4:
      return Sheet(dc);
    case 5:
      return PadlockOff(dc);
    case 6:
      return PadlockLetter(dc, "T");
    case 7:
      return PadlockLetter(dc, "S");
    case 8:
      return Magnifier(dc, true);
    case 9:
      return Magnifier(dc, false);
    case 10:
      return CurvedArrow(dc);
    case 11:
    case 12:
    case 13:
      Draw(index - 6, dc);
      return SmallZ(dc);
    case 14:
      return LetterZ(dc);
    case 15:
      return Plus(dc);
  }
}

}  // namespace

void DrawBandImage(int index, DeviceContext& context, POINT at) {
  if (index < 0 || index >= kBandImageCount) return;
  // Pictures are drawn in their cell's own coordinates.
  POINT origin = context.Origin();
  context.SetOrigin({origin.x + at.x, origin.y + at.y});
  Draw(index, context);
  context.SetOrigin(origin);
}

}  // namespace ui
