/*
 * Takes the battle sides through a fight: reset, powers assigned, troops placed, battle started
 * and ended, with questions on the outcome answered in between. Sides are reached by number
 * through SideOf, and a missing controller is skipped or answered with a default. The placing
 * methods gather their input from the game flow and leave the work to free deployment functions.
 * StartSides passes over a side without a power, so SetSide has to come before it.
 */
#include "battle/sides/fight/SideFight.h"

#include <vector>

#include "battle/sides/commander/Enemy.h"
#include "battle/sides/fight/SideQueries.h"
#include "battle/sides/fight/UnwatchedBattle.h"
#include "battle/sides/player/Player.h"
#include "battle/units/Deployment.h"
#include "battle/units/Unit.h"
#include "flow/GameEvent.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

SideFight::SideFight(GameEvent& flow, NewGameStage* stage, const SideQueries& sides)
    : flow_(flow), stage_(stage), sides_(sides), unwatched_("SideFight::unwatched") {}

void SideFight::SetUnwatched(UnwatchedBattle* battle) {
  unwatched_.Set(battle);
}

Person* SideFight::SideOf(std::int32_t number) const {
  // Gives the game's own controllers, even while an unwatched battle has commanders of its own for
  // sides 2 and 4.
  return sides_.SideOf(number);
}

std::vector<Actionable*> SideFight::ResetSides() {
  // The human side was reset with the scene's own side; the computer
  // commanders decide in the task pass (a side without a power does
  // nothing there).
  std::vector<Actionable*> tasks;
  for (std::int32_t number : {2, 4}) {
    Person* side = SideOf(number);
    if (side == nullptr) continue;
    side->Reset();
    // A controller that is not an Enemy is still reset but adds no task to the list.
    if (auto* commander = dynamic_cast<Enemy*>(side)) tasks.push_back(&commander->Task());
  }
  return tasks;
}

void SideFight::SetSide(std::int32_t side, PowerData* power, bool attacker, std::int32_t opponent) {
  // The opponent may be missing; its null is then passed on to the controller.
  if (Person* person = SideOf(side)) person->SetSide(power, attacker, SideOf(opponent));
}

void SideFight::DeployWar(std::int32_t defending, std::int32_t attacking) {
  Person* defender = SideOf(defending);
  Person* attacker = SideOf(attacking);
  // Everything needed is checked before any write, so an early return leaves the flow's leader
  // count as it was.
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
    // An army counts as attacking unless its reinforcement entry joins the defence. Armies of 3, 2
    // and 4 leaders, the last joining the defence, give 5.
    if (entry == nullptr || !entry->joinsDefence) attackingLeaders += army.size;
    armies.push_back(army);
  }
  Reinforcements reinforcements;
  for (const ReinforcementMap::Item& item : flow_.reinforcements) {
    // The table is keyed by the origin's id, so an entry without an origin cannot be filed.
    if (item.origin == nullptr) continue;
    reinforcements[item.origin->id] = {item.entry.sender, item.entry.joinsDefence};
  }
  // Stored ahead of the deployment, so the count is already in place while the troops are being
  // put down.
  flow_.attackingLeaders = attackingLeaders;
  DeployBattle(*stage_, *defender, *attacker, *flow_.battleSpot, armies, reinforcements);
}

void SideFight::PlaceEventUnits(std::int32_t defending, std::int32_t attacking) {
  Person* sideA = SideOf(defending);
  Person* sideB = SideOf(attacking);
  // The call below names the global function with "::", since the member of the same name hides
  // it. It passes the attacking side first, whereas DeployBattle gets the defender first.
  if (stage_ == nullptr || sideA == nullptr || sideB == nullptr) return;
  ::PlaceEventUnits(*stage_, *sideB, *sideA);
}

void SideFight::DeployDungeonParty(std::int32_t defending, std::int32_t attacking) {
  Person* monsters = SideOf(defending);
  Person* party = SideOf(attacking);
  if (stage_ == nullptr || monsters == nullptr || party == nullptr) return;
  // One group of leaders per army, in the order of the flow's armies.
  std::vector<std::vector<UnitData*>> groups;
  for (const SortieArmy& army : flow_.armies) groups.push_back(army.leaders);
  ::DeployDungeonParty(*stage_, *party, groups, flow_.dungeon.name, flow_.dungeon.floorIndex,
                       *monsters);
}

void SideFight::RankSkillsAgainst(std::int32_t opponent) {
  // Side 1 ranks its skills only when its controller is also an Enemy, the type that offers
  // RankSkills.
  auto* player = dynamic_cast<Enemy*>(SideOf(1));
  Person* other = SideOf(opponent);
  if (player == nullptr || other == nullptr) return;
  // The opponent's attributes are tallied before the player's ranking runs.
  other->TallyMemberAttributes();
  player->RankSkills();
}

void SideFight::StartSides() {
  for (std::int32_t number : {1, 2, 4}) {
    Person* side = SideOf(number);
    if (side != nullptr && side->power != nullptr) side->StartBattle();
  }
}

bool SideFight::IsDefeated(std::int32_t side) const {
  const Person* person = SideOf(side);
  // A side without a controller counts as beaten, so waiting for its defeat cannot hang.
  return person == nullptr || person->IsDefeated();
}

std::int32_t SideFight::Mode(std::int32_t side) const {
  const Person* person = SideOf(side);
  return person != nullptr ? person->GetMode() : 0;
}

Unit* SideFight::FindUnit(const std::string& name) const {
  for (std::int32_t number : {1, 2, 4}) {
    const Person* side = SideOf(number);
    if (side == nullptr) continue;
    for (Unit* unit : side->units) {
      // Sides are searched in the order 1, 2, 4 and the first match wins. Dead units are not left
      // out, so merit can be read for the fallen too.
      if (unit->data != nullptr && unit->data->id == name) return unit;
    }
  }
  return nullptr;
}

std::int32_t SideFight::Merit(const std::string& unit) const {
  const Unit* found = FindUnit(unit);
  return found != nullptr ? found->merit : 0;
}

void SideFight::EndSides() {
  for (std::int32_t number : {1, 2, 4}) {
    // Unlike StartSides, this makes no test for a power: each controller present is ended.
    if (Person* side = SideOf(number)) side->EndBattle();
  }
}

void SideFight::StartSimulation(bool runAtOnce) {
  // SetUnwatched must have installed the battle before this call.
  unwatched_->Start(runAtOnce);
}

void SideFight::VanishStaticUnit(Chara& unit) {
  // An object that is not a Unit is left alone.
  if (auto* wall = dynamic_cast<Unit*>(&unit)) wall->Vanish();
}

void SideFight::ShowAutoBattleNotice() {
  if (auto* player = dynamic_cast<Player*>(SideOf(1))) player->ShowAutoBattleNotice();
}
