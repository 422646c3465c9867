// Device contexts: surfaces that record what is drawn on them as a display list, so that tests
// can read what a window painted and a renderer can turn it into a picture (platform/png). A
// window paints into one when it is sent WM_PRINT with the context as its wParam.
//
// Coordinates are device pixels from the top left; every call is offset by the origin, which a
// control moves while its children paint, and shows only inside the clip rectangle, when one is
// set. Text is UTF-8. Colours may name system colours (system_colors.h); each op records the
// colour they stand for. A context belongs to one thread.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/windows.h"

namespace platform {

struct Font {
  std::string face = "MS Sans Serif";  // the renderer stands in a CJK sans-serif face
  int height = 14;                     // cell height in pixels
  bool bold = false;
  COLORREF color = 0;
  bool italic = false;
};

struct DrawOp {
  enum class Kind {
    kFillRect,   // rect, fill
    kFrameRect,  // rect, line, width
    kLine,       // points[0] to points[1], line, width
    kPolyline,   // points, line, width
    kPolygon,    // points, fill (when filled), line (when width > 0)
    kEllipse,    // rect, as kPolygon
    kArc,        // rect, start and sweep in degrees (clockwise from 3 o'clock), line, width
    kText,       // points[0] = top left of the text's cell, text, font
  };
  Kind kind;
  RECT rect{};
  std::vector<POINT> points;
  COLORREF fill = 0;
  bool filled = false;
  COLORREF line = 0;
  int width = 1;
  double start = 0;
  double sweep = 0;
  std::string text;
  Font font;
  // Where the op shows, when `clipped` (device pixels, right and bottom exclusive).
  bool clipped = false;
  RECT clip{};
};

// A clip rectangle in device pixels, or none.
struct Clip {
  bool set = false;
  RECT rect{};
};

class DeviceContext {
 public:
  DeviceContext(int width, int height) : width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Returns the previous origin.
  POINT SetOrigin(POINT origin);
  POINT Origin() const { return origin_; }
  // Later drawing shows only where it lies inside `rect` (relative to the origin) and inside the
  // clip already set. Returns the clip before, for RestoreClip.
  Clip IntersectClip(const RECT& rect);
  void RestoreClip(const Clip& clip) { clip_ = clip; }
  const Clip& CurrentClip() const { return clip_; }

  void FillRect(const RECT& rect, COLORREF fill);
  void FrameRect(const RECT& rect, COLORREF line, int width = 1);
  void Line(POINT from, POINT to, COLORREF line, int width = 1);
  void Polyline(const std::vector<POINT>& points, COLORREF line, int width = 1);
  // A line width of 0 draws no outline.
  void Polygon(const std::vector<POINT>& points, COLORREF fill, COLORREF line, int width = 1);
  void Ellipse(const RECT& rect, COLORREF fill, bool filled, COLORREF line, int width = 1);
  void Arc(const RECT& rect, double start, double sweep, COLORREF line, int width = 1);
  void Text(POINT top_left, const std::string& utf8, const Font& font);

  const std::vector<DrawOp>& Ops() const { return ops_; }

 private:
  RECT Moved(RECT rect) const;
  POINT Moved(POINT point) const;
  DrawOp NewOp(DrawOp::Kind kind) const;
  void Record(DrawOp op);

  int width_;
  int height_;
  POINT origin_{0, 0};
  Clip clip_;
  std::vector<DrawOp> ops_;
};

}  // namespace platform

using HDC = platform::DeviceContext*;

// wParam: the HDC; lParam: PRF_ flags (the window paints itself and its children either way).
inline constexpr UINT WM_PRINT = 0x0317;
inline constexpr LPARAM PRF_NONCLIENT = 0x2;  // the frame and title bar too
inline constexpr LPARAM PRF_CLIENT = 0x4;
inline constexpr LPARAM PRF_CHILDREN = 0x10;
