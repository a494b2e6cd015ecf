/*
 * Runs a battle between two sides in fixed steps until one is defeated or the time is up. Start
 * gathers and shuffles the units, RunFrame alternates Check and Step, and Reset gives units and
 * missiles back. Units and missiles that appear or end during a step wait in separate lists, so
 * the lists being walked do not change underway.
 */
#include "battle/ui/BattleSimulation.h"

#include <algorithm>
#include <unordered_set>

#include "battle/combat/Missile.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/units/Unit.h"
#include "core/Random.h"

void BattleSimulation::Start(DemoPerson& defender, DemoPerson& attacker, std::int32_t limit) {
  defender_ = &defender;
  attacker_ = &attacker;
  units_.clear();
  for (DemoPerson* side : {defender_, attacker_}) {
    units_.insert(units_.end(), side->units.begin(), side->units.end());
  }
  ShuffleWithRand(units_);
  missiles_.clear();
  unitsToAdd_.clear();
  missilesToAdd_.clear();
  missilesToRemove_.clear();
  // Ten steps for each unit of the limit: 30 gives 300. A negative limit gives 0, which the first
  // Check settles as time up.
  stepsLeft_ = 10 * std::max(limit, 0);
  defeatDelay_ = 0;
  stepsRun_ = 0;
  defender_->StartBattle();
  attacker_->StartBattle();
}

// The attacker is tested first, so the defender wins if both are defeated. When time runs out the
// defender also wins, unless it alone is in mode 4.
std::int32_t BattleSimulation::Check() const {
  if (defeatDelay_ <= 0) {
    if (attacker_->IsDefeated()) return kDefenderWon;
    if (defender_->IsDefeated()) return kAttackerWon;
  }
  if (stepsLeft_ <= 0) {
    return defender_->GetMode() == 4 && attacker_->GetMode() != 4 ? kAttackerWon : kDefenderWon;
  }
  return kGoOn;
}

void BattleSimulation::Step() {
  defender_->Act();
  attacker_->Act();
  const std::size_t count = units_.size();
  for (std::size_t i = 0; i < count; ++i) units_[i]->Act();
  // Joined after the loop, so a new unit first acts in the next step.
  units_.insert(units_.end(), unitsToAdd_.begin(), unitsToAdd_.end());
  for (Missile* missile : missiles_) missile->Act();
  // The step's ended and new missiles in one pass each, the list's order
  // kept: a step of a full pool ends and starts thousands.
  if (!missilesToRemove_.empty()) {
    // Removal comes before adding: a missile that ended and was fired again in the same step stays
    // listed, now at the end.
    const std::unordered_set<const Missile*> ended(missilesToRemove_.begin(),
                                                   missilesToRemove_.end());
    std::erase_if(missiles_, [&ended](const Missile* m) { return ended.count(m) != 0; });
  }
  if (!missilesToAdd_.empty()) {
    std::unordered_set<const Missile*> listed(missiles_.begin(), missiles_.end());
    for (Missile* missile : missilesToAdd_) {
      // A missile already listed or queued twice is added once, so it does not act twice a step.
      if (listed.insert(missile).second) missiles_.push_back(missile);
    }
  }
  unitsToAdd_.clear();
  missilesToAdd_.clear();
  missilesToRemove_.clear();
  if (defeatDelay_ > 0) --defeatDelay_;
  --stepsLeft_;
  ++stepsRun_;
}

// kGoOn also comes back when no battle runs or the callback stops the frame. The check precedes
// the step, so a battle already decided runs no further step.
std::int32_t BattleSimulation::RunFrame(const UpdateBattle& update) {
  if (!IsRunning()) return kGoOn;
  unitsToAdd_.clear();
  missilesToAdd_.clear();
  missilesToRemove_.clear();
  for (std::int32_t i = 0; i < kStepsPerFrame; ++i) {
    if (update && update()) return kGoOn;
    if (i % kCheckEvery == 0) {
      const std::int32_t result = Check();
      if (result != kGoOn) return result;
    }
    Step();
  }
  return kGoOn;
}

std::int32_t BattleSimulation::RunToResult(std::int32_t maxFrames, const UpdateBattle& update) {
  for (std::int32_t frame = 0; frame < maxFrames; ++frame) {
    const std::int32_t result = RunFrame(update);
    if (result != kGoOn) return result;
  }
  return kGoOn;
}

void BattleSimulation::Reset() {
  stepsLeft_ = 0;
  defeatDelay_ = 0;
  for (DemoPerson* side : {defender_, attacker_}) {
    if (side != nullptr) side->ReleaseUnits();
  }
  // Missiles still waiting to be added are freed too; both loops must run before the lists are
  // cleared.
  for (Missile* missile : missiles_) missile->inUse = 0;
  for (Missile* missile : missilesToAdd_) missile->inUse = 0;
  missiles_.clear();
  missilesToAdd_.clear();
  missilesToRemove_.clear();
  unitsToAdd_.clear();
  units_.clear();
  defender_ = attacker_ = nullptr;
}

void BattleSimulation::AddMissile(Missile& missile) {
  missilesToAdd_.push_back(&missile);
}

void BattleSimulation::RemoveMissile(Missile& missile) {
  missilesToRemove_.push_back(&missile);
}

void BattleSimulation::AddUnit(Unit& unit) {
  unitsToAdd_.push_back(&unit);
}

void BattleSimulation::Hold(std::int32_t steps) {
  // The longer delay wins: with 12 steps left, a call with 5 keeps 12. Only defeat is put off, not
  // the time limit.
  defeatDelay_ = std::max(defeatDelay_, steps);
}
