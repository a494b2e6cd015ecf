#pragma once

// What the game manager needs of the game-flow object: the numbers that
// drive the scene loop, the set-up of a scene, and the pieces of the pause
// and lock hooks that belong to the game flow, the player's controller and
// the battle windows. The game-flow object implements it.

#include <cstdint>
#include <string>

namespace PlayMode {
inline constexpr std::int32_t Title = 0;
inline constexpr std::int32_t World = 1;
inline constexpr std::int32_t Battle = 2;
inline constexpr std::int32_t Select = 4;
inline constexpr std::int32_t Begin = 5;
inline constexpr std::int32_t Loading = 6;
}  // namespace PlayMode

class SceneFlow {
 public:
  virtual ~SceneFlow() = default;

  // 0 title, 1 world map, 2 battle, 4 scenario selection, 5 scenario opening
  // and power choice, 6 loading screen.
  virtual std::int32_t GetPlayMode() const = 0;
  // The scene to set up next (the same numbers).
  virtual std::int32_t GetSceneCode() const = 0;
  virtual bool IsBattleRunning() const = 0;
  // Sets up the scene of a code (resetting the task list first, then filling
  // it); 3 and unknown codes set up nothing.
  virtual void EnterScene(std::int32_t code) = 0;
  // Clears the game flow's scene state at the end of a scene.
  virtual void ResetSceneState() = 0;

  // The human player's pause-request flag.
  virtual bool IsPauseRequestedByPlayer() const = 0;
  // True when the player leads neither a power nor a hero (only watches).
  virtual bool IsPlayerWatching() const = 0;
  // The frame rate chosen in the battle pause window, or 0 when none was.
  virtual std::int32_t GetChosenBattleSpeed() const = 0;

  // The battle pause window.
  virtual void OpenPauseWindow() = 0;
  // Closes the pause and battle status windows and retracts the picture
  // cut-in.
  virtual void ClosePauseWindows() = 0;
  // Closes the strategy-screen windows and hides the spots' ring marks.
  virtual void CloseStrategyWindows() = 0;
  // Queues a notice dialog (one confirm button, empty reply key) with an
  // action code through the player's controller.
  virtual void QueueNotice(const std::string& text, std::int32_t actionCode) = 0;
};
