#pragma once

// What the event runtime reads of a battle (its units, sides, clock and
// missiles, the war's reinforcements and dungeon), the battle steps it
// starts and the skills it gives a battle unit. The battle subsystems
// implement it; until they do, the base answers "nothing there": no battle
// unit exists, every side is defeated with no unit left, the clock stands at
// 0 with no limit, nothing flies, and the battle steps do nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/IntRect.h"

class Chara;
class PowerData;
class ScriptBattle;

// A battle unit as the condition functions see it.
struct BattleUnitInfo {
  std::string name;       // the unit record's instance name
  std::int32_t side = 0;  // its side controller: 1 the player, 2 and 4 the computer
  bool dead = false;
  std::int32_t x = 0;  // position on the stage
  std::int32_t y = 0;
  std::int32_t hp = 0;
  std::int32_t maxHp = 0;
  bool active = true;  // no troop, or the troop has been activated
  // The unit as drawn: the view centres on its rectangle and can follow it.
  const Chara* sprite = nullptr;
};

class BattleQueries {
 public:
  virtual ~BattleQueries() = default;

  // ---- Battle units, found through the battle-unit registry ----
  // The unit filed under the record name.
  virtual std::optional<BattleUnitInfo> FindUnit(const std::string& /*name*/) const {
    return std::nullopt;
  }
  // The first living unit of the definition, else a dead one.
  virtual std::optional<BattleUnitInfo> FindUnitByDefinition(const std::string& /*name*/) const {
    return std::nullopt;
  }
  // Every unit of the definition in registration order, or the living ones.
  virtual std::vector<BattleUnitInfo> FindUnitsByDefinition(const std::string& /*name*/,
                                                            bool /*livingOnly*/) const {
    return {};
  }
  // The living units of a side.
  virtual std::vector<BattleUnitInfo> LivingUnits(std::int32_t /*side*/) const { return {}; }
  // The record names of the side's living units whose position lies in the
  // stage rectangle (left and top included, right and bottom not), in the
  // order the battle model finds them.
  virtual std::vector<std::string> UnitsInRect(const IntRect& /*rect*/,
                                               std::int32_t /*side*/) const {
    return {};
  }

  // The unit filed under the record name gains the skill at the front or
  // the back of its skills, or loses it.
  virtual void AddUnitSkill(const std::string& /*name*/, const std::string& /*skill*/,
                            bool /*front*/) {}
  virtual void RemoveUnitSkill(const std::string& /*name*/, const std::string& /*skill*/) {}

  // ---- Sides ----
  // No unit of the side still counts.
  virtual bool IsSideDefeated(std::int32_t /*side*/) const { return true; }
  virtual std::int32_t SideUnitCount(std::int32_t /*side*/) const { return 0; }
  // Some unit of the side still has a move order, a target or a step.
  virtual bool IsAnyUnitBusy(std::int32_t /*side*/) const { return false; }
  // Reinforcement armies still to arrive (in the unwatched battle on the
  // strategy map, its own count).
  virtual std::int32_t PendingReinforcements() const { return 0; }
  // The powers sending reinforcements to the battle.
  virtual std::vector<PowerData*> ReinforcementPowers() const { return {}; }

  // ---- Clock, missiles, stage ----
  virtual std::int32_t FrameCount() const { return 0; }
  // 2147483647 when the battle has no limit.
  virtual std::int32_t RemainingTime() const { return 2147483647; }
  // The battle clock's remaining time becomes the value.
  virtual void SetRemainingTime(std::int32_t /*time*/) {}
  // The battle's elapsed time (FrameCount) starts again from 0.
  virtual void ResetBattleTime() {}
  virtual std::int32_t SkillsInFlight(const std::string& /*skill*/) const { return 0; }
  // A map-pixel point in stage coordinates.
  virtual void ToStage(std::int32_t& /*x*/, std::int32_t& /*y*/) const {}

  // ---- War and dungeon ----
  // The name of the war battle's spot; empty when no war battle is set.
  virtual std::string WarSpotName() const { return {}; }
  virtual bool IsDungeonRunning() const { return false; }
  virtual std::string DungeonName() const { return {}; }
  // The current floor counted from 1.
  virtual std::int32_t DungeonFloor() const { return 0; }
  // The name the current floor is announced with.
  virtual std::string DungeonFloorName() const { return {}; }

  // ---- Steps ----
  // Starts the battle of a battle statement; its if/rif statements become
  // the battle's conditional events.
  virtual void StartBattle(const ScriptBattle&) {}
  // Ends the current battle with the attacking side as the winner or not.
  virtual void ResolveBattle(bool /*attackerWon*/) {}
  // One battle step; false when the battle is not (or no longer) running.
  virtual bool UpdateBattle() { return false; }
};
