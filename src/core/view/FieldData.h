#pragma once

// One battle-map cell as the stage and the scene renderer see it: the floor
// chip, the four corner points of its quad, and whether it stands up like
// an object (drawn with the layer-0 objects, sorted by its own keys)
// instead of with the floor. The battle field fills these and adds what it
// keeps of its own.

#include <cstdint>

#include "core/image/ChipUV.h"
#include "core/view/S_Chara.h"

class FieldData : public S_Chara {
 public:
  // The floor quad of the cell (for a cell that stands up and is drawn with
  // the objects): two triangles over its corners with the chip's corners,
  // white, z 0; none for an empty chip.
  std::int32_t BuildVertices(platform::CharaVertex* out) override;

  // The corners' x, y in the order of the chip's top-right, top-left,
  // bottom-left and bottom-right corner: the square of +-16 around the cell
  // centre in the flat view, the diamond's top, left, bottom and right
  // points in the quarter view.
  std::int32_t corners[4][2] = {};
  ChipUV floorChip;  // empty: the cell is not drawn
  std::uint8_t standing = 0;
};

// The six vertices of a cell's floor quad; 0 for an empty chip.
std::int32_t WriteFloorQuad(const FieldData& cell, platform::CharaVertex* out);
