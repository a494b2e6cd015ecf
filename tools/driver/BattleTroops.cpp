#include "BattleTroops.h"

#include <cstdio>

#include "WorldFiles.h"
#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/Person.h"
#include "battle/units/Deployment.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

// The sides of the battle shown, for the report after the last frame.
BattleSides& Deployed() {
  static BattleSides sides;
  return sides;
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
  Deployed() = sides;
  if (auto* parts = dynamic_cast<GameFlowParts*>(TheGameManager().flowParts.get())) {
    if (stage.model != nullptr) stage.model->flow = parts->BattleFieldFlow();
  }
  const IntPoint a = CentreOf(*sides.attacker, stage.home1.stage);
  const IntPoint b = CentreOf(*sides.defender, stage.home1.stage);
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

void DescribeBattleSides() {
  const BattleSides& sides = Deployed();
  if (sides.attacker == nullptr || sides.defender == nullptr) return;
  auto count = [](const Person& side, bool standing) {
    std::int32_t n = 0;
    for (const Unit* unit : side.units) {
      if (!unit->isStatic && unit->dead != standing) ++n;
    }
    return static_cast<int>(n);
  };
  std::fprintf(stderr,
               "driver: the battle: attackers %d standing, %d fallen; defenders %d standing, "
               "%d fallen\n",
               count(*sides.attacker, true), count(*sides.attacker, false),
               count(*sides.defender, true), count(*sides.defender, false));
}
