// The player's turn on the strategy map as the game flow and the records
// serve it: the start of a power's turn (the command menu, the hero flag,
// the view on the home territory, the ring marks, the master's picture, the
// politics window) and of a lone hero's turn (the "world" event, the hero's
// menu, flag and territory), the hero's facts and music, and the turn's end
// through the turn controller.

#include <algorithm>

#include "battle/sides/links/GameFlowLink.h"
#include "battle/sides/links/TurnWindows.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "campaign/map/HeroFlagObj.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "flow/GameEvent.h"
#include "flow/turn/GameCtrl.h"
#include "script/GameData.h"
#include "ui/picture/PictureWnd.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

TurnWindows noWindows;

Spot* IconOf(const std::string& spotId) {
  const MapObjectMap* table = TheMapContext().table;
  return table != nullptr ? dynamic_cast<Spot*>(FindSpotIcon(*table, spotId)) : nullptr;
}

// A variable the scenario may set to hide a window; unset counts as 0.
bool Hidden(GameData& data, const char* name) {
  return data.HasVar(name) && data.GetVar(name).number != 0;
}

}  // namespace

bool GameFlowLink::IsGameCleared() const {
  return flow_.Turn().IsGameClear();
}

bool GameFlowLink::IsTurnDelegated() const {
  return turnController != nullptr && turnController->commissioned;
}

IntRect GameFlowLink::CentreOnSpot(const std::string& spotId) {
  Spot* icon = IconOf(spotId);
  if (icon == nullptr || !icon->IsShown()) return {};
  if (player != nullptr) player->ScrollToCenter(icon->CentreX(), icon->CentreY());
  return icon->rect;
}

void GameFlowLink::ShowPictureBeside(UnitData& unit, const IntRect& home) {
  if (player == nullptr || home.right <= home.left) return;
  const std::string picture = unit.GetPicture("menu");
  if (picture.empty()) return;
  const bool leftHalf = (home.left + home.right) / 2 < ScreenWidth / 2;
  const std::int32_t flags = leftHalf ? PictureWnd::kLeftEdgeAt : PictureWnd::kRightEdgeAt;
  const std::int32_t index =
      player->ShowPicture(picture, flags, leftHalf ? home.left : home.right, home.bottom);
  if (index < 0) return;
  player->Talk().SetPictureClickable(index);
  // Behind the menu, as the power panel's portrait stands behind the
  // panel: a tall figure rises above it, and the clickable picture never
  // takes the menu's buttons.
  if (FrameWnd* window = player->Talk().PictureWindow(index)) {
    window->layer = -100;
    if (GameView* view = player->gameWindow->view) SortFrontViews(view->frontViews);
    player->Sort();
  }
}

void GameFlowLink::ShowPowerTurn() {
  WindowTable& table = TheWindowTable();
  // The panel shows the computer powers' turns; the player's own turn has
  // the command menu instead.
  table.powerPanel.Close(true);
  table.turnCounter.Show(data_);
  PowerData& power = *data_.playerPower;
  table.commandMenu.SetPower(&power, false);
  if (heroFlag != nullptr) heroFlag->Attach(nullptr, 0, false);

  if (SpotData* home = power.GetHomeSpot()) {
    const IntRect icon = CentreOnSpot(home->id);
    if (icon.right > icon.left && player != nullptr) {
      table.commandMenu.MoveAwayFromSpot(icon, player->SettledViewOrigin());
    }
  }
  for (SpotData* spot : power.GetSpots()) {
    Spot* icon = IconOf(spot->id);
    if (icon != nullptr && icon->IsShown()) icon->ShowMark(3);
  }
  if (UnitData* master = power.GetMaster(); master != nullptr && !master->id.empty())
    ShowPictureBeside(*master, table.commandMenu.GetHomeRect());
  if (!Hidden(data_, "@politics_hide") && !data_.GetContextList("politics").items.empty())
    (windows != nullptr ? *windows : noWindows).OpenPolitics(false);
}

// ---- A lone hero's turn ----

void GameFlowLink::StartHeroTurn() {
  WindowTable& table = TheWindowTable();
  table.commandMenu.Close(true);
  table.powerPanel.Close(true);
  table.turnCounter.Show(data_);
  heroTurnStarted_ = true;
}

HeroTurnFacts GameFlowLink::HeroTurn() const {
  HeroTurnFacts facts;
  const UnitData* hero = data_.hero;
  if (hero == nullptr) return facts;
  facts.roaming = !hero->roamingSpot.empty();
  facts.mercenaryLost = hero->arbeit != 0 && !hero->IsFreeAgent();
  if (const std::string* outlook = hero->GetEmploymentOutlook()) facts.outlook = *outlook;
  const SpotData* spot = hero->GetSpotData();
  facts.hasSpot = spot != nullptr;
  facts.topVassal = spot != nullptr && spot->IsTopVassal(*hero);
  facts.powerMaster = hero->master;
  facts.rank = hero->GetRank();
  return facts;
}

void GameFlowLink::SetGovernor(bool on) {
  if (data_.hero != nullptr) data_.hero->heroInWar = on;
}

void GameFlowLink::ShowHeroTurn() {
  UnitData* hero = data_.hero;
  if (hero == nullptr) return;
  TurnWindows& turnWindows = windows != nullptr ? *windows : noWindows;
  flow_.CallEventBlock("world", 1, true, 1);
  turnWindows.OpenHeroMenu(*hero);
  if (heroFlag != nullptr) {
    heroFlag->Attach(hero, 0, false);
    heroFlag->MarkCurrentSpot();
  }
  if (SpotData* spot = hero->GetSpotData()) {
    const IntRect icon = CentreOnSpot(spot->id);
    if (icon.right > icon.left && player != nullptr)
      turnWindows.MoveHeroMenuAway(*IconOf(spot->id),
                                   {player->scrollTargetX, player->scrollTargetY});
  }
  ShowPictureBeside(*hero, turnWindows.HeroMenuHomeRect());
  if (!Hidden(data_, "@camp_hide") && !data_.GetContextList("camp").items.empty())
    turnWindows.OpenPolitics(true);
}

// ---- The hero's music, the turn's end ----

HeroMusic GameFlowLink::HeroBgm() const {
  HeroMusic music;
  UnitData* hero = data_.hero;
  if (hero == nullptr && data_.playerPower == nullptr) hero = data_.GetHero();
  if (hero == nullptr) return music;
  music.hasHero = true;
  music.bgm = hero->GetUnitValue("bgm").text;
  music.volume = hero->GetUnitValue("volume").number;
  return music;
}

TurnEndCounts GameFlowLink::EndTurn() {
  if (turnController == nullptr) return {};
  const TurnEndReport* report = turnController->NextPhase();
  return {report->trained, report->upkeep, report->income};
}

std::int32_t GameFlowLink::TrainingLevel() const {
  return data_.playerPower != nullptr ? data_.playerPower->GetTrainingAverage() : 0;
}

void GameFlowLink::CloseStrategyWindows(bool alsoMenus) {
  if (alsoMenus) heroTurnStarted_ = false;
  data_.ShowZoneColours(false);
}

bool GameFlowLink::IsOwnDefence(const PowerData* sidePower) const {
  if (data_.playerPower != nullptr) return sidePower == data_.playerPower;
  return data_.hero != nullptr && data_.hero->heroInWar;
}
