#pragma once

// Drawing triangles of CharaVertex records: the device's world, view and
// projection transforms and its viewport are applied on the CPU and the
// result goes to the renderer as 2-D geometry. Vertex positions follow the
// engine's convention that a pixel's centre lies on integer coordinates
// (so a quad from left - 0.5 to right - 0.5 covers the pixels left ..
// right - 1); the renderer's own convention (centres at + 0.5) is met here.
// Blending is always "source alpha over the rest".
//
// The camera of the engine looks straight at its sprites, so every triangle
// is an affine image of itself and the 2-D geometry is exact.

#include <cstdint>

#include "platform/gfx/CharaVertex.h"
#include "platform/gfx/CopyCuts.h"

namespace platform {

class GraphicsDevice;
class Texture;

enum class PrimitiveType : std::uint8_t {
  TriangleList,   // three vertices a triangle
  TriangleStrip,  // each vertex after the second closes a triangle
};

enum class TextureFilter : std::uint8_t { Point, Linear };

enum class ColourOperation : std::uint8_t {
  // texture colour × vertex colour
  Modulate,
  // texture colour + vertex colour (flashing sprites); alpha as Modulate
  Add,
};

struct DrawSettings {
  Texture* texture = nullptr;  // null: the vertex colours alone
  TextureFilter filter = TextureFilter::Point;
  ColourOperation colourOperation = ColourOperation::Modulate;
};

// Draws primitiveCount triangles from the device's shared vertex buffer,
// starting at startVertex. False when nothing was drawn: the device cannot
// draw now, the range leaves the buffer, or the texture cannot be made on
// the renderer.
bool DrawPrimitive(GraphicsDevice& device, PrimitiveType type, std::int32_t startVertex,
                   std::int32_t primitiveCount, const DrawSettings& settings);
// The same from the caller's vertices (vertexCount of them).
bool DrawPrimitiveUP(GraphicsDevice& device, PrimitiveType type, const CharaVertex* vertices,
                     std::int32_t vertexCount, std::int32_t primitiveCount,
                     const DrawSettings& settings);

// What the draws since the device was last cleared handed to the renderer:
// copies of texels (how many, the pixels they cover together, and the most
// one of them covers: the software renderer may scale a copy into a
// surface of its size first; each cut of a quad is a copy, an additive
// quad is copied twice) and the pixels of the screen filled in one colour.
// Under a frame allowance (SetFrameAllowance): what the draws cost it
// (weight), of which the triangles that are no upright quad (triangle
// pixels); refused: the quads it left undrawn, refused triangles the
// triangles.
struct CopyTally {
  std::int64_t copies = 0;
  std::int64_t pixels = 0;
  std::int64_t largest = 0;
  std::int64_t filled = 0;
  std::int64_t weight = 0;
  std::int64_t refused = 0;
  std::int64_t trianglePixels = 0;
  std::int64_t refusedTriangles = 0;
};
const CopyTally& CopiesSinceClear(const GraphicsDevice& device);

// While a frame allowance is set, everything drawn takes from it what it
// costs the software renderer, in plain copied pixels: a copy of texels
// what each cut covers by its kind's weight (platform/gfx/CopyCost.h: its
// texels translucent or not, tinted, scaled, mirrored, additive), a fill
// of one colour what it covers of the view (the same), any other triangle
// its weight (platform/gfx/TriangleCost.h, twice for an additive texture,
// which is drawn twice). A quad or a triangle that would pass what is left
// is not drawn. Negative: no allowance, as at the start.
void SetFrameAllowance(GraphicsDevice& device, std::int64_t weight);
// What is left of the allowance; negative when none is set.
std::int64_t FrameAllowanceLeft(const GraphicsDevice& device);

// Between these the draws are weighed as the allowance would charge them
// and not drawn (nothing reaches the renderer or the tally); the second
// tells what they weighed together. For choosing what a frame draws
// before drawing it.
void StartWeighing(GraphicsDevice& device);
std::int64_t StopWeighing(GraphicsDevice& device);

// How many vertices primitiveCount triangles of the type take.
std::int32_t VerticesFor(PrimitiveType type, std::int32_t primitiveCount);

}  // namespace platform
