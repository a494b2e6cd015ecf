#pragma once

// A small world for the condition functions: answers of the record, turn,
// map and battle services for the opaque records of an EventTest.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "event/services/BattleQueries.h"
#include "event/services/MapQueries.h"
#include "event/services/RecordQueries.h"
#include "event/services/TurnQueries.h"

namespace eventtest {

struct FakePower {
  bool alive = true;
  UnitData* master = nullptr;
  std::int32_t spots = 0, strength = 0, income = 0, money = 0;
  std::vector<std::string> units;
  std::vector<SpotData*> spotList;
};

struct FakeUnit {
  PowerData* power = nullptr;
  UnitData* leader = nullptr;
  bool master = false, leads = false, retainer = false, roamingSpot = false, talent = false;
  std::int32_t enableTurn = 0, actedTurn = -1, money = 0;
  SpotData* spot = nullptr;
};

struct FakeSpot {
  PowerData* owner = nullptr;
  std::int32_t gain = 0;
  std::vector<std::string> members;
};

class FakeRecords : public RecordQueries {
 public:
  std::map<const PowerData*, FakePower> powers;
  std::map<const UnitData*, FakeUnit> units;
  std::map<const SpotData*, FakeSpot> spots;
  std::vector<std::string> equipped;

  bool IsAlive(const PowerData& p) const override { return P(p).alive; }
  UnitData* MasterOf(const PowerData& p) const override { return P(p).master; }
  std::int32_t SpotCount(const PowerData& p) const override { return P(p).spots; }
  std::int32_t SumSpotStrength(const PowerData& p) const override { return P(p).strength; }
  std::int32_t Income(const PowerData& p) const override { return P(p).income; }
  std::int32_t Money(const PowerData& p) const override { return P(p).money; }
  std::vector<std::string> UnitNames(const PowerData& p) const override { return P(p).units; }
  std::vector<SpotData*> Spots(const PowerData& p) const override { return P(p).spotList; }
  PowerData* PowerOf(const UnitData& u) const override { return U(u).power; }
  UnitData* LeaderOf(const UnitData& u) const override { return U(u).leader; }
  bool IsMaster(const UnitData& u) const override { return U(u).master; }
  bool IsLeader(const UnitData& u) const override { return U(u).leads; }
  bool IsRetainer(const UnitData& u) const override { return U(u).retainer; }
  bool HasRoamingSpot(const UnitData& u) const override { return U(u).roamingSpot; }
  bool IsMasterOrTalent(const UnitData& u) const override { return U(u).talent; }
  std::int32_t EnableTurn(const UnitData& u) const override { return U(u).enableTurn; }
  std::int32_t ActedTurn(const UnitData& u) const override { return U(u).actedTurn; }
  std::int32_t Money(const UnitData& u) const override { return U(u).money; }
  SpotData* SpotOf(const UnitData& u) const override { return U(u).spot; }
  void EquipItem(UnitData&, const std::string& item, bool front) override {
    equipped.push_back(item + (front ? ":front" : ":back"));
  }
  PowerData* OwnerOf(const SpotData& s) const override { return S(s).owner; }
  std::int32_t Gain(const SpotData& s) const override { return S(s).gain; }
  std::vector<std::string> MemberNames(const SpotData& s) const override { return S(s).members; }

 private:
  const FakePower& P(const PowerData& p) const { return powers.at(&p); }
  const FakeUnit& U(const UnitData& u) const { return units.at(&u); }
  const FakeSpot& S(const SpotData& s) const { return spots.at(&s); }
};

class FakeTurn : public TurnQueries {
 public:
  bool IsGameClear() const override { return gameClear; }
  bool IsPeace() const override { return peace; }
  bool IsNewTurn() const override { return newTurn; }
  bool IsPlayerTurn() const override { return playerTurn; }
  bool IsPlayerEnd() const override { return playerEnd; }
  bool IsComTurn() const override { return comTurn; }
  PowerData* CurrentPower() const override { return current; }
  bool gameClear = false, peace = false, newTurn = false, playerTurn = false, playerEnd = false,
       comTurn = false;
  PowerData* current = nullptr;
};

// Spots joined in pairs, one hop apart.
class FakeMap : public MapQueries {
 public:
  std::set<std::pair<const SpotData*, const SpotData*>> roads;
  std::map<const SpotData*, const PowerData*> owners;
  std::vector<SpotData*> SpotsWithinHops(const SpotData& start, const PowerData* power,
                                         std::int32_t mode, std::int32_t hops) const override {
    std::vector<SpotData*> found;
    if (hops < 1) return found;
    for (const auto& [a, b] : roads) {
      const SpotData* other = a == &start ? b : b == &start ? a : nullptr;
      if (other == nullptr) continue;
      if (mode == 0 && owners.at(other) != power) continue;
      found.push_back(const_cast<SpotData*>(other));
    }
    return found;
  }
  std::int32_t IsSpotConnected(const SpotData& from, const SpotData& to, bool) const override {
    if (&from == &to) return -1;
    return roads.count({&from, &to}) || roads.count({&to, &from}) ? 1 : 0;
  }
};

class FakeBattle : public BattleQueries {
 public:
  std::vector<BattleUnitInfo> units;
  std::set<std::int32_t> defeatedSides;
  std::int32_t pending = 0, frames = 0, remaining = 2147483647;
  std::map<std::string, std::int32_t> skills;
  std::vector<PowerData*> senders;
  std::string warSpot, dungeon;
  std::int32_t floor = 0;

  std::optional<BattleUnitInfo> FindUnitByDefinition(const std::string& name) const override {
    std::optional<BattleUnitInfo> dead;
    for (const BattleUnitInfo& unit : units) {
      if (Definition(unit) != name) continue;
      if (!unit.dead) return unit;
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
  std::int32_t SkillsInFlight(const std::string& skill) const override {
    auto it = skills.find(skill);
    return it == skills.end() ? 0 : it->second;
  }
  // The stage is the map shifted by 100 on both axes.
  void ToStage(std::int32_t& x, std::int32_t& y) const override {
    x += 100;
    y += 100;
  }
  std::string WarSpotName() const override { return warSpot; }
  bool IsDungeonRunning() const override { return !dungeon.empty(); }
  std::string DungeonName() const override { return dungeon; }
  std::int32_t DungeonFloor() const override { return floor; }

 private:
  static std::string Definition(const BattleUnitInfo& unit) {
    return unit.name.substr(0, unit.name.find('+'));
  }
};

}  // namespace eventtest
