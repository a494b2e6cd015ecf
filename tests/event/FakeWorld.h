/*
 * Answers the three query interfaces out of public fields that a test fills in before the code
 * under test asks. Turn answers are plain flags and a pointer. Map answers are worked out from
 * road pairs and an owner table. Battle answers come from one flat list of unit records, filtered
 * by name, side or position, with the first two filters shared by several queries. Calls that
 * would change the world edit a field or leave a trace in a list, which the test reads afterwards.
 * Records are held by pointer and never freed here, so they must outlive the fakes.
 */
#pragma once

// A small world for the condition functions: answers of the turn, map and
// battle services for the records of an EventTest.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "event/services/BattleQueries.h"
#include "event/services/MapQueries.h"
#include "event/services/TurnQueries.h"

namespace eventtest {

class FakeTurn : public TurnQueries {
 public:
  bool IsGameClear() const override { return gameClear; }
  bool IsPeace() const override { return peace; }
  bool IsNewTurn() const override { return newTurn; }
  bool IsPlayerTurn() const override { return playerTurn; }
  bool IsPlayerEnd() const override { return playerEnd; }
  bool IsComTurn() const override { return comTurn; }
  PowerData* CurrentPower() const override { return current; }
  // Calls are kept in order and duplicates stay, so a test can check both how often and in which
  // order powers were added.
  void AppendPower(PowerData* power) override { appended.push_back(power); }
  std::vector<PowerData*> appended;
  bool gameClear = false, peace = false, newTurn = false, playerTurn = false, playerEnd = false,
       comTurn = false;
  PowerData* current = nullptr;
};

// Spots joined in pairs, one hop apart.
class FakeMap : public MapQueries {
 public:
  // A road is entered once, in either order, since the lookups try both. Entering both orders
  // would list the neighbour twice. The set sorts by address, so the order of neighbours is not
  // predictable.
  std::set<std::pair<const SpotData*, const SpotData*>> roads;
  // Needs an entry for each neighbour that a mode 0 search reaches, null for an unowned spot,
  // because at() throws on a missing key.
  std::map<const SpotData*, const PowerData*> owners;
  std::vector<SpotData*> SpotsWithinHops(const SpotData& start, const PowerData* power,
                                         std::int32_t mode, std::int32_t hops) const override {
    std::vector<SpotData*> found;
    // Zero or negative hops find nothing; 1 and above all give the direct neighbours.
    if (hops < 1) return found;
    for (const auto& [a, b] : roads) {
      // The far end of the road, whichever side the start is on, or null for a road that does not
      // touch it.
      const SpotData* other = a == &start ? b : b == &start ? a : nullptr;
      if (other == nullptr) continue;
      // Mode 0 keeps the spots owned by the given power; other modes take the neighbour whoever
      // owns it.
      if (mode == 0 && owners.at(other) != power) continue;
      found.push_back(const_cast<SpotData*>(other));
    }
    return found;
  }
  bool BordersPower(const std::vector<SpotData*>& spots, const PowerData& power) const override {
    // True as soon as one spot has a direct neighbour owned by the power. Null entries are passed
    // over and an empty list gives false.
    return std::any_of(spots.begin(), spots.end(), [&](const SpotData* spot) {
      return spot != nullptr && !SpotsWithinHops(*spot, &power, 0, 1).empty();
    });
  }
  SpotData* NearestSpotWithRoom(const SpotData& start) const override {
    auto it = nearest.find(&start);
    return it == nearest.end() ? nullptr : it->second;
  }
  std::map<const SpotData*, SpotData*> nearest;
  std::int32_t IsSpotConnected(const SpotData& from, const SpotData& to, bool) const override {
    // A spot compared with itself gives -1, which keeps it apart from 1 for joined and 0 for not
    // joined.
    if (&from == &to) return -1;
    return roads.count({&from, &to}) || roads.count({&to, &from}) ? 1 : 0;
  }
};

class FakeBattle : public BattleQueries {
 public:
  std::vector<BattleUnitInfo> units;
  std::set<std::int32_t> defeatedSides;
  // The time left starts at the largest 32-bit value.
  std::int32_t pending = 0, frames = 0, remaining = 2147483647;
  std::map<std::string, std::int32_t> skills;
  std::vector<PowerData*> senders;
  std::string warSpot, dungeon;
  std::int32_t floor = 0;

