#pragma once

#include <climits>
#include <cstdint>

namespace platform {

// The vertex of every sprite quad and of the shared vertex buffer: position,
// diffuse colour 0xAARRGGBB, one texture coordinate. Its layout is part of
// what the engine's drawing code writes directly, so it stays 24 bytes.
struct CharaVertex {
  float x = 0, y = 0, z = 0;
  std::uint32_t diffuse = 0xFFFFFFFF;
  float u = 0, v = 0;
};
static_assert(sizeof(CharaVertex) == 24, "CharaVertex must stay 24 bytes");

// The most records the shared vertex buffer holds: its size in bytes must fit
// the 32-bit signed sizes and counts that drawing hands to the renderer.
inline constexpr std::int32_t MaxVertexCapacity =
    static_cast<std::int32_t>(INT32_MAX / sizeof(CharaVertex));

}  // namespace platform
