#include "core/image/PictureFade.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/Random.h"

void ApplyFringeFade(platform::Bitmap& picture, std::int32_t variant) {
  if (variant == 0) return;
  const std::int32_t n = std::min(variant, kMaxFringePoints);
  const std::int32_t w = picture.Width();
  const std::int32_t h = picture.Height();
  const std::int32_t halfW = w / 2;
  const std::int32_t halfH = h / 2;

  // The bottom points: offsets taken in turn from the list, swapped at
  // random for more than two segments; the two end points sit a little
  // higher.
  double offsets[2] = {0.05, 0.0};
  if (n > 2 && RandInt(0, 2) == 1) std::swap(offsets[0], offsets[1]);
  struct Point {
    double x, y;
  };
  std::vector<Point> points;
  for (std::int32_t i = 0; i <= n; ++i) {
    const double end = (i == 0 || i == n) ? 0.025 : 0.0;
    points.push_back(Point{std::trunc(static_cast<double>(i) * w / n + 0.5),
                           std::trunc(h * (1.0 + offsets[i % 2] - end) + 0.5)});
  }

  const double reach = 0.2 * h;
  for (std::int32_t y = 0; y < h; ++y) {
    std::uint32_t* row = picture.Row(y);
    const bool lowerHalf = y >= halfH;
    // The side fade is wider toward the bottom: its factor is 1 in the lower
    // half and grows toward the top.
    const double rise = halfH > 0 ? std::max(1.0, static_cast<double>(h - y) / halfH) : 1.0;
    for (std::int32_t x = 0; x < w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      if (!lowerHalf && x > 32 && x < w - 32) continue;
      double bottom = 1.0;
      if (lowerHalf) {
        for (const Point& p : points) {
          const double dx = (x - p.x) / 2.0;
          const double dy = y - p.y;
          bottom *= std::min(1.0, std::sqrt(dy * dy + dx * dx) / reach);
        }
      }
      const double d = x < halfW ? x : w - x;
      const double side = std::min(1.0, (d / 32.0) * rise * rise);
      const auto alpha =
          static_cast<std::uint32_t>(std::trunc(255.0 * std::min(side, bottom) + 0.5));
      row[x] = (row[x] & 0x00FFFFFF) | (alpha << 24);
    }
  }
}
