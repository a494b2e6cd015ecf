#pragma once

// The world record of one territory of the strategy map: its numbers from
// the spot definition (gain, castle, troop capacity, strength), its battle
// map and dungeon, its light settings and the units stationed there.
// Ownership is not kept here: a spot belongs to the power whose territories
// name it, else to the built-in neutral power.

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Directions.h"
#include "core/WorldLimits.h"
#include "script/tree/ScriptElement.h"

class GameData;
class PowerData;
class UnitData;

class SpotData {
 public:
  SpotData() = default;

  // Fills a new record from the spot definition of the name; its "member"
  // list becomes troops stationed here.
  void Build(GameData& data, const std::string& name);

  ScriptData GetValue(std::string_view key) const;
  std::string GetName() const { return GetValue("name").text; }
  // Its place on the strategy map ("x", "y"), each held to the map's
  // coordinate range (defbounds::kMapPosition).
  IntPoint MapPoint() const;
  bool IsPoliticsOn() const { return GetValue("politics").text == "on"; }
  bool IsCastleBattle() const;
  // No unit stationed and the icon not shown on the map.
  bool IsEmptyAndInactive() const;
  // The player has a hero but no power, and the hero is stationed here.
  bool HoldsHero() const;
  PowerData* GetPower() const;
  bool IsNeutral() const;
  std::int32_t CountTroops() const;
  // Another troop fits: CountTroops() + taken < capacity, with the troops
  // counted only as far as the capacity (a script may put any number
  // here).
  bool HasRoomForTroop(std::int32_t taken) const;
  // The capacity less the troops, saturated: a script may set a capacity
  // down to the 32-bit limit.
  std::int32_t FreeRoom() const;
  // The spot's own value plus the recomputed value of every stationed unit
  // (saturated at the 32-bit range).
  std::int32_t GetStrength() const;

  // The troop leaders in troop order; with skipActed, those whose troop
  // acted this turn are left out (the hero kept with keepHero).
  void GetTroopLeaders(std::vector<UnitData*>& result, bool skipActed, bool keepHero) const;
  // The roster for display: leaders each followed by their members (every
  // member in set order on a politics spot).
  void GetUnits(std::vector<UnitData*>& result) const;
  void AddTroop(const UnitData& leader);
  // With destroy the troop's records are deleted, the leader's last.
  void RemoveTroop(UnitData& leader, bool destroy);
  void InitLights();

  // ==== The world rules (defined in world/rules) ====
  // The unit is the first troop leader of the spot in rank order.
  bool IsTopVassal(const UnitData& unit) const;
  // ==== End of the world rules ====

  // The record's part of the spot section of a save file.
  static void Save(std::ostream& out, const SpotData& spot);
  static void Load(std::istream& in, SpotData& spot);

  // ---- Saved fields ----
  std::string id;
  std::set<std::string> members;
  std::string map;
  std::string dungeon;
  std::string image;
  std::int32_t gain = 0;
  std::int32_t castle = 0;
  std::int32_t capacity = 0;
  std::int32_t castleBattle = 0;  // 0 follow the definition, 1 forced, else forbidden
  std::int32_t value = 0;

  // ---- Working state ----
  std::int32_t lightRange = 0;
  std::int32_t ambientRange = 0;
  std::int32_t light = 0;
  std::array<std::int32_t, 4> colour{};
  GameData* gameData = nullptr;
  PowerData* ownerCache = nullptr;
  std::int32_t retreatCount = 0;
  std::array<std::int32_t, 3> warTargetValues{};
  bool warTargetFlag = false;
  void* working = nullptr;

 private:
  GameData& Data() const { return *gameData; }
};
