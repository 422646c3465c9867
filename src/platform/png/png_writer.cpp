// The renderer of device contexts. Coordinates name pixels: fills cover the pixels from a
// rectangle's left and top up to (not including) its right and bottom; lines run through pixel
// centres and include both end pixels; an outline of a rectangle, ellipse or arc lies inside
// its rectangle, as the system's pens draw them.

#include "platform/png/png_writer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "platform/com/hresult.h"
#include "platform/win32/files.h"
#include "platform/win32/text_metrics.h"

namespace platform {
namespace {

// The one CJK face installed with the platform stands in for every face a font names.
constexpr char kFace[] = "WenQuanYi Micro Hei";

void SetColor(cairo_t* cr, COLORREF color) {
  cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0,
                       (color >> 16 & 0xFF) / 255.0);
}

// An odd width centred on a pixel centre covers whole pixels.
double Centre(LONG coordinate, int width) {
  return coordinate + (width % 2 ? 0.5 : 0.0);
}

void PathThrough(cairo_t* cr, const std::vector<POINT>& points, int width) {
  for (POINT point : points) cairo_line_to(cr, Centre(point.x, width), Centre(point.y, width));
}

void Stroke(cairo_t* cr, COLORREF color, int width) {
  SetColor(cr, color);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// The closed path filled when the op asks for it, then outlined when it has a line width.
void FillAndOutline(cairo_t* cr, const DrawOp& op) {
  if (op.filled) {
    SetColor(cr, op.fill);
    cairo_fill_preserve(cr);
  }
  if (op.width > 0)
    Stroke(cr, op.line, op.width);
  else
    cairo_new_path(cr);
}

// The ellipse inscribed in `rect` shrunk by `inset` on every side; false when nothing is left
// (a zero radius would make cairo's matrix singular and stop every later drawing).
bool EllipsePath(cairo_t* cr, const RECT& rect, double inset, double start, double end) {
  double rx = (rect.right - rect.left) / 2.0 - inset;
  double ry = (rect.bottom - rect.top) / 2.0 - inset;
  if (rx <= 0 || ry <= 0) return false;
  cairo_save(cr);
  cairo_translate(cr, (rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
  cairo_scale(cr, rx, ry);
  if (end >= start)
    cairo_arc(cr, 0, 0, 1, start, end);
  else
    cairo_arc_negative(cr, 0, 0, 1, start, end);
  cairo_restore(cr);
  return true;
}

// cairo refuses malformed UTF-8 by putting the whole context in an error state, so each bad
// byte becomes U+FFFD first.
std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    size_t length = byte < 0x80                   ? 1
                    : byte >= 0xC2 && byte < 0xE0 ? 2
                    : byte >= 0xE0 && byte < 0xF0 ? 3
                    : byte >= 0xF0 && byte < 0xF5 ? 4
                                                  : 0;
    bool valid = length > 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k)
      valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (valid && length >= 3) {
      auto second = static_cast<unsigned char>(text[i + 1]);
      // Over-long forms, surrogates and code points past U+10FFFF.
      valid = !(byte == 0xE0 && second < 0xA0) && !(byte == 0xED && second >= 0xA0) &&
              !(byte == 0xF0 && second < 0x90) && !(byte == 0xF4 && second >= 0x90);
    }
    if (valid) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out.append("\xEF\xBF\xBD");
      ++i;
    }
  }
  return out;
}

// Selects the face at the size that gives `font` its cell height (ascent plus descent); a
// negative height is the em height, as the system's fonts take it. False for a zero height.
bool SelectFont(cairo_t* cr, const Font& font, cairo_font_extents_t& extents) {
  if (font.height == 0) return false;
  cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                         font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  double size = std::abs(font.height);
  // The face has no italic of its own: italic text leans, as a synthesized oblique.
  const auto set_size = [cr, &font](double s) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, s, 0, font.italic ? -0.2 * s : 0, s, 0, 0);
    cairo_set_font_matrix(cr, &matrix);
  };
  set_size(size);
  cairo_font_extents(cr, &extents);
  if (font.height > 0 && extents.ascent + extents.descent > 0) {
    size *= font.height / (extents.ascent + extents.descent);
    set_size(size);
    cairo_font_extents(cr, &extents);
  }
  return true;
}

