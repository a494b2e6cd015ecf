#pragma once

// The remains of a fallen unit: squashed into the ground (lost_corpse 0),
// sinking (positive: the percentage of its height lost a frame), or fading
// (negative: alpha lost a frame). When they are gone the fall of the
// player's hero or of a named character is told.

#include <cstdint>

#include "core/image/ChipUV.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/Chara.h"

class Unit;

class Corpse : public Chara, public NoDeletedObject {
 public:
  static constexpr std::int32_t kDepth = 1000000;

  // Takes the unit's window and rect and the given chip (its own when
  // null) in the given corner order; with hideWithoutLostCorpse and no
  // lost_corpse nothing is drawn. Joins the window and plays the unit's
  // scream.
  void Start(Unit& owner, const ChipUV* image, std::uint16_t cornerOrder, std::int32_t lingerFrames,
             bool hideWithoutLostCorpse);
  void Act() override;
  CharaImage GetChip() override { return CharaImage::Chip(&chip); }
  std::uint16_t GetUVOrder() override { return uvOrder; }
  std::int32_t GetDepth() override { return depth; }
  std::int32_t GetLayer() override { return layer; }

  // The number of frames the animation takes for a lost_corpse value and
  // a rect of that size.
  static std::int32_t DurationFor(std::int32_t lostCorpse, std::int32_t width, std::int32_t height);

  Unit* unit = nullptr;
  std::int32_t lostCorpse = 0;
  std::int32_t duration = 0;
  std::int32_t frame = 0;
  std::int32_t linger = 0;
  std::int32_t lingerCount = 0;
  ChipUV chip;
  std::uint16_t uvOrder = 0;
  std::int32_t layer = 3;
  std::int32_t startHeight = 0;
  float texHeight = 0;
  bool shown = false;

 private:
  void End();
};
