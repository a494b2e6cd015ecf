#include "BattleTroops.h"

#include "WorldFiles.h"
#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/Person.h"
#include "battle/units/Deployment.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitCombat.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"

namespace {

// Fighting comes with the combat code; until then the driver's battle only
// shows it: a unit that runs into an enemy, or has one within its first
// skill's range on its skill tick, swings its weapon and the enemy's life
// bar shows. Nobody is hurt.
class Skirmish : public UnitCombat {
 public:
  void UseSkills(Unit& unit) override {
    unit.actionMeter = 0;
    if (unit.skills.empty() || unit.chaseTarget == nullptr) return;
    const SkillData& skill = *unit.skills.front();
    const double dx = unit.chaseTarget->footX - unit.footX;
    const double dy = unit.chaseTarget->footY - unit.footY;
    const double reach = static_cast<double>(skill.range) + unit.radius + unit.chaseTarget->radius;
    if (dx * dx + dy * dy > reach * reach) return;
    unit.SwingWeapon(skill);
    unit.chaseTarget->UpdateLifeBar(true);
  }
  bool HitOnContact(Unit& unit) override {
    if (unit.skills.empty() || unit.contactEnemy == nullptr) return false;
    unit.SwingWeapon(*unit.skills.front());
    unit.contactEnemy->UpdateLifeBar(true);
    return true;
  }
};

Skirmish& TheSkirmish() {
  static Skirmish skirmish;
  return skirmish;
}

// The middle of the living units of the side.
IntPoint CentreOf(const Person& side, IntPoint fallback) {
  std::int64_t x = 0, y = 0, n = 0;
  for (const Unit* unit : side.units) {
    if (unit->dead) continue;
    x += unit->footX;
    y += unit->footY;
    ++n;
  }
  if (n == 0) return fallback;
  return {static_cast<std::int32_t>(x / n), static_cast<std::int32_t>(y / n)};
}

}  // namespace

bool PrepareBattleSides(const BattleMapOptions& options, BattleSides& sides, std::string& error) {
  GameManager& manager = TheGameManager();
  auto* parts = dynamic_cast<GameFlowParts*>(manager.flowParts.get());
  if (parts == nullptr || parts->Side(2) == nullptr || parts->Side(4) == nullptr) {
    error = "the battle sides do not exist";
    return false;
  }
  error = StartDriverNewGame("");
  if (!error.empty()) return false;
  GameData& data = manager.gameData;
  sides.attackerPower = data.FindPower(options.attacker);
  sides.defenderPower = data.FindPower(options.defender);
  if (sides.attackerPower == nullptr || sides.defenderPower == nullptr) {
    error = "no power " + (sides.attackerPower == nullptr ? options.attacker : options.defender);
    return false;
  }
  sides.spot = sides.defenderPower->GetHomeSpot();
  sides.origin = sides.attackerPower->GetHomeSpot();
  if (sides.spot == nullptr) {
    error = options.defender + " holds no territory";
    return false;
  }
  // The computer sides: the defender opposes the player's camp.
  sides.defender = parts->Side(2);
  sides.attacker = parts->Side(4);
  sides.defender->Reset();
  sides.attacker->Reset();
  sides.defender->SetSide(sides.defenderPower, false, sides.attacker);
  sides.attacker->SetSide(sides.attackerPower, true, sides.defender);
  GameEvent& flow = manager.gameEvent;
  flow.playMode = 2;
  flow.battleSpot = sides.spot;
  SetUnitCombat(&TheSkirmish());
  return true;
}

IntPoint DeployBattleSides(BattleSides& sides, NewGameStage& stage) {
  GameEvent& flow = TheGameManager().gameEvent;
  flow.fieldRect = stage.stageRect;
  Army army;
  army.origin = sides.origin;
  army.leaders = sides.attackerPower->GetTroopLeaders();
  army.size = static_cast<std::int32_t>(army.leaders.size());
  flow.attackingLeaders = army.size;
  DeployBattle(stage, *sides.defender, *sides.attacker, *sides.spot, {army}, {});
  // Both sides charge: every unit chases the enemy on its own. Their life
  // bars show for a while.
  for (Person* side : {sides.attacker, sides.defender}) {
    side->mode = 3;
    for (Unit* unit : side->units) unit->UpdateLifeBar(true);
  }
  flow.battleRunning = true;
  if (auto* parts = dynamic_cast<GameFlowParts*>(TheGameManager().flowParts.get())) {
    if (stage.model != nullptr) stage.model->flow = parts->BattleFieldFlow();
  }
  const IntPoint a = CentreOf(*sides.attacker, stage.home1.stage);
  const IntPoint b = CentreOf(*sides.defender, stage.home1.stage);
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}
