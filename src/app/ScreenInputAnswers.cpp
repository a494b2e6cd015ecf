// The player's screen input handed to the selection and strategy input.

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

// ---- ScreenInput ----

void GameFlowParts::HandleTitleMenu() {
  // The selection input may be absent; the call is then dropped, as in the two handlers after it.
  if (selection_ != nullptr) selection_->HandleTitleMenu();
}

void GameFlowParts::HandleScenarioSelect() {
  if (selection_ != nullptr) selection_->HandleScenarioSelect();
}

void GameFlowParts::HandlePowerSelect() {
  if (selection_ != nullptr) selection_->HandlePowerSelect();
}

void GameFlowParts::HandleStrategyInput() {
  // The map screen has its own input object, checked separately from the selection's.
  if (strategy_ != nullptr) strategy_->HandleStrategyInput();
}

void GameFlowParts::HandleBattleInput() {
  // Battle input goes to the player's side and is ignored while there is none.
  if (player_ != nullptr) player_->HandleBattleInput();
}

void GameFlowParts::HandleBattleKeys() {
  if (player_ != nullptr) player_->HandleBattleKeys();
}

void GameFlowParts::ForgetSpots() {
  // Both inputs are told, whichever screen is showing, so neither keeps a territory the other has
  // forgotten.
  if (selection_ != nullptr) selection_->ForgetSpots();
  if (strategy_ != nullptr) strategy_->ForgetSpots();
}

void GameFlowParts::LetPanelPictureTakeInput() {
  // The portrait is used only if it really is a PictureWnd; the cast gives null for another kind
  // of window and for no window.
  auto* picture = dynamic_cast<PictureWnd*>(TheWindowTable().powerPanel.portrait);
  // A closed picture keeps its setting; only an open one is switched to being dismissed by
  // hovering.
  if (picture != nullptr && picture->IsOpen()) picture->dismissOnHover = true;
}

void GameFlowParts::ReleaseSpots() {
  // The two calls differ: the selection input releases its spots, the strategy input only the
  // hovered one.
  if (selection_ != nullptr) selection_->ReleaseSpots();
  if (strategy_ != nullptr) strategy_->ReleaseHoveredSpot();
}
