// The battle screen joined to the game flow: its windows open when a
// watched battle starts, the pause panel serves the pause, the script's
// cut-ins and mini-map commands and the battle field's mini-map reach it,
// the view's moves reach the mini-map's frame, the speech boards are made
// at game start and they and the cut-ins are let go with a battle's
// leftovers; a troop a script adds joins the corps bar and the life list.

#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/ui/BattleScreenWindowSet.h"
#include "battle/ui/screen/AllLifeWnd.h"
#include "battle/ui/screen/Cutin.h"
#include "battle/ui/screen/MiniMapWnd.h"
#include "battle/ui/screen/SpeechBoards.h"
#include "battle/ui/windows/CorpsWnd.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "world/ContextSettings.h"

void GameFlowParts::InstallBattleScreen() {
  // The battle screen's windows join the window table, which sets them up
  // with the others and reaches them for the player's controller.
  TheWindowTable().battleWindows.Set(&TheBattleScreenWindowSet());
  if (screen_ == nullptr) return;
  screen_->sideOf = [this](std::int32_t number) { return Side(number); };
  if (stageScene_ != nullptr) {
    BattleStageScene* scene = stageScene_.get();
    stageScene_->paintMiniMap = [this](std::int32_t alpha, bool lifted, bool fog) {
      screen_->BuildMiniMap(alpha, lifted, fog);
    };
    screen_->fogHides = [scene](const Unit& unit) {
      return scene->fog.IsHidden(const_cast<Unit&>(unit));
    };
    stageScene_->fog.setMiniMapCell = [](std::int32_t x, std::int32_t y, bool lift) {
      TheMiniMapWnd().SetBlindCell(x, y, lift);
    };
  }
  // The marching talents' pictures on the strategy map: kind 1, from the
  // right for a reinforcement that joins the defence; the march waits for
  // the entering picture.
  MapContext& map = TheMapContext();
  map.pictureCutInShown = [] { return Cutin::Entering() != nullptr; };
  // As many pictures as the tool window's slider allows.
  map.pictureAmount = [] { return PortraitEffectCut; };
  map.showMarchPicture = [this](UnitData& unit, Spot& source) {
    const ReinforcementEntry* entry = manager_.gameEvent.reinforcements.Find(source.spot);
    const bool joinsDefence = entry != nullptr && entry->joinsDefence;
    Cutin::ShowRecordPicture(&manager_.window, &manager_.task, manager_.gameData, unit, 1,
                             joinsDefence ? 1 : 0, 0);
  };
  if (troopOrders_ != nullptr) {
    troopOrders_->troopAdded = [](Troop& troop) {
      if (!AllLifeWnd::IsListed(troop)) return;
      // A troop is mostly added after a talk, while the bars are hidden, and
      // a hidden bar comes back as it was: both take the troop now, so that
      // they list it when they reappear.
      CorpsWnd& corps = TheCorpsWnd();
      if (corps.IsOpen() || corps.hidden) {
        corps.Build(false);
        corps.DrawSelectionFrames(true);
      }
      TheAllLifeWnd().Rebuild();
    };
  }
  if (stageServices_ != nullptr) {
    stageServices_->showCutin = [this](const std::string& name, std::int32_t kind,
                                       std::int32_t first, std::int32_t second) {
      screen_->ShowCutin(name, kind, first, second);
    };
    stageServices_->showPictureSequence = [this](const std::vector<std::string>& units,
                                                 std::int32_t side) {
      screen_->ShowPictureSequence(units, side);
    };
    stageServices_->showMiniMap = [this](bool open) {
      if (open) {
        screen_->OpenMiniMap();
      } else {
        screen_->CloseMiniMap();
      }
    };
  }
}

void GameFlowParts::InitBattleGraphics() {
  TheSpeechBoards().InitGraphics(manager_.gameData);
}

void GameFlowParts::MoveViewDot(std::int32_t x, std::int32_t y) {
  TheMiniMapWnd().MoveViewDot(x, y);
}

void GameFlowParts::SizeViewDot(std::int32_t mapWidth, std::int32_t mapHeight) {
  TheMiniMapWnd().SizeViewDot(mapWidth, mapHeight);
}

void GameFlowParts::StartBattleScreen() {
  if (screen_ != nullptr) screen_->StartBattle();
}

std::int32_t GameFlowParts::ChosenBattleSpeed() const {
  return screen_ != nullptr ? screen_->ChosenSpeed() : 0;
}

void GameFlowParts::OpenPauseWindow() {
  if (screen_ != nullptr) screen_->OpenPause();
}

void GameFlowParts::ClosePauseWindows() {
  if (screen_ != nullptr) screen_->ClosePause();
}

void GameFlowParts::ClearBattleParts() {
  if (screen_ != nullptr) screen_->ClearBattle();
}
