#pragma once

// The game flow's side of what a new game, the start of play and the save
// files ask of it: the event stack is reset through the game-flow object.
// The turn controller's and the strategy map's parts keep the world's
// stand-ins until those subsystems take them over.

#include "world/game/GameFlowLinks.h"

class GameEvent;

class WorldFlowLinks : public GameFlowLinks {
 public:
  explicit WorldFlowLinks(GameEvent& flow) : flow_(flow) {}
  void ResetEventStack() override;

 private:
  GameEvent& flow_;
};
