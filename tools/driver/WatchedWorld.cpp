#include "WatchedWorld.h"

#include "WorldFiles.h"
#include "app/GameManager.h"
#include "core/loop/SceneFlow.h"
#include "flow/scene/SceneSetups.h"
#include "ui/frame/WindowList.h"

std::string StartDriverWatch() {
  GameManager& manager = TheGameManager();
  // The dialog queue and the talk windows serve the world screen.
  static WindowList openWindows;
  manager.gameEvent.windowScreen.AttachWindows(&manager.window, &openWindows);
  const std::string error = StartDriverNewGame("");
  if (!error.empty()) return error;
  // The scenario's own statements make the territories and roads, as the
  // opening map runs them; the map services the loading installed serve
  // the runtime's commands and road searches.
  RunScenarioBlock(manager.gameEvent);
  manager.gameEvent.playMode = PlayMode::World;
  // This hand-built world stays the scene: code 3 has no set-up, so the
  // main loop does not put the title over it.
  manager.gameEvent.sceneCode = 3;
  manager.task.AddTask(&manager.gameEvent);
  manager.task.AddTask(&manager.gameCtrl);
  return "";
}

std::int32_t DriverTurn() {
  return TheGameManager().gameCtrl.turn;
}
