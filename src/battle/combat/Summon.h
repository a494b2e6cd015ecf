#pragma once

// Summon skills: new units built from a unit definition at a level taken
// from the summoner, put into a troop, with a flash that travels to the new
// unit's place and makes it appear. The simulated battle summons without
// flashes.

#include <cstdint>
#include <optional>

#include "core/Directions.h"
#include "core/view/F_Chara.h"

class Missile;
class SkillData;
class Unit;
class UnitSide;

struct SummonRequest {
  SkillData* skill = nullptr;
  Unit* summoner = nullptr;
  std::optional<IntPoint> aim;
  std::int32_t shot = 0;  // within a volley
  IntPoint from;          // the launching sprite's centre x and bottom
};

class SummonFlash : public F_Chara {
 public:
  static constexpr std::size_t kPoolReserve = 100;
  static constexpr std::size_t kPoolCap = 5000;

  void Act() override;
  bool NeedsAct() override { return true; }
  bool IsKeptAtExit() override { return true; }
  CharaImage GetChip() override;
  std::int32_t GetLayer() override;

  SkillData* summonSkill = nullptr;
  Unit* summoner = nullptr;
  Unit* summoned = nullptr;
  std::int32_t destX = 0, destY = 0;
  std::int32_t phase = -1;
  std::int32_t animCount = 0;
  // Frames on the way; a flash that cannot reach its place is put there.
  std::int32_t travelled = 0;
};

// The most units a side may hold for summons to add to it, whatever the
// context's btl_unitmax (500 by default) says: a battle unit takes some
// kilobytes and acts every frame, and a side at the 32-bit limit would
// never stop a volley of summons.
inline constexpr std::int32_t kMostUnitsForSummons = 5000;
// Whether the side holds more units than summons may add to (btl_unitmax,
// at most kMostUnitsForSummons), or the battle has no room for one more
// (HasRoomForBattleUnit); a missing side refuses nothing.
bool SideRefusesSummons(const UnitSide* side);

// One summon of the watched battle; false when the flash pool had no room
// for it (nothing was summoned, nor could be now).
bool SummonUnits(const SummonRequest& request);
// The simulated battle's summon started by a missile (once per repetition).
void SimpleSummonUnits(Missile& missile, SkillData& skill);
// The simulated battle's summon of a unit at a point: max(rush, 1) units
// (ShotsOfUse), one after another while the side takes more; the number
// summoned.
std::int32_t SimpleSummonAt(Unit& summoner, SkillData& skill, IntPoint point);
