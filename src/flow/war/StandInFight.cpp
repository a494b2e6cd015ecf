/*
 * Weighs the two sides of a war and settles it in a single step. Each army is sorted by its entry
 * in flow_.reinforcements: one without an entry is a main army and counts for the attack.
 */
#include "flow/war/StandInFight.h"

#include "flow/GameEvent.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

std::int64_t ArmyValue(const SortieArmy& army) {
  std::int64_t value = 0;
  for (UnitData* leader : army.leaders) {
    if (leader != nullptr) value += leader->GetTroopValue();
  }
  return value;
}

}  // namespace

std::int64_t StandInFight::AttackStrength() const {
  std::int64_t strength = 0;
  for (const SortieArmy& army : flow_.armies) {
    const ReinforcementEntry* entry = flow_.reinforcements.Find(army.source);
    if (entry == nullptr || !entry->joinsDefence) strength += ArmyValue(army);
  }
  return strength;
}

std::int64_t StandInFight::DefenceStrength() const {
  std::int64_t strength = flow_.battleSpot != nullptr ? flow_.battleSpot->GetStrength() : 0;
  for (const SortieArmy& army : flow_.armies) {
    const ReinforcementEntry* entry = flow_.reinforcements.Find(army.source);
    if (entry != nullptr && entry->joinsDefence) strength += ArmyValue(army);
  }
  return strength;
}

void StandInFight::StartSimulation(bool runAtOnce) {
  if (!runAtOnce) return;
  flow_.PrepareSimulatedBattle(flow_.defendingSide, flow_.attackingSide);
  // ResolveBattle works from a copy, so a change to flow_.armies while it runs cannot alter the
  // list it was given.
  const ArmyMap armies = flow_.armies;
  flow_.ResolveBattle(flow_.battleSpot, AttackerWins(), armies);
}
