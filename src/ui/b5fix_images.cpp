/*
 * Draws the editor's pictures in code, so no image files are needed. The column pictures are built
 * as rows of letters that a palette turns into colours, while the button glyphs are painted
 * straight onto a device context, offset from the corner they are given.
 */
#include "ui/b5fix_images.h"

#include <map>
#include <string>
#include <vector>

namespace ui {

toolkit::TBitmap B5fixPicture(int number) {
  // 3 marks both columns; a number outside 1 to 3 marks neither.
  const bool first = number == 1 || number == 3;
  const bool second = number == 2 || number == 3;
  // F fuchsia (clear), K frame, N title row, G row lines, Y a marked column, W the others.
  std::vector<std::string> rows(19, std::string(25, 'F'));
  // The bounds leave a fuchsia margin: rows 0, 1, 17 and 18 and columns 0 and 24.
  for (int y = 2; y <= 16; ++y)
    for (int x = 1; x <= 23; ++x) {
      char& pixel = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      const bool left = x < 12;
      // The frame is tested first, so its lines, with the divider at x = 12, run unbroken through
      // title and row lines.
      if (y == 2 || y == 16 || x == 1 || x == 23 || x == 12)
        pixel = 'K';
      else if (y <= 5)
        pixel = 'N';
      else if (y == 8 || y == 12)
        pixel = 'G';
      else
        pixel = (left ? first : second) ? 'Y' : 'W';
    }
  static const std::map<char, toolkit::TColor> kPalette = {
      {'F', toolkit::clFuchsia}, {'K', toolkit::clBlack},  {'N', toolkit::clNavy},
      {'G', toolkit::clGray},    {'Y', toolkit::clYellow}, {'W', toolkit::clWhite}};
  return toolkit::TBitmap(rows, kPalette);
}

void DrawSearchGlyph(platform::DeviceContext& context, POINT at) {
  // The handle goes first: the filled lens then covers its inner end.
  context.Line({at.x + 10, at.y + 10}, {at.x + 15, at.y + 15}, RGB(112, 72, 32), 3);
  context.Ellipse({at.x + 1, at.y + 1, at.x + 12, at.y + 12}, RGB(216, 236, 255), true,
                  RGB(64, 64, 64), 2);
}

void DrawAddGlyph(platform::DeviceContext& context, POINT at) {
  context.FillRect({at.x + 6, at.y + 2, at.x + 10, at.y + 14}, RGB(0, 140, 40));
  context.FillRect({at.x + 2, at.y + 6, at.x + 14, at.y + 10}, RGB(0, 140, 40));
}

void DrawShowAllGlyph(platform::DeviceContext& context, POINT at) {
  context.FillRect({at.x + 1, at.y + 1, at.x + 15, at.y + 15}, RGB(255, 255, 255));
  context.FrameRect({at.x + 1, at.y + 1, at.x + 15, at.y + 15}, RGB(64, 64, 64));
  // Three lines, at y = 4, 8 and 12.
  for (int y = 4; y <= 12; y += 4)
    context.Line({at.x + 4, at.y + y}, {at.x + 12, at.y + y}, RGB(0, 64, 216), 2);
}

void DrawDeleteGlyph(platform::DeviceContext& context, POINT at) {
  context.Line({at.x + 3, at.y + 3}, {at.x + 13, at.y + 13}, RGB(208, 0, 0), 3);
  context.Line({at.x + 13, at.y + 3}, {at.x + 3, at.y + 13}, RGB(208, 0, 0), 3);
}

void DrawDoneGlyph(platform::DeviceContext& context, POINT at) {
  context.Polyline({{at.x + 2, at.y + 8}, {at.x + 6, at.y + 13}, {at.x + 14, at.y + 3}},
                   RGB(0, 140, 40), 3);
}

}  // namespace ui
