#pragma once

// One hit-effect animation played over a unit; every unit has a ring of
// eight so that hits in quick succession overlap.

#include <array>
#include <cstdint>

#include "core/image/ChipUV.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/Chara.h"

class Unit;

class UnitFlash : public Chara, public NoDeletedObject {
 public:
  static constexpr std::int32_t kFrameRecords = 20;
  static constexpr std::int32_t kFramesPerImage = 6;

  void Attach(Unit& owner);
  // Plays count frame records (the first 20 of a longer effect) in a
  // square of (sizeStep + 1) x 16 pixels centred on the unit.
  void Play(const ChipUV* records, std::int32_t count, std::int32_t sizeStep);
  void Act() override;
  CharaImage GetChip() override;
  std::int32_t GetLayer() override { return 1; }

  Unit* unit = nullptr;
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
  bool playing = false;
  std::int32_t frame = 0;
  std::int32_t endFrame = 0;
  std::int32_t frameCount = 0;
  std::array<ChipUV, kFrameRecords> frames{};
};
