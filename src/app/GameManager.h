#pragma once

// The root object of the running game: the frame machinery of its base, and
// the game's own objects as they arrive (game data, game flow, turn
// controller, battle stage). One instance, reached through TheGameManager().

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/loop/GameMngBase.h"
#include "flow/GameEvent.h"
#include "flow/turn/GameCtrl.h"
#include "script/GameData.h"

class FlowParts;
class NewGameStage;
class SceneFlow;

class GameManager : public GameMngBase {
 public:
  GameManager();
  ~GameManager() override;

  // Sets up the scene of the game flow's scene code and runs its frames,
  // again and again until the run state is 2. Without a game flow no scene
  // is set up and frames run with whatever the task list holds.
  std::int32_t Run() override;
  void ClearScene() override;
  // Polls the input reader; Escape while the window is active closes the
  // window through its normal close path.
  void PollInput() override;
  bool IsPauseRequested() override;
  void EnterPause() override;
  void LeavePause() override;
  void OnLocked() override;
  void OnUnlocked() override;
  // "@" plays nothing; an object outside the visible area is not heard; the
  // same effect is not started again within 200 ms.
  void PlaySe(const std::string& name, const IntRect* charaRect) override;

  // Creates the window part's model (the battle world model), view and
  // input reader (with the battle keys) and sets its screen rectangle to the
  // screen size. Once, during loading. Throws std::runtime_error with the
  // graphics device's failure message when the view's vertices find no
  // memory.
  void CreateGameWindowParts();
  // Makes the battle stage and reads the scenario's chip definitions into
  // it. Once, during loading, after the window parts.
  void CreateBattleStage();

  // What the scene loop and the pause hooks ask of the game flow: the
  // game-flow object below (tests put their own in).
  SceneFlow* flow = &gameEvent;

  // The ground of every battle; null until loading has made it.
  std::unique_ptr<NewGameStage> stage;

  // The game data: every definition of the chosen scenario's script files
  // (read by the first loading step), the context settings, the script
  // variables and the world's records.
  GameData gameData;

  // The game-flow object: play mode, scene code, the event runtime and the
  // world's objects. Set up by the system loading step.
  GameEvent gameEvent;

  // The strategy turn controller: turn, phases, endings. Set up by the
  // system loading step; the world scene puts it on the task list.
  GameCtrl gameCtrl;

  // The pieces of the game flow put together by the application (title
  // menu, discs, human side, scene set-ups); made by the system loading
  // step, before the game flow's first set-up.
  std::unique_ptr<FlowParts> flowParts;

  // Ends what plays on the window parts (the tasks, the game flow's pieces
  // with the units of a running battle, the battle stage, the unit world,
  // the block and combat pools), then deletes the window parts: nothing is
  // left that refers to the model or the view. The game data and the turn
  // controller stay, so that what the game came to can still be read.
  void ReleaseScene();
  // Back to the state before start-up (window parts deleted, task list and
  // sound guard emptied), so that the engine can be started again.
  void Reset();

 private:
  bool IsBattleRunning() const;
  std::map<std::string, std::uint32_t> lastPlayed_;
};

GameManager& TheGameManager();

// Picks one name of the list with the engine's generator and plays it through
// the target; nothing for an empty list.
void PlayRandomSound(const std::vector<std::string>& names, GameMngBase& target,
                     const IntRect* charaRect);
