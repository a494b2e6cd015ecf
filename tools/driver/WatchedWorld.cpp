#include "WatchedWorld.h"

#include "WorldFiles.h"
#include "app/GameManager.h"
#include "core/Unset.h"
#include "core/loop/SceneFlow.h"
#include "flow/WarDeclaration.h"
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
