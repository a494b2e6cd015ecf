// The answers the player's replies lead to: a new game's start, the status
// window's confirmations, the war flow's questions and the computer
// powers' offers.

#include "app/GameFlowParts.h"

#include "app/GameManager.h"
#include "battle/field/input/NewGameMouse.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/ui/BattleWnd.h"
#include "battle/ui/screen/ScreenUnitLinks.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotAt.h"
#include "campaign/map/SpotMarks.h"
#include "campaign/select/DiscLayout.h"
#include "campaign/select/ScenarioOrder.h"
#include "core/Unset.h"
#include "core/image/PictureCache.h"
#include "core/loop/Options.h"
#include "core/loop/SceneFlow.h"
#include "core/texture/TextureGrid.h"
#include "core/view/GameView.h"
#include "flow/turn/ComDecisions.h"
#include "flow/war/WarSupport.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/frame/ScreenPlacement.h"
#include "ui/sheet/FadeSheet.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

// The reply carries no unit: the status window is left to know whom it asked about.
void GameFlowParts::DismissUnit() {
  TheWindowTable().status.DismissUnit();
}

void GameFlowParts::MakeDirectVassal() {
  TheWindowTable().status.MakeDirectVassal();
}

void GameFlowParts::ReleasePlayer(bool keepHeroName) {
  manager_.gameData.ReleasePlayer(keepHeroName);
}

// StartGame takes a unit and a power, and the choice decides which of them are given. Choice 0
// passes the panel's power alone, 1 the person picked in the list alone, 2 the power with its
// master, and any other value neither.
void GameFlowParts::StartNewGame(std::int32_t choice) {
  GameData& data = manager_.gameData;
  PowerData* power = powerPanel_.selectablePower;
  switch (choice) {
    case 0:
      data.StartGame(nullptr, power);
      break;
    case 1:
      data.StartGame(personList_.selectedPerson, nullptr);
      break;
    case 2:
      // The panel may hold no power, so the master is asked for only when there is one.
      data.StartGame(power != nullptr ? power->GetMaster() : nullptr, power);
      break;
    default:
      data.StartGame(nullptr, nullptr);
      break;
  }
  // Reached by every choice: the new game starts with an empty load target, whatever was set
  // before.
  manager_.gameEvent.SetLoadTarget({}, Unset);
}

void GameFlowParts::TakeOffItem() {
  TheWindowTable().itemShop.TakeOffItem();
}

void GameFlowParts::OpenSortie() {
  TheWarWnd().Open();
}

void GameFlowParts::SetupBattle() {
  WarWnd& war = TheWarWnd();
  // The target is dereferenced below, so without one no battle is set up and the hero's turn is
  // not touched.
  if (war.target == nullptr) return;
  // The registrations go with the window; the war flow takes a copy.
  const std::vector<SortieArmy> armies = war.registeredTroops;
  TheWarDeclaration().SetupBattle(*war.target, armies);
  GameData& data = manager_.gameData;
  // In a hero-only game the attack counts as the hero's action: the current turn is noted as the
  // one acted in, and the hero's menu is closed.
  if (data.IsHeroOnly()) {
    data.hero->actedTurn = data.CurrentTurn();
    wiring_->turnWindows.CloseHeroMenu();
  }
}

std::vector<std::string> GameFlowParts::RetreatSelected() {
  // Without a player side there is nothing to retreat, and the list is empty.
  if (player_ == nullptr) return {};
  return player_->RetreatSelectedTroops();
}

void GameFlowParts::StartWar(bool simulate) {
  manager_.gameEvent.StartWar(simulate);
}

void GameFlowParts::CollectSupport() {
  manager_.gameEvent.CollectSupport();
}

void GameFlowParts::RaiseArmies() {
  manager_.gameEvent.RaiseArmies();
}

// Only sets flags on the turn controller; no turn step runs here. The second flag is written on
// every call, so an earlier answer does not linger.
void GameFlowParts::DelegateTurn(bool unitsStay) {
  manager_.gameCtrl.commissioned = true;
  manager_.gameCtrl.commissionNoMoves = unitsStay;
}

void GameFlowParts::AnswerProposal(std::int32_t kind, bool accepted) {
  GameCtrl& ctrl = manager_.gameCtrl;
  // Kind 0 is friendship and 1 an alliance; every other value is answered as a joint front. The
  // rules called here are the ones LoadSystemStep installs with SetDecisions.
  switch (kind) {
    case 0:
      ctrl.Decisions().AnswerFriendship(ctrl, accepted);
      break;
    case 1:
      ctrl.Decisions().AnswerAlliance(ctrl, accepted);
      break;
    default:
      ctrl.Decisions().AnswerJointFront(ctrl, accepted);
      break;
  }
}

void GameFlowParts::AcceptEmployOffer() {
  manager_.gameCtrl.Decisions().AcceptEmployOffer(manager_.gameCtrl);
}

std::string GameFlowParts::HeroName() const {
  const UnitData* hero = manager_.gameData.hero;
  // No hero gives an empty name rather than an error.
  return hero != nullptr ? hero->GetName() : std::string();
}

bool GameFlowParts::HeroIsFreeAgent() const {
  const UnitData* hero = manager_.gameData.hero;
  // False also when there is no hero, so false alone does not mean that a hero serves a power.
  return hero != nullptr && hero->IsFreeAgent();
}

void GameFlowParts::PenalizeBrokenSupport() {
  manager_.gameCtrl.Decisions().PenalizeBrokenSupport(manager_.gameCtrl);
}

void GameFlowParts::ChangeAskerFriendship(std::int32_t change) {
  PowerData* defender = manager_.gameEvent.defenderPower;
  // The change is not applied here but handed to the decision rules along with the war's defender;
  // without a defender the call has no effect.
  if (defender != nullptr)
    manager_.gameCtrl.Decisions().DeclineSupportRequest(manager_.gameCtrl, *defender, change);
}

void GameFlowParts::RequestAlliedSupport() {
  // The allies are asked again, now that the player has agreed to ask them.
  GameEvent& war = manager_.gameEvent;
  // The battle spot is dereferenced below; without one there is no war to gather support for.
  if (war.battleSpot == nullptr) return;
  // The defender is passed before the attacker.
  war.Support().GatherAllySupport(*war.battleSpot, war.armies, war.reinforcements,
                                  war.defenderPower, war.attackerPower, true);
}
