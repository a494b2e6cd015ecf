#pragma once

// What a triangle that is no upright quad costs SDL's software renderer,
// in the units of the frame allowance (platform/gfx/CopyCost.h: 1.5 ns a
// unit). The renderer tests every pixel of the triangle's bounding box
// within the view (about half a unit each) and fills those inside: in one
// colour some three units a pixel, blending colours that differ at its
// corners ten, through a texture, which it samples pixel by pixel with
// its colour and blend, sixteen (bench_CopyKindsBench, a quad turned over
// the screen with its box's tests, in nanoseconds a screen pixel: one
// colour 2.5-5.7, colours 11.5-15.4, textured 13.6-21.2, tinted 14.8-25.2;
// bench_TurnedQuadBench). So a turned quad of any size costs what it
// covers of the view, a thin road across the screen little more than its
// box's tests.

#include <cstdint>

namespace platform {

struct TrianglePoint {
  float x = 0, y = 0;  // renderer pixels
};

// How the renderer fills a triangle's pixels.
enum class TriangleLook : std::uint8_t { OneColour, Colours, Textured };

// What the renderer takes a pixel the triangle covers, by its look.
std::int64_t CoveredPixelWeight(TriangleLook look);

// The cost of the triangle (a, b, c) in a view of viewWidth × viewHeight:
// half its box within the view, and the pixels it covers there at their
// weight.
std::int64_t TriangleWeight(TrianglePoint a, TrianglePoint b, TrianglePoint c,
                            std::int32_t viewWidth, std::int32_t viewHeight, TriangleLook look);

}  // namespace platform
