/*
 * Releases and resets the game data, finds world records by id, and holds the pointer to the
 * current instance. The destructor and Reset share one release step, which frees the records while
 * the database still stands; Reset then clears the rest.
 */
#include "script/GameData.h"

#include "script/WorkCharges.h"
#include "script/vars/TurnSource.h"

namespace {

GameData*& CurrentInstance() {
  static GameData* instance = nullptr;
  return instance;
}

// The record of the id; the lookup is charged to a running script.
template <class Table>
auto FindIn(const Table& table, std::string_view id) -> decltype(table.begin()->second.get()) {
  ChargeLookup(id, table.size());
  auto it = table.find(id);
  // The table keeps ownership; the caller gets a plain pointer, null for an unknown id.
  return it == table.end() ? nullptr : it->second.get();
}

}  // namespace

GameData* CurrentGameData() {
  return CurrentInstance();
}

void SetCurrentGameData(GameData* data) {
  CurrentInstance() = data;
}

GameData::GameData() = default;

GameData::~GameData() {
  ReleaseRecords();
  // Another object may have been made current meanwhile; its pointer is left alone.
  if (CurrentGameData() == this) SetCurrentGameData(nullptr);
}

void GameData::ReleaseRecords() {
  zones_.Clear();
  roamers.clear();
  skills.clear();
  variables_.Clear();
  variables_.ReleaseErased();
  units.clear();
  retiredUnits_.clear();
  spots.clear();
  powers.clear();
  retiredPowers_.clear();
  spareSpots.clear();
  neutralPower.reset();
}

void GameData::Reset() {
  ReleaseRecords();
  // Neither pointer owns its record, so both must be dropped once the tables are emptied.
  hero = nullptr;
  playerPower = nullptr;
  spareSpotIndex = 0;
  support_range = my_range = myhelp_range = 0;
  spot_capacity = war_capacity = max_unit = gain_per = 0;
  difficulty = 0;
  autoSaveTurn = Unset;
  scenario_.clear();
  // Counts on instead of returning to 0, so that a lookup stamp taken before the reset does not
  // match afterwards.
  ++scenarioChanges_;
  chainLookups_.Clear();
  database_.Clear();
  contextInts_.clear();
  contextStrings_.clear();
  zoneSpots_.clear();
  storyBlocks_.clear();
  friendPowers_.clear();
  jointFrontPowers_.clear();
  mercenaries_.clear();
}

UnitData* GameData::FindUnit(Text id) const {
  return FindIn(units, id);
}

PowerData* GameData::FindPower(Text id) const {
  return FindIn(powers, id);
}

SpotData* GameData::FindSpot(Text id) const {
  return FindIn(spots, id);
}

std::int32_t GameData::CurrentTurn() const {
  return turnSource_ ? turnSource_->CurrentTurn() : 0;
}
