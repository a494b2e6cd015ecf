/*
 * Carries the script layer's calls over to the real records, so that layer can work through the
 * RecordHooks interface. Most calls read or write one field of the record passed in; zone colours
 * go on to the installed world links.
 */
#include "world/WorldRecordHooks.h"

#include "script/GameData.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

WorldRecordHooks& WorldRecordHooks::Instance() {
  static WorldRecordHooks hooks;
  return hooks;
}

std::string WorldRecordHooks::PowerId(const PowerData& power) const {
  return power.id;
}

bool WorldRecordHooks::HasVisibleSpot(const PowerData& power) const {
  return power.HasVisibleSpot();
}

std::string WorldRecordHooks::UnitId(const UnitData& unit) const {
  return unit.id;
}

std::string WorldRecordHooks::Employer(const UnitData& unit) const {
  return unit.employer;
}

void WorldRecordHooks::SetEmployer(UnitData& unit, const std::string& powerId) {
  unit.employer = powerId;
}

void WorldRecordHooks::SetEnableTurn(UnitData& unit, std::int32_t turn) {
  unit.enableTurn = turn;
}

bool WorldRecordHooks::IsFreeAgent(const UnitData& unit) const {
  return unit.IsFreeAgent();
}

void WorldRecordHooks::ShowZoneColour(SpotData& spot, bool on, std::uint32_t colour) {
  // Without installed links the call does nothing.
  if (WorldLinks* links = GetWorldLinks()) links->ShowSpotColour(spot.id, on, colour);
}

void WorldRecordHooks::RebuildSkill(SkillData& skill, const std::string& name) {
  // Taken before the reset below, which clears the skill's own pointer.
  GameData* data = skill.gameData ? skill.gameData : CurrentGameData();
  // Starts from a blank record so no old value survives; without game data it stays blank. The
  // name must not refer to a string inside this skill.
  skill = SkillData();
  if (data) SkillData::Build(*data, name, skill);
}
