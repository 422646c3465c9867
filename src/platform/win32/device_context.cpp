/*
 * Turns drawing calls into DrawOp records appended to one list, in call order, and draws nothing
 * itself. Each drawing method starts with NewOp, which stamps the current clip, shifts its
 * coordinates through Moved, fills in its own fields and hands the op to Record, which resolves
 * colours and stores it. The origin and the clip are the state the calls share, so both must be
 * set before the drawing they are meant to affect.
 */
#include "platform/win32/device_context.h"

#include <algorithm>
#include <utility>

#include "platform/win32/system_colors.h"

namespace platform {

DrawOp DeviceContext::NewOp(DrawOp::Kind kind) const {
  DrawOp op{};
  op.kind = kind;
  // The clip is copied into the op, so a later IntersectClip or RestoreClip leaves ops already
  // recorded as they were.
  op.clipped = clip_.set;
  op.clip = clip_.rect;
  return op;
}

void DeviceContext::Record(DrawOp op) {
  // Resolving here, at the one place where ops enter the list, lets the drawing methods pass
  // system colours through untouched.
  op.fill = ResolveColor(op.fill);
  op.line = ResolveColor(op.line);
  op.font.color = ResolveColor(op.font.color);
  ops_.push_back(std::move(op));
}

Clip DeviceContext::IntersectClip(const RECT& rect) {
  const Clip before = clip_;
  // The clip is kept in device pixels: the rect is shifted by the origin of this moment, and a
  // later SetOrigin does not move it.
  RECT r = Moved(rect);
  if (clip_.set) {
    // With clip {10, 10, 60, 60} and a shifted rect {40, 40, 90, 90}, the larger left and top and
    // the smaller right and bottom give {40, 40, 60, 60}.
    r = {std::max(r.left, clip_.rect.left), std::max(r.top, clip_.rect.top),
         std::min(r.right, clip_.rect.right), std::min(r.bottom, clip_.rect.bottom)};
  }
  // An empty intersection stays empty rather than turning inside out.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  clip_ = {true, r};
  return before;
}

POINT DeviceContext::SetOrigin(POINT origin) {
  // The new origin replaces the old one rather than adding to it, so a caller that nests must add
  // the offsets itself and put the returned value back afterwards.
  return std::exchange(origin_, origin);
}

RECT DeviceContext::Moved(RECT rect) const {
  return {rect.left + origin_.x, rect.top + origin_.y, rect.right + origin_.x,
          rect.bottom + origin_.y};
}

POINT DeviceContext::Moved(POINT point) const {
  return {point.x + origin_.x, point.y + origin_.y};
}

void DeviceContext::FillRect(const RECT& rect, COLORREF fill) {
  DrawOp op = NewOp(DrawOp::Kind::kFillRect);
  op.rect = Moved(rect);
  op.fill = fill;
  op.filled = true;
  Record(std::move(op));
}

void DeviceContext::FrameRect(const RECT& rect, COLORREF line, int width) {
  DrawOp op = NewOp(DrawOp::Kind::kFrameRect);
  op.rect = Moved(rect);
  op.line = line;
  op.width = width;
  Record(std::move(op));
}

void DeviceContext::Line(POINT from, POINT to, COLORREF line, int width) {
  DrawOp op = NewOp(DrawOp::Kind::kLine);
  op.points = {Moved(from), Moved(to)};
  op.line = line;
  op.width = width;
  Record(std::move(op));
}

void DeviceContext::Polyline(const std::vector<POINT>& points, COLORREF line, int width) {
  DrawOp op = NewOp(DrawOp::Kind::kPolyline);
  op.points.reserve(points.size());
  for (POINT point : points) op.points.push_back(Moved(point));
  op.line = line;
  op.width = width;
  Record(std::move(op));
}

void DeviceContext::Polygon(const std::vector<POINT>& points, COLORREF fill, COLORREF line,
                            int width) {
  DrawOp op = NewOp(DrawOp::Kind::kPolygon);
  op.points.reserve(points.size());
  for (POINT point : points) op.points.push_back(Moved(point));
  op.fill = fill;
  op.filled = true;
  op.line = line;
  op.width = width;
  Record(std::move(op));
}

void DeviceContext::Ellipse(const RECT& rect, COLORREF fill, bool filled, COLORREF line,
                            int width) {
  DrawOp op = NewOp(DrawOp::Kind::kEllipse);
  op.rect = Moved(rect);
  op.fill = fill;
  op.filled = filled;
  op.line = line;
  op.width = width;
  Record(std::move(op));
}

void DeviceContext::Arc(const RECT& rect, double start, double sweep, COLORREF line, int width) {
  DrawOp op = NewOp(DrawOp::Kind::kArc);
  op.rect = Moved(rect);
  op.start = start;
  op.sweep = sweep;
  op.line = line;
  op.width = width;
  Record(std::move(op));
}

void DeviceContext::Text(POINT top_left, const std::string& utf8, const Font& font) {
  DrawOp op = NewOp(DrawOp::Kind::kText);
  op.points = {Moved(top_left)};
  op.text = utf8;
  op.font = font;
  Record(std::move(op));
}

}  // namespace platform
