#pragma once

// What a triangle that is no upright quad costs SDL's software renderer,
// in the units of an allowance (platform/gfx/Drawing.h: a plain copied
// pixel, 1.3 ns). The renderer tests every pixel of the triangle's
// bounding box within the view (0.6 ns a pixel) and fills those inside:
// 1.2 ns a pixel in one colour, 14 ns through a texture, which it samples
// pixel by pixel with its colour and blend (bench_TurnedQuadBench). So a
// turned quad of any size costs what it covers of the view, a thin road
// across the screen little more than its box's tests.

#include <cstdint>

namespace platform {

struct TrianglePoint {
  float x = 0, y = 0;  // renderer pixels
};

inline constexpr std::int64_t kTexturedPixelWeight = 10;

// The cost of the triangle (a, b, c) in a view of viewWidth × viewHeight:
// half its box within the view, and the pixels it covers there, ten times
// through a texture.
std::int64_t TriangleWeight(TrianglePoint a, TrianglePoint b, TrianglePoint c,
                            std::int32_t viewWidth, std::int32_t viewHeight, bool textured);

}  // namespace platform
