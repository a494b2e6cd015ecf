/*
 * Tests add a record with AddPower, AddUnit or AddSpot, which files it under its id in the game
 * data's map and returns a plain pointer to it. Code under test then reads and changes the record
 * through FakeHooks, and the test checks the result in the record's public fields through that
 * pointer. FakeTurn supplies the turn number in the same way, from a field that the test sets. The
 * record types stand outside the namespace so that they complete the types the game data declares.
 */
#pragma once

// Stand-ins for the world records, which the game data only declares and
// this test program does not link, with hooks that read and write them.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/GameData.h"
#include "script/RecordHooks.h"
#include "script/TurnSource.h"

class PowerData {
 public:
  std::string id;
  bool visible = true;  // alive with a shown territory
};

class UnitData {
 public:
  std::string id;
  std::string employer;
  // Tells a unit that SetEnableTurn never touched from one enabled at turn 0.
  std::int32_t enableTurn = -1;
  bool freeAgent = true;
};

class SpotData {
 public:
  std::string id;
  // Every zone-colour call: (on, colour).
  std::vector<std::pair<bool, std::uint32_t>> colourCalls;
};

class SkillData {
 public:
  std::string name;
  // Counts the RebuildSkill calls, so a rebuild under an unchanged name still shows.
  std::int32_t builds = 0;
};

namespace scripttest {

class FakeHooks : public RecordHooks {
 public:
  std::string PowerId(const PowerData& power) const override { return power.id; }
  bool HasVisibleSpot(const PowerData& power) const override { return power.visible; }
  std::string UnitId(const UnitData& unit) const override { return unit.id; }
  std::string Employer(const UnitData& unit) const override { return unit.employer; }
  void SetEmployer(UnitData& unit, const std::string& powerId) override { unit.employer = powerId; }
  void SetEnableTurn(UnitData& unit, std::int32_t turn) override { unit.enableTurn = turn; }
  bool IsFreeAgent(const UnitData& unit) const override { return unit.freeAgent; }
  void ShowZoneColour(SpotData& spot, bool on, std::uint32_t colour) override {
    spot.colourCalls.emplace_back(on, colour);
  }
  void RebuildSkill(SkillData& skill, const std::string& name) override {
    skill.name = name;
    ++skill.builds;
  }
};

class FakeTurn : public TurnSource {
 public:
  std::int32_t CurrentTurn() const override { return turn; }
  std::int32_t turn = 0;
};

// The id must be new to the map: emplace keeps an existing entry, and the pointer returned would
// then not be the stored record.
inline PowerData* AddPower(GameData& data, const std::string& id) {
  auto* power = new PowerData;
  power->id = id;
  data.powers.emplace(id, MakeRecordPtr(power));
  return power;
}

inline UnitData* AddUnit(GameData& data, const std::string& id) {
  auto* unit = new UnitData;
  unit->id = id;
  data.units.emplace(id, MakeRecordPtr(unit));
  return unit;
}

inline SpotData* AddSpot(GameData& data, const std::string& id) {
  auto* spot = new SpotData;
  spot->id = id;
  data.spots.emplace(id, MakeRecordPtr(spot));
  return spot;
}

}  // namespace scripttest
