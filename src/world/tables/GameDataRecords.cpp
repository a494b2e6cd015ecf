// The game data's record tables: creating units, spots, powers and compiled
// skills on demand, the spare spots, and retiring records that others may
// still point to.

#include <algorithm>

#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "script/WorkCharges.h"
#include "script/vars/RelationKeys.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"
#include "world/tables/RecordBytes.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::size_t kSpareSpotCount = 50;

void ForgetSpots(UnitData& unit) {
  unit.retreatSpot = nullptr;
  unit.planningSpot = nullptr;
}

}  // namespace

UnitData& SameClassPreviewRecord() {
  static UnitData record;
  return record;
}

void GameData::RoomForUnits(std::size_t count) const {
  if (!WorkMeter::IsOpen()) return;
  if (count > kMostUnits || units.size() > kMostUnits - count) {
    throw ScriptLimitError(ScriptLimitError::Kind::Units, static_cast<std::int64_t>(kMostUnits));
  }
}

std::size_t GameData::UnitsLeft() const {
  // The records' texts and lists full stop the engine's making as the units
  // do: a unit copies its definition's lists, and the records must still
  // fit the save.
  if (RecordBytes() >= kMostRecordBytes) return 0;
  return units.size() < kMostUnits ? kMostUnits - units.size() : 0;
}

bool GameData::HasRoomForUnit() const {
  return WorkMeter::IsOpen() || UnitsLeft() > 0;
}

UnitData* GameData::CreateUnit(Text definitionName, PowerData* power, bool withMembers) {
  if (WorkMeter::IsOpen()) {
    // A running script pays for the unit and its members before any is
    // made, and is stopped, if it must be, before; the making itself is not
    // cut short.
    const std::size_t records = UnitData::RecordsMade(*this, definitionName, withMembers);
    RoomForUnits(records);
    // The unit's id, definition and class may all be the name, and its
    // place names it once more; the members' names come from definitions.
    ReserveRecordBytes(
        0, 3 * recordbytes::Text(definitionName) + records * recordbytes::SetEntry(definitionName));
    // The counter of the name's units, made when the name is new.
    const std::string counter = "@cln_" + std::string(definitionName);
    if (!HasVar(counter)) variables_.Reserve(0, ScriptVariables::BytesOf(counter, ""));
    WorkMeter::ChargeEach(records, kRecordMade);
  }
  const WorkMeter::Prepaid made;
  const std::string name(definitionName);
  const std::string counter = "@cln_" + name;
  // Wide, so that a counter a script set to the largest number still steps.
  std::int64_t number = GetVar(counter).number;
  const bool unitDefinition = HasProperty("unit", std::nullopt, name);
  std::string id;
  // A counter set back by a script must not hand out an id in use.
  for (;; ++number) {
    id = number == 0 && unitDefinition ? name : name + "+" + std::to_string(number);
    if (!units.count(id)) break;
  }
  SetVar(counter, SaturateInt32(number + 1), true);

  auto* record = new UnitData;
  RecordPtr<UnitData> owned = MakeRecordPtr(record);
  UnitData::Build(power, *record, *this, id, withMembers);
  units.emplace(id, std::move(owned));
  std::size_t entries = 0;
  CountRecordBytes(recordbytes::Of(*record, entries), 0);
  return record;
}

void GameData::CreateTempUnit(Text definitionName, PowerData* power, UnitData& destination) {
  destination = UnitData();
  UnitData::Build(power, destination, *this, std::string(definitionName) + "+tmp", false);
}

void GameData::RemoveRoamer(UnitData* unit) {
  if (!unit) return;
  WorkMeter::ChargeEach(roamers.size(), 1);
  roamers.erase(std::remove(roamers.begin(), roamers.end(), unit), roamers.end());
  CountRecordBytes(0, recordbytes::Text(unit->roamingSpot));
  unit->roamingSpot.clear();
}

void GameData::DeleteUnit(UnitData* unit) {
  if (!unit) return;
  RemoveRoamer(unit);
  if (hero == unit) hero = nullptr;
  auto it = units.find(unit->id);
  if (it == units.end() || it->second.get() != unit) return;
  RecordPtr<UnitData> owned = std::move(it->second);
  units.erase(it);
  RetireUnit(std::move(owned));
}

void GameData::RetireUnit(RecordPtr<UnitData> unit) {
  if (unit) retiredUnits_.push_back(std::move(unit));
}

void GameData::RetirePower(RecordPtr<PowerData> power) {
  if (power) retiredPowers_.push_back(std::move(power));
}

bool GameData::IsRetired(const PowerData* power) const {
  return power != nullptr && std::any_of(retiredPowers_.begin(), retiredPowers_.end(),
                                         [power](const RecordPtr<PowerData>& retired) {
                                           return retired.get() == power;
                                         });
}

void GameData::ReleaseRetiredRecords() {
  std::size_t bytes = 0;
  std::size_t entries = 0;
  for (const RecordPtr<UnitData>& unit : retiredUnits_) bytes += recordbytes::Of(*unit, entries);
  for (const RecordPtr<PowerData>& power : retiredPowers_) {
    bytes += recordbytes::Of(*power, entries);
  }
  CountRecordBytes(0, bytes);
  retiredUnits_.clear();
  retiredPowers_.clear();
}

