#pragma once

// The pieces of the game flow that other subsystems build: the title menu
// entries and scenario discs (campaign screens), the speech boards and
// voice cut-ins, the battle sides, the battle's leftovers (battle
// subsystems) and the loading step (scenes). The game-flow object calls
// them at its set-up, its resets and in the loading mode; until they exist
// the base does nothing and builds no disc.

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
};