  std::optional<BattleUnitInfo> FindUnit(const std::string& name) const override {
    for (const BattleUnitInfo& unit : units) {
      // Matches the full name, number included, and returns a copy even of a dead unit.
      if (unit.name == name) return unit;
    }
    return std::nullopt;
  }
  void AddUnitSkill(const std::string& name, const std::string& skill, bool front) override {
    // Skill changes are logged as text, such as "add king fire front", and do not touch the unit
    // records.
    calls.push_back("add " + name + " " + skill + (front ? " front" : " back"));
  }
  void RemoveUnitSkill(const std::string& name, const std::string& skill) override {
    calls.push_back("remove " + name + " " + skill);
  }
  std::vector<std::string> UnitsInRect(const IntRect& rect, std::int32_t side) const override {
    std::vector<std::string> found;
    for (const BattleUnitInfo& unit : LivingUnits(side)) {
      // Left and top are inside, right and bottom outside: with left 100 and right 150, x = 100
      // counts and x = 150 does not. A rectangle of no size therefore holds nobody.
      if (unit.x >= rect.left && unit.x < rect.right && unit.y >= rect.top && unit.y < rect.bottom)
        found.push_back(unit.name);
    }
    return found;
  }
  std::vector<std::string> calls;
  std::optional<BattleUnitInfo> FindUnitByDefinition(const std::string& name) const override {
    std::optional<BattleUnitInfo> dead;
    for (const BattleUnitInfo& unit : units) {
      if (Definition(unit) != name) continue;
      if (!unit.dead) return unit;
      // Remembers the first dead match, returned if no living unit of the definition turns up
      // later in the list.
      if (!dead) dead = unit;
    }
    return dead;
  }
  std::vector<BattleUnitInfo> FindUnitsByDefinition(const std::string& name,
                                                    bool livingOnly) const override {
    std::vector<BattleUnitInfo> found;
    for (const BattleUnitInfo& unit : units) {
      if (Definition(unit) == name && !(livingOnly && unit.dead)) found.push_back(unit);
    }
    return found;
  }
  std::vector<BattleUnitInfo> LivingUnits(std::int32_t side) const override {
    std::vector<BattleUnitInfo> found;
    for (const BattleUnitInfo& unit : units) {
      if (unit.side == side && !unit.dead) found.push_back(unit);
    }
    return found;
  }
  bool IsSideDefeated(std::int32_t side) const override { return defeatedSides.count(side) != 0; }
  std::int32_t SideUnitCount(std::int32_t side) const override {
    return static_cast<std::int32_t>(LivingUnits(side).size());
  }
  std::int32_t PendingReinforcements() const override { return pending; }
  std::vector<PowerData*> ReinforcementPowers() const override { return senders; }
  std::int32_t FrameCount() const override { return frames; }
  std::int32_t RemainingTime() const override { return remaining; }
  void SetRemainingTime(std::int32_t time) override { remaining = time; }
  void ResetBattleTime() override { frames = 0; }
  std::int32_t SkillsInFlight(const std::string& skill) const override {
    auto it = skills.find(skill);
    return it == skills.end() ? 0 : it->second;
  }
  // The stage is the map shifted by 100 on both axes.
  void ToStage(std::int32_t& x, std::int32_t& y) const override {
    // Changes the caller's variables in place, so converting the same point twice would shift it
    // by 200.
    x += 100;
    y += 100;
  }
  std::string WarSpotName() const override { return warSpot; }
  bool IsDungeonRunning() const override { return !dungeon.empty(); }
  std::string DungeonName() const override { return dungeon; }
  std::int32_t DungeonFloor() const override { return floor; }
  std::string DungeonFloorName() const override {
    return dungeon + " " + std::to_string(floor);
  }

 private:
  static std::string Definition(const BattleUnitInfo& unit) {
    // "soldier+2" gives "soldier". Without a plus sign find() returns npos and substr() keeps the
    // whole name.
    return unit.name.substr(0, unit.name.find('+'));
  }
};

}  // namespace eventtest