void GameData::ClearRecordTables() {
  hero = nullptr;
  playerPower = nullptr;
  roamers.clear();
  ForgetSpots(SameClassPreviewRecord());
  ForgetSpots(EmptyMasterRecord());
  units.clear();
  spots.clear();
  powers.clear();
  ReleaseRetiredRecords();
  RecountRecordBytes();
}

SpotData* GameData::GetOrCreateSpot(Text id) {
  if (SpotData* spot = FindSpot(id)) return spot;
  if (spots.size() >= kMostSpots) {
    if (WorkMeter::IsOpen()) {
      throw ScriptLimitError(ScriptLimitError::Kind::Spots, static_cast<std::int64_t>(kMostSpots));
    }
    return nullptr;
  }
  auto* record = new SpotData;
  RecordPtr<SpotData> owned = MakeRecordPtr(record);
  record->Build(*this, std::string(id));
  spots.emplace(std::string(id), std::move(owned));
  std::size_t entries = 0;
  CountRecordBytes(recordbytes::Of(*record, entries), 0);
  return record;
}

bool GameData::HasRoomForPower(Text id) const {
  return FindPower(id) != nullptr || powers.size() < kMostPowers;
}

PowerData* GameData::GetOrCreatePower(Text id) {
  if (PowerData* power = FindPower(id)) return power;
  if (!HasRoomForPower(id)) {
    if (WorkMeter::IsOpen()) {
      throw ScriptLimitError(ScriptLimitError::Kind::Powers,
                             static_cast<std::int64_t>(kMostPowers));
    }
    return nullptr;
  }
  auto* power = new PowerData;
  RecordPtr<PowerData> owned = MakeRecordPtr(power);
  power->Build(*this, std::string(id));
  powers.emplace(std::string(id), std::move(owned));
  std::size_t entries = 0;
  CountRecordBytes(recordbytes::Of(*power, entries), 0);

  UnitData* lord = FindUnit(power->master);
  if (power->IsEventPower()) {
    if (!lord && !power->master.empty() && HasRoomForUnit()) {
      CreateUnit(power->master, nullptr, true);
    }
    power->alive = false;
  } else if (lord) {
    lord->master = true;
  }

  const std::int32_t baseMerits = power->GetValue("base_merits").number;
  std::int32_t baseLoyalty = power->GetValue("base_loyal").number;
  if (baseLoyalty == 0) baseLoyalty = 100;
  for (UnitData* unit : power->GetUnits()) {
    if (unit->master) {
      unit->merits = 0;
      unit->loyalty = 100;
    } else {
      unit->merits = baseMerits;
      unit->loyalty = unit->talent && power->IsLoyalVassal(*unit) ? 100 : baseLoyalty;
    }
  }
  auto apply = [this, power](Text key, std::int32_t UnitData::*field) {
    ScriptBlock list = GetScenarioPropertyList("power", power->id, key);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      ScriptData item = ListItem(list, i);
      if (UnitData* unit = FindUnit(item.text)) unit->*field = item.number;
    }
  };
  apply("merits", &UnitData::merits);
  apply("loyals", &UnitData::loyalty);
  power->UpdateRanks();
  return power;
}

void GameData::InitRecordTables() {
  if (!neutralPower) neutralPower = MakeRecordPtr(new PowerData);
  neutralPower->gameData = this;
  spareSpots.clear();
  for (std::size_t i = 0; i < kSpareSpotCount; ++i) {
    spareSpots.push_back(MakeRecordPtr(new SpotData));
    spareSpots.back()->gameData = this;
  }
  spareSpotIndex = 0;
}

SpotData* GameData::NextSpareSpot() {
  if (spareSpots.empty()) InitRecordTables();
  ++spareSpotIndex;
  if (spareSpotIndex < 0 || static_cast<std::size_t>(spareSpotIndex) >= spareSpots.size()) {
    spareSpotIndex = 0;
  }
  return spareSpots[static_cast<std::size_t>(spareSpotIndex)].get();
}

SkillData* GameData::GetSkill(Text name) {
  if (name.empty()) {
    static SkillData empty;
    return &empty;
  }
  ChargeLookup(name, skills.size());
  auto it = skills.find(name);
  if (it != skills.end()) {
    it->second->gameData = this;
    return it->second.get();
  }
  WorkMeter::Charge(kSkillCompiled);
  auto* record = new SkillData;
  RecordPtr<SkillData> owned = MakeRecordPtr(record);
  SkillData::Build(*this, std::string(name), *record);
  skills.emplace(std::string(name), std::move(owned));
  // Kept for the rest of the game (the battle holds on to it): the names a
  // script gives count with what it writes.
  CountRecordBytes(recordbytes::OfSkill(name), 0);
  return record;
}

PowerData* GameData::EmptyPower() {
  static PowerData empty;
  return &empty;
}
