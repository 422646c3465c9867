/*
 * Draws the two sort arrows from letter pictures, one letter for each pixel, turned into colours
 * by a shared palette. Each bitmap is built on the first call and then lives until the program
 * ends, so callers may keep the reference.
 */
#include "ui/sort_glyphs.h"

#include <map>

namespace ui {
namespace {

// Every letter used in the pictures below needs an entry here; B is the background.
const std::map<char, toolkit::TColor> kPalette = {
    {'B', RGB(0, 0, 255)}, {'D', RGB(128, 128, 128)}, {'W', RGB(255, 255, 255)}};

}  // namespace

const toolkit::TBitmap& SortGlyphUp() {
  static const toolkit::TBitmap glyph({"BBBDWBBB",  //
                                       "BBDBBWBB",  //
                                       "BBDBBWBB",  //
                                       "BDBBBBWB",  //
                                       "BDBBBBWB",  //
                                       "DBBBBBBW",  //
                                       "WWWWWWWW"},
                                      kPalette);
  return glyph;
}

const toolkit::TBitmap& SortGlyphDown() {
  static const toolkit::TBitmap glyph({"DDDDDDDW",  //
                                       "DBBBBBBW",  //
                                       "BDBBBBWB",  //
                                       "BDBBBBWB",  //
                                       "BBDBBWBB",  //
                                       "BBDBBWBB",  //
                                       "BBBDWBBB"},
                                      kPalette);
  return glyph;
}

}  // namespace ui
