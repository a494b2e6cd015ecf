/*
 * Answers the record questions of the event runtime straight from the power, unit and spot
 * records. An answer is either a field as it stands or the result of the record's own method, and
 * the class adds no fields, so nothing is remembered between two questions. EquipItem and AutoSave
 * are the two calls that act instead of answering: one passes an item on to a unit, the other asks
 * the current game data to save.
 */
#include "event/services/WorldRecordQueries.h"

#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

// The alive flag, not PowerData::IsAlive: the scripts ask whether the power
// takes part in the world, which the flag says (an event power is out until
// an event brings it in, a fallen power is out for good).
bool WorldRecordQueries::IsAlive(const PowerData& power) const {
  return power.alive;
}

UnitData* WorldRecordQueries::MasterOf(const PowerData& power) const {
  // The power stores its master as a unit id, so the unit is looked up in the power's own game
  // data. An empty id answers null before gameData is touched; with an id, gameData must be set.
  return power.master.empty() ? nullptr : power.gameData->FindUnit(power.master);
}

std::int32_t WorldRecordQueries::SpotCount(const PowerData& power) const {
  // Counts the same list that Spots hands out, so the two agree.
  return static_cast<std::int32_t>(power.GetSpots().size());
}

std::int32_t WorldRecordQueries::SumSpotStrength(const PowerData& power) const {
  return power.SumSpotStrength();
}

std::int32_t WorldRecordQueries::Income(const PowerData& power) const {
  return power.GetIncome();
}

std::int32_t WorldRecordQueries::Money(const PowerData& power) const {
  return power.money;
}

std::vector<std::string> WorldRecordQueries::UnitNames(const PowerData& power) const {
  std::vector<std::string> names;
  // The names are record ids, in the order of GetUnits; the list must hold no null entry.
  for (const UnitData* unit : power.GetUnits()) names.push_back(unit->id);
  return names;
}

std::vector<SpotData*> WorldRecordQueries::Spots(const PowerData& power) const {
  return power.GetSpots();
}

PowerData* WorldRecordQueries::PowerOf(const UnitData& unit) const {
  return unit.GetPower();
}

UnitData* WorldRecordQueries::LeaderOf(const UnitData& unit) const {
  return unit.FindLeader();
}

bool WorldRecordQueries::IsMaster(const UnitData& unit) const {
  // The unit's own flag; MasterOf goes by the id kept in the power instead.
  return unit.master;
}

bool WorldRecordQueries::IsLeader(const UnitData& unit) const {
  return unit.troopLeader;
}

bool WorldRecordQueries::IsRetainer(const UnitData& unit) const {
  return unit.retainer;
}

bool WorldRecordQueries::HasRoamingSpot(const UnitData& unit) const {
  // Only tests that an id is set, not that a spot record exists for it.
  return !unit.roamingSpot.empty();
}

bool WorldRecordQueries::IsMasterOrTalent(const UnitData& unit) const {
  return unit.IsMasterOrTalent();
}

std::int32_t WorldRecordQueries::EnableTurn(const UnitData& unit) const {
  return unit.enableTurn;
}

std::int32_t WorldRecordQueries::ActedTurn(const UnitData& unit) const {
  return unit.actedTurn;
}

std::int32_t WorldRecordQueries::Money(const UnitData& unit) const {
  return unit.money;
}

SpotData* WorldRecordQueries::SpotOf(const UnitData& unit) const {
  return unit.GetSpotData();
}

void WorldRecordQueries::EquipItem(UnitData& unit, const std::string& item, bool front) {
  unit.AddItem(item, front);
}

PowerData* WorldRecordQueries::OwnerOf(const SpotData& spot) const {
  return spot.GetPower();
}

std::int32_t WorldRecordQueries::Gain(const SpotData& spot) const {
  return spot.gain;
}

std::vector<std::string> WorldRecordQueries::MemberNames(const SpotData& spot) const {
  // A copy, so the caller can go through the names while the spot's members change.
  return std::vector<std::string>(spot.members.begin(), spot.members.end());
}

void WorldRecordQueries::AutoSave() {
  // Without current game data the request is dropped silently.
  if (GameData* data = CurrentGameData()) data->AutoSave();
}
