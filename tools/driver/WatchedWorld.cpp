#include "WatchedWorld.h"

#include "WorldFiles.h"
#include "app/GameManager.h"
#include "core/Unset.h"
#include "core/loop/SceneFlow.h"

std::string StartDriverWatch(const std::string& load) {
  GameManager& manager = TheGameManager();
  const std::string error = load.empty() ? StartDriverNewGame("") : LoadDriverWorld(load);
  if (!error.empty()) return error;
  GameEvent& flow = manager.gameEvent;
  // A new game has no map objects yet: the world scene makes them from the
  // scenario's statements. A load brought its own (or says they are
  // missing).
  if (load.empty()) flow.mapObjectsMissing = true;
  flow.SetLoadTarget({}, Unset);
  flow.sceneCode = PlayMode::Loading;
  return "";
}

std::int32_t DriverTurn() {
  return TheGameManager().gameCtrl.turn;
}
