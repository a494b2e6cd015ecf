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

// What the draws since the device was last cleared handed to the renderer
// as copies of texels: how many, the pixels they cover together, and the
// most one of them covers (the software renderer may scale a copy into a
// surface of its size first). Each cut of a quad is a copy; an
// additive quad is copied twice. Refused: the quads the copy allowance
// (SetCopyAllowance) left undrawn. Triangle pixels: what the other
// triangles drawn under a triangle allowance (SetTriangleAllowance) cost
// it; refused triangles: those it left undrawn.
struct CopyTally {
  std::int64_t copies = 0;
  std::int64_t pixels = 0;
  std::int64_t largest = 0;
  std::int64_t refused = 0;
  std::int64_t trianglePixels = 0;
  std::int64_t refusedTriangles = 0;
};
const CopyTally& CopiesSinceClear(const GraphicsDevice& device);

// While an allowance is set, the copies of textured quads may cover at most
// that many pixels together (counted as CopyTally counts them, with a
// scaled or mirrored copy twice: the software renderer takes two to three
// times as long over each of its pixels); a quad whose copies would pass
// what is left of it is not drawn. Negative: no allowance, as at the start.
void SetCopyAllowance(GraphicsDevice& device, std::int64_t pixels);

// While an allowance is set, the triangles that are no upright quad (turned
// sprites, roads, bands, grids of cells) may cost at most that much
// together, each weighed by what it costs the renderer within the view
// (platform/gfx/TriangleCost.h), twice for an additive texture (drawn
// twice); one past what is left is not drawn. Negative: no allowance, as
// at the start.
void SetTriangleAllowance(GraphicsDevice& device, std::int64_t pixels);

// What an allowance charges for an upright copy of `texels` onto `pixels`
// in a view of viewWidth × viewHeight, mirrored across or down, drawn
// additively or not: the pixels of the cuts that show
// (platform/gfx/CopyCuts.h), twice for a scaled or mirrored cut, twice
// again for an additive copy (it is copied twice). For weighing a quad
// before it is drawn.
std::int64_t CopyWeight(const CopyRect& texels, const CopyRect& pixels, std::int32_t viewWidth,
                        std::int32_t viewHeight, bool mirrorX, bool mirrorY, bool additive);

// How many vertices primitiveCount triangles of the type take.
std::int32_t VerticesFor(PrimitiveType type, std::int32_t primitiveCount);

}  // namespace platform
