/*
 * Turns a cell's stored corner points and chip coordinates into floor triangles; the method
 * forwards to the free function, so both skip an empty chip.
 */
#include "core/view/FieldData.h"

#include "platform/gfx/QuadTriangles.h"

std::int32_t FieldData::BuildVertices(platform::CharaVertex* out) {
  return WriteFloorQuad(*this, out);
}

std::int32_t WriteFloorQuad(const FieldData& cell, platform::CharaVertex* out) {
  if (IsChipEmpty(cell.floorChip)) return 0;
  const ChipUV& uv = cell.floorChip;
  const auto corner = [&](int i, float u, float v) {
    return platform::CharaVertex{static_cast<float>(cell.corners[i][0]),
                                 static_cast<float>(cell.corners[i][1]),
                                 0,
                                 0xFFFFFFFF,
                                 u,
                                 v};
  };
  // Corners are kept top-right, top-left, bottom-left, bottom-right.
  const platform::CharaVertex topLeft = corner(1, uv.left, uv.top);
  // Corners are picked as 1, 0, 2, 3 to suit the writer's argument order; changing an index
  // without its u and v would pair a point with the wrong chip corner.
  const platform::CharaVertex topRight = corner(0, uv.right, uv.top);
  const platform::CharaVertex bottomLeft = corner(2, uv.left, uv.bottom);
  const platform::CharaVertex bottomRight = corner(3, uv.right, uv.bottom);
  return platform::WriteQuadTriangles(out, topLeft, topRight, bottomLeft, bottomRight);
}
