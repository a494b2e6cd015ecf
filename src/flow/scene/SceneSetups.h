#pragma once

// The set-ups of the game's scenes, one for each scene code (0 title,
// 4 scenario selection, 6 loading, 5 the opening with the choice of power,
// 1 strategy map, 2 battle), and the per-frame step of the loading scene.
// Each set-up empties the task list, puts the game flow and the human side
// back on it, lays out the scene's backdrop and fades in from black: 16
// frames for the title, 10 for every other scene.

#include <cstdint>
#include <string>

#include "core/Installed.h"
#include "core/IntRect.h"

class GameEvent;
class GameMngBase;
class SceneParts;

inline constexpr std::int32_t kTitleFadeFrames = 16;
inline constexpr std::int32_t kSceneFadeFrames = 10;

class SceneSetups {
 public:
  // Null parts: none of the surrounding pieces exist yet.
  SceneSetups(GameEvent& flow, SceneParts* parts);

  // The set-up of the code; other codes set up nothing.
  void Enter(std::int32_t code);

  void EnterTitleScene();
  void EnterSelectScene();
  void EnterLoadScene();
  void EnterBeginScene();
  void EnterWorldScene();
  void EnterBattleScene();

  // Every frame of the loading scene: once no named lock is held, the new
  // game or the load, the strategy-map backdrop, and the fade to the
  // opening (a new game), the strategy map (a load, or nothing named) or,
  // after a failure shown to the player, the title.
  void RunLoadingStep();

 private:
  GameMngBase& Root() const;
  void ClearFlags(bool keepMapObjectsMissing);
  void RegisterTasks();
  void RegisterSide();
  void ResetScreen();
  void DeleteViewEdge();
  void UseStoredEdge();
  void StartFadeIn(std::int32_t frames);
  void StartFadeOut(std::int32_t scene, std::int32_t frames);
  // Loads the strategy-map picture and hands it to the view as the stored
  // backdrop; sets the world map size.
  void PrepareMapBackdrop();
  void RunScenarioBlock();
  // The battle's scene area and field.
  void SetBattleArea(const IntRect& area);

  GameEvent& flow_;
  Installed<SceneParts> parts_;
};

// Runs the statements written in the current scenario's definition at once:
// they build the strategy map's territories and roads.
void RunScenarioBlock(GameEvent& flow);
// Loads the strategy-map picture and hands it to the view as the stored
// backdrop; sets the world map size.
void PrepareMapBackdrop(GameEvent& flow);
