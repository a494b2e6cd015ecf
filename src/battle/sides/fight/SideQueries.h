#pragma once

// What the event runtime and the battle field read of the battle sides:
// the battle units found by definition, each side's living units, whether
// a side is beaten, how many of its units stand and whether any still
// moves; and, for the battle world model, whether the battle runs and which
// sides are the enemy's and the player's. The clock, the missiles, the war
// and the battle steps keep the base's answers until the war flow and the
// battle clock take them over (they derive from this class).

#include <array>
#include <cstdint>

#include "battle/field/FieldActors.h"
#include "battle/sides/fight/UnwatchedBattle.h"
#include "core/Installed.h"
#include "event/services/BattleQueries.h"

class GameEvent;
class Person;

class SideQueries : public BattleQueries, public FieldFlow {
 public:
  // The side controllers of sides 1, 2 and 4 (any may be null).
  SideQueries(GameEvent& flow, Person* player, Person* enemy, Person* allied);

  std::optional<BattleUnitInfo> FindUnit(const std::string& name) const override;
  std::optional<BattleUnitInfo> FindUnitByDefinition(const std::string& name) const override;
  std::vector<BattleUnitInfo> FindUnitsByDefinition(const std::string& name,
                                                    bool livingOnly) const override;
  std::vector<BattleUnitInfo> LivingUnits(std::int32_t side) const override;
  // Through the battle model's buckets (none in grid mode).
  std::vector<std::string> UnitsInRect(const IntRect& rect, std::int32_t side) const override;
  // The battle unit filed under the record name gains or loses the skill.
  void AddUnitSkill(const std::string& name, const std::string& skill, bool front) override;
  void RemoveUnitSkill(const std::string& name, const std::string& skill) override;
  bool IsSideDefeated(std::int32_t side) const override;
  std::int32_t SideUnitCount(std::int32_t side) const override;
  bool IsAnyUnitBusy(std::int32_t side) const override;
  // While the unwatched battle runs, its hold on a defeated side's end;
  // else none.
  std::int32_t PendingReinforcements() const override;
  // Missiles in use, of the watched and the unwatched battle, whose skill
  // has the name.
  std::int32_t SkillsInFlight(const std::string& skill) const override;
  // Through the battle stage's view transform (the identity when flat).
  void ToStage(std::int32_t& x, std::int32_t& y) const override;

  bool IsBattleRunning() const override;
  FieldSide* EnemySide() const override;
  FieldSide* PlayerSide() const override;

  // The controller of a side number; null for another number.
  Person* SideOf(std::int32_t number) const;

  // The unwatched battle (null: none): while it runs, its two commanders
  // answer for sides 2 and 4, so that a battle condition sees the units
  // that really fight.
  void SetUnwatched(const UnwatchedBattle* fight) { unwatched_.Set(fight); }

 private:
  // The side a condition asks about: the unwatched battle's commander while
  // it runs, else the game's side.
  const Person* Queried(std::int32_t number) const;
  // The same, its units charged to a running script as looked at.
  const Person* Searched(std::int32_t number) const;

  GameEvent& flow_;
  std::array<Person*, 3> sides_;
  Installed<const UnwatchedBattle, UnwatchedBattle> unwatched_{"SideQueries::unwatched"};
};
