// What the scenario discs and lists ask of the game: the prologue, sounds
// and the chosen scenario.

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

// ---- DiscusHooks ----

void GameFlowParts::ShowPrologue(const std::string& body, const std::string& caption) {
  // ResetHumanSide attaches the band only when the "discus" setting is "on". Until then, or before
  // SetUpWindows has run, the text is dropped. The body goes as a pointer because the prologue
  // windows take null for no text.
  if (windowsSetUp_ && prologueBand_.attached) prologueBand_.ShowText(&body, caption);
}

void GameFlowParts::ClosePrologue() {
  if (prologueBand_.IsOpen()) prologueBand_.Close(true);
}

void GameFlowParts::PlaySe(const std::string& name) {
  manager_.PlaySe(name, nullptr);
}

// Nothing is loaded here: the name is left with the game event as the load target, and the
// fade-out sheet is started after that. The target has to be stored first, so that it is there
// whenever the fade ends.
void GameFlowParts::ChooseScenario(const std::string& scenario) {
  manager_.gameEvent.SetLoadTarget(scenario, Unset);
  (new FadeOutSheet(6, manager_))->Start(10);
}

// The same path as a plain choice, with the confirming sound added.
void GameFlowParts::StartScenario(const std::string& scenario) {
  ChooseScenario(scenario);
  PlaySe("decide1");
}
