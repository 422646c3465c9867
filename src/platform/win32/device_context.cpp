#include "platform/win32/device_context.h"

#include <utility>

namespace platform {
namespace {

DrawOp NewOp(DrawOp::Kind kind) {
  DrawOp op{};
  op.kind = kind;
  return op;
}

}  // namespace

POINT DeviceContext::SetOrigin(POINT origin) {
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
  ops_.push_back(std::move(op));
}

void DeviceContext::FrameRect(const RECT& rect, COLORREF line, int width) {
  DrawOp op = NewOp(DrawOp::Kind::kFrameRect);
  op.rect = Moved(rect);
  op.line = line;
  op.width = width;
  ops_.push_back(std::move(op));
}

void DeviceContext::Line(POINT from, POINT to, COLORREF line, int width) {
  DrawOp op = NewOp(DrawOp::Kind::kLine);
  op.points = {Moved(from), Moved(to)};
  op.line = line;
  op.width = width;
  ops_.push_back(std::move(op));
}

void DeviceContext::Polyline(const std::vector<POINT>& points, COLORREF line, int width) {
  DrawOp op = NewOp(DrawOp::Kind::kPolyline);
  op.points.reserve(points.size());
  for (POINT point : points) op.points.push_back(Moved(point));
  op.line = line;
  op.width = width;
  ops_.push_back(std::move(op));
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
  ops_.push_back(std::move(op));
}

void DeviceContext::Ellipse(const RECT& rect, COLORREF fill, bool filled, COLORREF line,
                            int width) {
  DrawOp op = NewOp(DrawOp::Kind::kEllipse);
  op.rect = Moved(rect);
  op.fill = fill;
  op.filled = filled;
  op.line = line;
  op.width = width;
  ops_.push_back(std::move(op));
}

void DeviceContext::Arc(const RECT& rect, double start, double sweep, COLORREF line, int width) {
  DrawOp op = NewOp(DrawOp::Kind::kArc);
  op.rect = Moved(rect);
  op.start = start;
  op.sweep = sweep;
  op.line = line;
  op.width = width;
  ops_.push_back(std::move(op));
}

void DeviceContext::Text(POINT top_left, const std::string& utf8, const Font& font) {
  DrawOp op = NewOp(DrawOp::Kind::kText);
  op.points = {Moved(top_left)};
  op.text = utf8;
  op.font = font;
  ops_.push_back(std::move(op));
}

}  // namespace platform
