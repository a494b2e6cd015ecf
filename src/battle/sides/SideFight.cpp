#include "battle/sides/SideFight.h"

#include <vector>

#include "battle/sides/Person.h"
#include "battle/sides/SideQueries.h"
#include "battle/units/Deployment.h"
#include "flow/GameEvent.h"
#include "world/spot/SpotData.h"

namespace {

// The side mode in which every unit makes for the enemy on its own.
constexpr std::int32_t kChargeMode = 3;

}  // namespace

SideFight::SideFight(GameEvent& flow, NewGameStage* stage, const SideQueries& sides)
    : StandInFight(flow), flow_(flow), stage_(stage), sides_(sides), simulated_(flow, stage) {}

Person* SideFight::SideOf(std::int32_t number) const {
  return sides_.SideOf(number);
}

std::vector<Actionable*> SideFight::ResetSides() {
  // The human side was reset with the scene's own side.
  for (std::int32_t number : {2, 4}) {
    if (Person* side = SideOf(number)) side->Reset();
  }
  return StandInFight::ResetSides();
}

void SideFight::SetSide(std::int32_t side, PowerData* power, bool attacker, std::int32_t opponent) {
  if (Person* person = SideOf(side)) person->SetSide(power, attacker, SideOf(opponent));
}

void SideFight::DeployWar(std::int32_t defending, std::int32_t attacking) {
  // The base deployment runs first, so it happens even when the checks below find nothing to place
  // units on.
  StandInFight::DeployWar(defending, attacking);
  Person* defender = SideOf(defending);
  Person* attacker = SideOf(attacking);
  if (stage_ == nullptr || defender == nullptr || attacker == nullptr ||
      flow_.battleSpot == nullptr) {
    return;
  }
  std::vector<Army> armies;
  std::int32_t attackingLeaders = 0;
  for (const SortieArmy& sortie : flow_.armies) {
    Army army;
    army.origin = sortie.source;
    army.leaders = sortie.leaders;
    army.size = static_cast<std::int32_t>(sortie.leaders.size());
    const ReinforcementEntry* entry = flow_.reinforcements.Find(sortie.source);
    // An army counts as attacking unless its entry joins the defence. With armies of 3, 2 and 4
    // leaders, the last one joining the defence, the count is 5.
    if (entry == nullptr || !entry->joinsDefence) attackingLeaders += army.size;
    armies.push_back(army);
  }
  Reinforcements reinforcements;
  for (const ReinforcementMap::Item& item : flow_.reinforcements) {
    if (item.origin == nullptr) continue;
    reinforcements[item.origin->id] = {item.entry.sender, item.entry.joinsDefence};
  }
  // Written only past the early return, so a deployment that places nobody leaves the previous
  // count standing.
  flow_.attackingLeaders = attackingLeaders;
  DeployBattle(*stage_, *defender, *attacker, *flow_.battleSpot, armies, reinforcements);
}

void SideFight::PlaceEventUnits(std::int32_t defending, std::int32_t attacking) {
  Person* sideA = SideOf(defending);
  Person* sideB = SideOf(attacking);
  // The leading :: below is needed: inside this method the plain name finds the member and hides
  // the free function.
  if (stage_ == nullptr || sideA == nullptr || sideB == nullptr) return;
  ::PlaceEventUnits(*stage_, *sideB, *sideA);
}

void SideFight::StartSides() {
  for (std::int32_t number : {1, 2, 4}) {
    Person* side = SideOf(number);
    if (side != nullptr && side->power != nullptr) side->StartBattle();
  }
  // Until the computer commander leads them, the computer sides charge.
  for (std::int32_t number : {2, 4}) {
    Person* side = SideOf(number);
    if (side != nullptr && side->power != nullptr) side->mode = kChargeMode;
  }
  StandInFight::StartSides();
}

std::int32_t SideFight::Mode(std::int32_t side) const {
  const Person* person = SideOf(side);
  // A missing side also reads as 0, so callers can't tell it from a side in mode 0.
  return person != nullptr ? person->mode : 0;
}

void SideFight::EndSides() {
  for (std::int32_t number : {1, 2, 4}) {
    // Unlike the start, the end doesn't ask for a power, so a side that never started is ended
    // too.
    if (Person* side = SideOf(number)) side->EndBattle();
  }
}

void SideFight::StartSimulation(bool runAtOnce) {
  simulated_.Start(runAtOnce);
}
