#pragma once

// The pieces of the game flow that other subsystems build: the title menu
// entries and scenario discs (campaign screens), the speech boards and
// voice cut-ins, the battle sides, the battle's leftovers (battle
// subsystems), the scene set-ups and the loading step (scenes), and the
// pieces of the pause that the human side and the battle windows hold. The
// game-flow object calls them at its set-up, its resets, the start of each
// scene, in the loading mode and for the game manager's pause hooks; until
// they exist the base does nothing, builds no disc and sets up no scene.

#include <array>
#include <cstdint>
#include <string>

class FlowParts {
 public:
  virtual ~FlowParts() = default;

  // The six title-menu entries ("easy", "normal", "hard", "luna",
  // "continue", "tool") with their help texts.
  virtual void SetUpTitleMenu(const std::array<std::string, 6>& /*names*/,
                              const std::array<std::string, 6>& /*helps*/) {}
  // Builds the disc-style scenario selection; the number of discs built.
  virtual std::int32_t BuildScenarioDiscs(bool /*secondList*/) { return 0; }
  // The graphics of the 24 speech boards and of the voice cut-ins.
  virtual void InitBattleGraphics() {}
  // The human side (1) and the two computer sides (2 and 4).
  virtual void CreateSides() {}
  // Every side lets go of its battle units.
  virtual void ReleaseUnits() {}
  // The fog, the sprite, volley and field-block pools, the speech boards'
  // face cache and the voice cut-ins of the last battle.
  virtual void ClearBattleParts() {}
  // One step of the loading scene.
  virtual void LoadingStep() {}
  // A save file has replaced the world: what the screens kept of the world
  // before (the hero's music playing, the strategy map's picture, the light
  // layer) is let go.
  virtual void AfterLoad() {}

  // ---- Scenes ----
  // Sets up the scene of a code that has one (0 title, 1 strategy map,
  // 2 battle, 4 selection, 5 begin, 6 loading).
  virtual void EnterScene(std::int32_t /*code*/) {}

  // ---- The pause, from the human side and the battle windows ----
  // The human side's pause-request flag.
  virtual bool IsPauseRequested() const { return false; }
  // The frame rate chosen in the battle pause window; 0 for none.
  virtual std::int32_t ChosenBattleSpeed() const { return 0; }
  virtual void OpenPauseWindow() {}
  // The pause and battle status windows close and the picture cut-in
  // retracts.
  virtual void ClosePauseWindows() {}
  virtual void CloseStrategyWindows() {}
  // A watched battle has started (its sides and clock too): the battle
  // screen's windows open.
  virtual void StartBattleScreen() {}
};
