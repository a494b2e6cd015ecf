#pragma once

// The event runtime's view of the running battle as the game flow answers
// it: the war (its spot and the powers sending reinforcements), the battle
// clock and the frames counted, and the battle steps (start, update,
// result). What is asked of the battle units and sides (units by name and
// definition, sides beaten, units in a rectangle, skills, missiles, the
// stage's transform) goes to the units' queries, which the battle units
// install; without them the base answers "nothing there".

#include "core/Installed.h"
#include "event/services/BattleQueries.h"
#include "flow/dungeon/DungeonBattleQueries.h"

class GameEvent;

class FlowBattleQueries : public BattleQueries {
 public:
  explicit FlowBattleQueries(GameEvent& flow);

  // Null: the base's answers.
  void SetUnitQueries(BattleQueries* units);
  BattleQueries& Units() const { return *units_; }

  // ---- The battle units and sides ----
  std::optional<BattleUnitInfo> FindUnit(const std::string& name) const override;
  std::optional<BattleUnitInfo> FindUnitByDefinition(const std::string& name) const override;
  std::vector<BattleUnitInfo> FindUnitsByDefinition(const std::string& name,
                                                    bool livingOnly) const override;
  std::vector<BattleUnitInfo> LivingUnits(std::int32_t side) const override;
  std::vector<std::string> UnitsInRect(const IntRect& rect, std::int32_t side) const override;
  void AddUnitSkill(const std::string& name, const std::string& skill, bool front) override;
  void RemoveUnitSkill(const std::string& name, const std::string& skill) override;
  bool IsSideDefeated(std::int32_t side) const override;
  std::int32_t SideUnitCount(std::int32_t side) const override;
  bool IsAnyUnitBusy(std::int32_t side) const override;
  std::int32_t PendingReinforcements() const override;
  std::int32_t SkillsInFlight(const std::string& skill) const override;
  void ToStage(std::int32_t& x, std::int32_t& y) const override;
  bool IsDungeonRunning() const override;
  std::string DungeonName() const override;
  std::int32_t DungeonFloor() const override;
  std::string DungeonFloorName() const override;

  // ---- The war, the clock and the steps ----
  // Each sending power once, in the order of the reinforcements.
  std::vector<PowerData*> ReinforcementPowers() const override;
  std::int32_t FrameCount() const override;
  std::int32_t RemainingTime() const override;
  void SetRemainingTime(std::int32_t time) override;
  void ResetBattleTime() override;
  std::string WarSpotName() const override;
  void StartBattle(const ScriptBattle& statement) override;
  void ResolveBattle(bool attackerWon) override;
  bool UpdateBattle() override;

 private:
  GameEvent& flow_;
  Installed<BattleQueries> units_;
  // The dungeon's questions, answered from the flow's expedition.
  DungeonBattleQueries dungeon_;
};
