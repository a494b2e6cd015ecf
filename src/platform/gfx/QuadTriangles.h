#pragma once

// An upright quad written as a list of two triangles: the pair that
// drawing fills as one rectangle when the corners share one colour, and
// whose triangles meet without a seam.

#include <cstdint>

#include "platform/gfx/CharaVertex.h"

namespace platform {

// Writes (top-left, top-right, bottom-left) and (top-right, bottom-left,
// bottom-right); returns the six vertices written.
inline std::int32_t WriteQuadTriangles(CharaVertex* out, const CharaVertex& topLeft,
                                       const CharaVertex& topRight, const CharaVertex& bottomLeft,
                                       const CharaVertex& bottomRight) {
  out[0] = topLeft;
  out[1] = topRight;
  out[2] = bottomLeft;
  out[3] = topRight;
  out[4] = bottomLeft;
  out[5] = bottomRight;
  return 6;
}

}  // namespace platform