// Metrics rounded to whole pixels would place text differently at every scale.
void UnhintedMetrics(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

void DrawText(cairo_t* cr, POINT top_left, const std::string& text, const Font& font) {
  cairo_font_extents_t extents;
  if (text.empty() || !SelectFont(cr, font, extents)) return;
  SetColor(cr, font.color);
  cairo_move_to(cr, top_left.x, top_left.y + extents.ascent);
  cairo_show_text(cr, ValidUtf8(text).c_str());
  cairo_new_path(cr);
}

SIZE MeasureText(const Font& font, std::string_view utf8) {
  // One small surface per thread serves every measure.
  struct Measuring {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    Measuring() { UnhintedMetrics(cr); }
    ~Measuring() {
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
  };
  thread_local Measuring measuring;
  cairo_t* cr = measuring.cr;
  cairo_font_extents_t extents;
  if (!SelectFont(cr, font, extents)) return {0, 0};
  cairo_text_extents_t text{};
  if (!utf8.empty()) cairo_text_extents(cr, ValidUtf8(utf8).c_str(), &text);
  const double height = font.height > 0 ? font.height : extents.ascent + extents.descent;
  return {static_cast<LONG>(std::ceil(text.x_advance)), static_cast<LONG>(std::ceil(height))};
}

void Draw(cairo_t* cr, const DrawOp& op) {
  const RECT& r = op.rect;
  if (op.clipped) {
    const RECT& c = op.clip;
    if (c.right <= c.left || c.bottom <= c.top) return;
    cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    cairo_clip(cr);
  }
  switch (op.kind) {
    case DrawOp::Kind::kFillRect:
      if (r.right <= r.left || r.bottom <= r.top) return;
      cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
      SetColor(cr, op.fill);
      cairo_fill(cr);
      return;
    case DrawOp::Kind::kFrameRect: {
      double half = op.width / 2.0;
      if (op.width <= 0 || r.right <= r.left || r.bottom <= r.top) return;
      // A frame as wide as half the rectangle covers all of it.
      if (r.right - r.left <= 2 * op.width || r.bottom - r.top <= 2 * op.width) {
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        SetColor(cr, op.line);
        cairo_fill(cr);
        return;
      }
      cairo_rectangle(cr, r.left + half, r.top + half, r.right - r.left - op.width,
                      r.bottom - r.top - op.width);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      Stroke(cr, op.line, op.width);
      return;
    }
    case DrawOp::Kind::kLine:
    case DrawOp::Kind::kPolyline:
      if (op.width <= 0 || op.points.empty()) return;
      PathThrough(cr, op.points, op.width);
      Stroke(cr, op.line, op.width);
      return;
    case DrawOp::Kind::kPolygon:
      if (op.points.empty()) return;
      PathThrough(cr, op.points, op.width > 0 ? op.width : 1);
      cairo_close_path(cr);
      FillAndOutline(cr, op);
      return;
    case DrawOp::Kind::kEllipse: {
      // The outline lies inside the rectangle; the fill reaches under it.
      double inset = op.width > 0 ? op.width / 2.0 : 0;
      if (!EllipsePath(cr, r, inset, 0, 2 * std::numbers::pi)) return;
      cairo_close_path(cr);
      FillAndOutline(cr, op);
      return;
    }
    case DrawOp::Kind::kArc: {
      constexpr double kRadians = std::numbers::pi / 180;
      if (op.width <= 0 || !std::isfinite(op.start) || !std::isfinite(op.sweep)) return;
      // More than a full turn draws the full ellipse once.
      double sweep = std::clamp(op.sweep, -360.0, 360.0);
      if (!EllipsePath(cr, r, op.width / 2.0, op.start * kRadians, (op.start + sweep) * kRadians))
        return;
      Stroke(cr, op.line, op.width);
      return;
    }
    case DrawOp::Kind::kText:
      if (!op.points.empty()) DrawText(cr, op.points[0], op.text, op.font);
      return;
  }
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

HRESULT WritePng(const DeviceContext& context, const std::string& path) {
  if (context.Width() <= 0 || context.Height() <= 0) return E_INVALIDARG;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, context.Width(), context.Height());
  // Past cairo's largest surface, or more memory than there is.
  if (cairo_status_t status = cairo_surface_status(surface); status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_NO_MEMORY ? E_OUTOFMEMORY : E_INVALIDARG;
  }
  cairo_t* cr = cairo_create(surface);
  UnhintedMetrics(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const DrawOp& op : context.Ops()) {
    cairo_save(cr);
    Draw(cr, op);
    cairo_restore(cr);
  }
  bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  std::string png;
  drawn = drawn &&
          cairo_surface_write_to_png_stream(surface, AppendToString, &png) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // Written whole or not at all, as every file of the platform.
  if (!drawn || !WriteFileAtomic(path, png)) return E_FAIL;
  return S_OK;
}

TextMeasurer UseRendererTextMetrics() {
  return SetTextMeasurer(MeasureText);
}

}  // namespace platform
