#pragma once

// The current strategy turn (counted from 0 at the start of a new game),
// kept by the turn controller of the game flow. The game data reads it
// through this interface; the game flow sets it at start-up
// (GameData::SetTurnSource). Without one the turn is 0.

#include <cstdint>

class TurnSource {
 public:
  virtual ~TurnSource() = default;
  virtual std::int32_t CurrentTurn() const = 0;
};
