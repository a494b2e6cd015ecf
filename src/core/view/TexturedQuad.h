#pragma once

// One textured quad drawn at once from the shared vertex buffer: the four
// corners top-left, top-right, bottom-left, bottom-right as a strip of two
// triangles, the texture's used extent as coordinates. For sprites that draw
// their own pictures (title entries, scenario discs).

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gfx/CharaVertex.h"

namespace platform {
class GraphicsDevice;
}
struct TextureObject;

struct QuadCorner {
  float x = 0;
  float y = 0;
};

// Corners in the order top-left, top-right, bottom-left, bottom-right;
// colour 0xAARRGGBB. Nothing without a texture or without room.
void DrawTexturedQuad(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                      std::int32_t firstVertex, const std::array<QuadCorner, 4>& corners,
                      std::uint32_t colour, const TextureObject* texture);
// An upright quad over (left, top)-(right, bottom) with the half-pixel
// offset of the engine's pixel centres.
void DrawTexturedRect(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                      std::int32_t firstVertex, float left, float top, float right, float bottom,
                      std::uint32_t colour, const TextureObject* texture);
