/*
 * Estimates the cost of drawing a triangle from the pixels of its bounding box within the view and
 * the pixels it covers there. TriangleWeight works out the box and returns zero at once when that
 * is empty. Otherwise CoveredArea clips the triangle against the four edges of the view, one after
 * the other, and measures what is left. Nothing is kept between calls.
 */
#include "platform/gfx/TriangleCost.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

// A triangle cut by the four edges of the view has at most seven corners.
struct Polygon {
  std::array<TrianglePoint, 8> points;
  std::size_t size = 0;
  void Add(TrianglePoint p) { points[size++] = p; }
};

// The polygon's part on the inner side of one edge of the view
// (Sutherland and Hodgman): inside(p) tells the side, cross(p, q) where
// the segment meets the edge.
template <typename Inside, typename Cross>
Polygon ClipEdge(const Polygon& polygon, Inside inside, Cross cross) {
  Polygon out;
  // For an empty polygon the loop does not run, so the remainder by size is never taken with zero.
  for (std::size_t i = 0; i < polygon.size; ++i) {
    const TrianglePoint& p = polygon.points[i];
    const TrianglePoint& q = polygon.points[(i + 1) % polygon.size];
    if (inside(p)) out.Add(p);
    // Only an edge whose ends lie on different sides reaches cross, which keeps its divisor (q.x -
    // p.x or q.y - p.y) from being zero.
    if (inside(p) != inside(q)) out.Add(cross(p, q));
  }
  return out;
}

double CoveredArea(TrianglePoint a, TrianglePoint b, TrianglePoint c, float width, float height) {
  Polygon polygon;
  for (const TrianglePoint& p : {a, b, c}) polygon.Add(p);
  const auto atX = [](float x) {
    return [x](TrianglePoint p, TrianglePoint q) {
      return TrianglePoint{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)};
    };
  };
  const auto atY = [](float y) {
    return [y](TrianglePoint p, TrianglePoint q) {
      return TrianglePoint{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y};
    };
  };
  polygon = ClipEdge(
      polygon, [](TrianglePoint p) { return p.x >= 0; }, atX(0));
  polygon = ClipEdge(
      polygon, [&](TrianglePoint p) { return p.x <= width; }, atX(width));
  polygon = ClipEdge(
      polygon, [](TrianglePoint p) { return p.y >= 0; }, atY(0));
  polygon = ClipEdge(
      polygon, [&](TrianglePoint p) { return p.y <= height; }, atY(height));
  // The shoelace formula: the sum is twice the area, its sign set by the winding of the corners,
  // which fabs removes.
  double twice = 0;
  for (std::size_t i = 0; i < polygon.size; ++i) {
    const TrianglePoint& p = polygon.points[i];
    const TrianglePoint& q = polygon.points[(i + 1) % polygon.size];
    twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return std::fabs(twice) / 2;
}

}  // namespace

std::int64_t CoveredPixelWeight(TriangleLook look) {
  switch (look) {
    case TriangleLook::OneColour:
      return 3;
    case TriangleLook::Colours:
      return 10;
    case TriangleLook::Textured:
      return 16;
  }
  // Reached only by a value outside the enumerators, weighed like the dearest look.
  return 16;
}

std::int64_t TriangleWeight(TrianglePoint a, TrianglePoint b, TrianglePoint c,
                            std::int32_t viewWidth, std::int32_t viewHeight, TriangleLook look) {
  const auto width = static_cast<float>(viewWidth), height = static_cast<float>(viewHeight);
  // The box grows outward to whole pixels and is then cut to the view.
  const float left = std::max(0.0f, std::floor(std::min({a.x, b.x, c.x})));
  const float right = std::min(width, std::ceil(std::max({a.x, b.x, c.x})));
  const float top = std::max(0.0f, std::floor(std::min({a.y, b.y, c.y})));
  const float bottom = std::min(height, std::ceil(std::max({a.y, b.y, c.y})));
  if (!(left < right) || !(top < bottom)) return 0;
  const auto box =
      static_cast<std::int64_t>(right - left) * static_cast<std::int64_t>(bottom - top);
  const auto covered = std::llround(CoveredArea(a, b, c, width, height));
  // For (0, 0), (10, 0), (0, 10) in one colour, wholly in view, the box is 100 and the area 50: 50
  // + 50 × 3 = 200. In a view 5 wide the box is 50 and the area 37.5, rounded to 38: 25 + 114 =
  // 139.
  return box / 2 + covered * CoveredPixelWeight(look);
}

}  // namespace platform
