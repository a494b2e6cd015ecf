#pragma once

// The picture that follows the mouse while units are dragged between the
// strategy windows: one unit's chip, a troop's chips in a row (the leader
// and the first seven members), or a grid of up to 25 units. The windows
// that drag own one each and add it to the front views while a drag lasts;
// the builders here replace its image and place it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/view/FrontView.h"

class UnitData;

class DragChara : public FrontView {
 public:
  static constexpr std::int32_t kTroopCells = 8;
  static constexpr std::int32_t kGridSide = 5;

  // The atlas chip at its own size with its top-left at (x, y); no image
  // when the atlas has no chip of that name.
  void SetChipImage(std::int32_t x, std::int32_t y, const std::string& chip);
  // A 256 × 32 strip: the leader's chip, then its members' in order.
  void SetTroopImage(std::int32_t x, std::int32_t y, const UnitData& leader);
  // A 160 × 160 grid of the named units' chips, five to a row, in the
  // order given; at most 25.
  void SetUnitGridImage(std::int32_t x, std::int32_t y, const std::vector<std::string>& units);
};
