#include "WatchedWorld.h"

#include <vector>

#include "WorldFiles.h"
#include "app/GameManager.h"
#include "campaign/map/MapCommands.h"
#include "campaign/map/MapRoadQueries.h"
#include "core/loop/SceneFlow.h"
#include "script/tree/ExpresElement.h"
#include "script/tree/ScriptElement.h"
#include "ui/frame/WindowList.h"

namespace {

// The literal arguments of a statement.
std::vector<std::string> Words(const ScriptFunc& call) {
  std::vector<std::string> words;
  for (const auto& arg : call.args) {
    if (const auto* text = dynamic_cast<const ExpresString*>(arg.get()))
      words.push_back(text->text);
  }
  return words;
}

// The territories and roads the scenario's own statements make.
void BuildMapObjects(GameManager& manager) {
  GameData& data = manager.gameData;
  MapObjectMap& table = manager.gameEvent.mapObjects;
  const ScriptBlock body =
      data.GetPropertyList("block", "scenario", data.ScenarioName(), ListMode::FirstHolder);
  for (const auto& item : body.items) {
    const auto* call = dynamic_cast<const ScriptFunc*>(item.get());
    if (call == nullptr) continue;
    const std::vector<std::string> words = Words(*call);
    if (call->name == "showspot") {
      ShowSpots(table, data, &manager.window, words);
    } else if ((call->name == "linkspot" || call->name == "linkescape") && words.size() >= 2) {
      LinkSpots(table, data, &manager.window, words[0], words[1], call->name == "linkescape");
    }
  }
}

}  // namespace

std::string StartDriverWatch() {
  GameManager& manager = TheGameManager();
  // The dialog queue and the talk windows serve the world screen.
  static WindowList openWindows;
  manager.gameEvent.windowScreen.AttachWindows(&manager.window, &openWindows);
  const std::string error = StartDriverNewGame("");
  if (!error.empty()) return error;
  BuildMapObjects(manager);
  static MapRoadQueries roads(manager.gameEvent.mapObjects, manager.gameData);
  manager.gameEvent.SetMapQueries(&roads);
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
