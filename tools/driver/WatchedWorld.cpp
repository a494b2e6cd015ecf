#include "WatchedWorld.h"

#include "WorldFiles.h"
#include "app/GameManager.h"
#include "core/loop/SceneFlow.h"
#include "flow/WarDeclaration.h"
#include "flow/scene/SceneSetups.h"
#include "ui/frame/WindowList.h"
#include "world/power/PowerData.h"

namespace {

// Counts the wars on their way to the declaration that was installed.
class CountedWars : public WarDeclaration {
 public:
  void SetupBattle(SpotData& target, const std::vector<SortieArmy>& armies) override {
    ++count;
    if (next != nullptr) next->SetupBattle(target, armies);
  }
  WarDeclaration* next = nullptr;
  std::int32_t count = 0;
};

CountedWars& Wars() {
  static CountedWars wars;
  return wars;
}

}  // namespace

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
  CountedWars& wars = Wars();
  if (&TheWarDeclaration() != &wars) {
    wars.next = &TheWarDeclaration();
    SetWarDeclaration(&wars);
  }
  return "";
}

std::int32_t DriverTurn() {
  return TheGameManager().gameCtrl.turn;
}

std::string DescribeDriverWatch() {
  std::string alive;
  for (const auto& [id, power] : TheGameManager().gameData.powers) {
    if (id.empty() || !power->alive || power->territories.empty()) continue;
    alive += (alive.empty() ? "" : " ") + id;
  }
  return "wars " + std::to_string(Wars().count) + ", powers " + (alive.empty() ? "-" : alive);
}
