#pragma once

// An upright quad written as a list of two triangles: the pair that
// drawing fills as one rectangle when the corners share one colour, and
// whose triangles meet without a seam.

#include <cstddef>
#include <cstdint>

#include "platform/gfx/CharaVertex.h"

namespace platform {

// The vertices of one quad.
inline constexpr std::int32_t kQuadVertices = 6;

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
  return kQuadVertices;
}

// A grid kept in the order of one triangle strip that runs back and forth:
// row r of the strip holds `columns` pairs (the point on line r, then the
// one below it on line r + 1), left to right on even rows and right to left
// on odd ones. Writes the quad of the cell between columns c and c + 1 of
// row r; returns the six vertices written.
inline std::int32_t WriteStripCell(CharaVertex* out, const CharaVertex* strip, std::int32_t columns,
                                   std::int32_t row, std::int32_t column) {
  const auto at = [&](std::int32_t c, bool lower) -> const CharaVertex& {
    const std::int32_t j = row % 2 == 0 ? c : columns - 1 - c;
    return strip[(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                  static_cast<std::size_t>(j)) *
                     2 +
                 (lower ? 1 : 0)];
  };
  return WriteQuadTriangles(out, at(column, false), at(column + 1, false), at(column, true),
                            at(column + 1, true));
}

}  // namespace platform
