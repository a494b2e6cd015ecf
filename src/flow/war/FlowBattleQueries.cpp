/*
 * Answers the event runtime's questions about a battle from three sources: the installed unit
 * queries, the dungeon's queries and the game flow itself. The unit questions are forwarded
 * unchanged. The war, clock and frame answers are read from the flow at each call and nothing is
 * cached here, so they follow a battle as it changes. The calls that start, step or resolve a
 * battle act on the flow directly.
 */
#include "flow/war/FlowBattleQueries.h"

#include <algorithm>

#include "flow/GameEvent.h"
#include "flow/dungeon/DungeonFloorName.h"
#include "world/spot/SpotData.h"

FlowBattleQueries::FlowBattleQueries(GameEvent& flow)
    : flow_(flow), units_("FlowBattleQueries::units"), dungeon_(flow.dungeon) {}

void FlowBattleQueries::SetUnitQueries(BattleQueries* units) {
  units_.Set(units);
}

std::optional<BattleUnitInfo> FlowBattleQueries::FindUnit(const std::string& name) const {
  return units_->FindUnit(name);
}

std::optional<BattleUnitInfo> FlowBattleQueries::FindUnitByDefinition(
    const std::string& name) const {
  return units_->FindUnitByDefinition(name);
}

std::vector<BattleUnitInfo> FlowBattleQueries::FindUnitsByDefinition(const std::string& name,
                                                                     bool livingOnly) const {
  return units_->FindUnitsByDefinition(name, livingOnly);
}

std::vector<BattleUnitInfo> FlowBattleQueries::LivingUnits(std::int32_t side) const {
  return units_->LivingUnits(side);
}

std::vector<std::string> FlowBattleQueries::UnitsInRect(const IntRect& rect,
                                                        std::int32_t side) const {
  return units_->UnitsInRect(rect, side);
}

void FlowBattleQueries::AddUnitSkill(const std::string& name, const std::string& skill,
                                     bool front) {
  units_->AddUnitSkill(name, skill, front);
}

void FlowBattleQueries::RemoveUnitSkill(const std::string& name, const std::string& skill) {
  units_->RemoveUnitSkill(name, skill);
}

bool FlowBattleQueries::IsSideDefeated(std::int32_t side) const {
  return units_->IsSideDefeated(side);
}

std::int32_t FlowBattleQueries::SideUnitCount(std::int32_t side) const {
  return units_->SideUnitCount(side);
}

bool FlowBattleQueries::IsAnyUnitBusy(std::int32_t side) const {
  return units_->IsAnyUnitBusy(side);
}

std::int32_t FlowBattleQueries::PendingReinforcements() const {
  return units_->PendingReinforcements();
}

std::int32_t FlowBattleQueries::SkillsInFlight(const std::string& skill) const {
  return units_->SkillsInFlight(skill);
}

void FlowBattleQueries::ToStage(std::int32_t& x, std::int32_t& y) const {
  units_->ToStage(x, y);
}

// The expedition knows its floor; the units' queries know nothing of it.
bool FlowBattleQueries::IsDungeonRunning() const {
  return dungeon_.IsDungeonRunning();
}

std::string FlowBattleQueries::DungeonName() const {
  return dungeon_.DungeonName();
}

std::int32_t FlowBattleQueries::DungeonFloor() const {
  return dungeon_.DungeonFloor();
}

std::string FlowBattleQueries::DungeonFloorName() const {
  // The name needs both a floor whose map is set and the game data to look it up in; otherwise it
  // is empty.
  if (!flow_.dungeon.floorMapSet || flow_.data == nullptr) return {};
  return GetDungeonFloorName(*flow_.data, flow_.dungeon.name, flow_.dungeon.floorIndex);
}

std::vector<PowerData*> FlowBattleQueries::ReinforcementPowers() const {
  std::vector<PowerData*> senders;
  for (const ReinforcementMap::Item& item : flow_.reinforcements) {
    PowerData* sender = item.entry.sender;
    // The search keeps the first appearance of each power: senders A, B, none, A give A, B.
    if (sender != nullptr && std::find(senders.begin(), senders.end(), sender) == senders.end())
      senders.push_back(sender);
  }
  return senders;
}

std::int32_t FlowBattleQueries::FrameCount() const {
  // Counts only the steps that ran: a watched battle held by a message, a dialog, a choice or an
  // event does not advance it.
  return flow_.battleTime;
}

std::int32_t FlowBattleQueries::RemainingTime() const {
  return flow_.clock.Remaining();
}

void FlowBattleQueries::SetRemainingTime(std::int32_t time) {
  // The referee reads this same clock: while it has a limit, 0 or less ends the battle at the next
  // look, even with no side beaten.
  flow_.clock.SetRemaining(time);
}

void FlowBattleQueries::ResetBattleTime() {
  // Only the frame count restarts. The remaining time and the counter that spaces the condition
  // checks go on as they were.
  flow_.battleTime = 0;
}

std::string FlowBattleQueries::WarSpotName() const {
  // A battle without armies is no war, so it gives no name even when a battle spot is set.
  if (flow_.armies.Empty() || flow_.battleSpot == nullptr) return {};
  return flow_.battleSpot->id;
}

void FlowBattleQueries::StartBattle(const ScriptBattle& statement) {
  flow_.StartBattle(statement);
}

void FlowBattleQueries::ResolveBattle(bool attackerWon) {
  // Resolved from a copy, as the referee does, so that the armies handed over stay whole if the
  // flow's own map changes meanwhile.
  const ArmyMap armies = flow_.armies;
  flow_.ResolveBattle(flow_.battleSpot, attackerWon, armies);
}

bool FlowBattleQueries::UpdateBattle() {
  // Runs one step of a watched battle. The step's own result, which tells whether the battle is
  // held, is dropped: the caller learns whether the battle still runs, since the step itself may
  // end it through the referee or a script.
  flow_.UpdateBattle(false);
  return flow_.battleRunning;
}
