// The player's side at the start and the end of a watched battle: the
// battle windows attached and opened, the first view on the player's own
// units, and at the end the level-ups and the windows closed; the retreat
// the player orders for the selected troops.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/sides/commander/CommanderLinks.h"
#include "battle/sides/player/BattleScreenLinks.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/units/Unit.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "ui/frame/FrameWnd.h"

void Player::StartBattle() {
  Enemy::StartBattle();
  std::stable_sort(troops.begin(), troops.end(), &Person::CompareTroopRank);
  // An unwatched battle has no battle screen.
  if (flow_->PlayMode() != 2) return;

  WindowTable& table = TheWindowTable();
  table.Battle().AttachCorpsAndTroopPanel(this, gameWindow);
  battleScreen_->AttachBattleWindows();
  table.help.Attach(gameWindow, this);
  table.help.layer = 20;
  table.Battle().AttachGroupPanel(this, gameWindow);
  // The mini-map's view frame, sized to what the view shows.
  SizeScrollDot();

  if (power != nullptr) {
    table.Battle().OpenSelectionWindows();
    battleScreen_->OpenBattleWindows();
  }

  if (units.empty()) return;
  const BattleFacts facts = flow_->Battle();
  const auto centreOn = [this](const Unit* unit) {
    if (unit == nullptr) return;
    ScrollTo(unit->rect.left + unit->Width() / 2 - ScreenWidth / 2,
             unit->rect.top + unit->Height() / 2 - ScreenHeight / 2);
  };
  const auto heroUnit = [&]() -> const Unit* {
    if (facts.hero == nullptr) return nullptr;
    for (const Unit* unit : units) {
      if (unit->data == facts.hero) return unit;
    }
    return nullptr;
  };
  if (!flow_->HasPlayerPower() && facts.hero != nullptr) {
    centreOn(heroUnit());
  } else if (facts.hasArmies) {
    const Unit* first = heroUnit();
    if (first == nullptr) {
      const auto it = std::find_if(units.begin(), units.end(),
                                   [](const Unit* unit) { return unit->IsPlayerControlled(); });
      if (it != units.end()) first = *it;
    }
    centreOn(first);
  }
}

void Player::EndBattle() {
  Enemy::EndBattle();
  if (flow_->PlayMode() != 2) return;
  const std::vector<FrameWnd*> windows = Windows();
  for (FrameWnd* window : windows) {
    if (IsDialogWnd(window)) continue;
    window->Unhide();
    if (!battleScreen_->IsLifeListWindow(window)) window->Close(true);
  }
  battleScreen_->EndBattleWindows();
  ClearTroopSelection();
  ClearUnitSelection();
  orderDragging = false;
  pathArrow.Hide();
  EndDrag();
}

std::vector<std::string> Player::RetreatSelectedTroops() {
  // Defending its own ground, the side gives up its walls with the order;
  // a side with nobody left standing is beaten at once.
  if (!attacking && flow_->IsOwnDefence(power)) {
    Links().BreakStaticUnits();
    const bool allDown = std::all_of(troops.begin(), troops.end(), [](const Troop* troop) {
      return troop->ended || troop->IsBeaten();
    });
    if (allDown) mode = 4;
  }
  // A copy: a retreating troop may leave the selection on its way.
  const std::vector<Troop*> chosen = GetSelectedTroops();
  std::vector<std::string> failures;
  if (chosen.empty() || chosen.front()->isSelection) return failures;
  for (Troop* troop : chosen) {
    std::string message = troop->Retreat();
    if (!message.empty()) failures.push_back(std::move(message));
  }
  return failures;
}
