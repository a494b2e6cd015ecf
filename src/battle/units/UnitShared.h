#pragma once

// What every battle unit shares rather than holds: the indices of its
// bad-status gauges, the damage value that kills outright, the dungeon
// floor's walking factor and the stone image.

#include <cstddef>
#include <cstdint>

#include "core/image/ChipUV.h"
#include "world/rules/SkillOrder.h"

// The indices of the bad-status gauges, in the order of the statuses a heal
// can cure (poison, paralysis, silence, confusion, illusion, stone, fear).
namespace Status {
using namespace HealStatus;
inline constexpr std::size_t Count = 7;
}  // namespace Status

// The damage value that kills outright and shows no number.
inline constexpr std::int32_t kKillOutright = 1000001;

// The shared walking factor of a dungeon floor (1.0 elsewhere).
double DungeonWalkingFactor();
void SetDungeonWalkingFactor(double factor);
// The stone image, looked up once for all units (ResetUnitImages forgets
// it, for tests that load another atlas).
const ChipUV& StoneUnitChip();
void ResetUnitImages();
