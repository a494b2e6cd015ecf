#pragma once

// What the event runtime asks of the strategy turn controller, the two
// endings it starts, a power joining the turn order, and the release of its
// halt flag. The turn number itself comes through the game data's
// TurnSource. The turn controller implements it; until it does, the base
// answers "nothing there": every flag is clear, no power's turn runs (the
// phase counts as the powers' turns), no power dominates, and the endings
// and the turn order do nothing.

#include <cstdint>

class PowerData;

class TurnQueries {
 public:
  virtual ~TurnQueries() = default;

  virtual bool IsGameClear() const { return false; }
  virtual bool IsPeace() const { return false; }
  // The one-frame flags for the "world" event.
  virtual bool IsNewTurn() const { return false; }
  virtual bool IsPlayerTurn() const { return false; }
  virtual bool IsPlayerEnd() const { return false; }
  virtual bool IsComTurn() const { return false; }
  // The power whose phase runs; null outside a power's phase.
  virtual PowerData* CurrentPower() const { return nullptr; }
  // 0 the start of a turn, 1 the actor phase, 2 and above the powers'
  // turns.
  virtual std::int32_t Phase() const { return 2; }
  // The power that dominates the map, or null.
  virtual PowerData* DominantPower() const { return nullptr; }

  // A power added during play takes its turns after the others; one that
  // takes its turns already is not added again.
  virtual void AppendPower(PowerData* /*power*/) {}

  // Halts the turns, sets the game-clear flag, closes the strategy windows
  // and clears the spot marks.
  virtual void SetGameClear() {}
  // Shows the scenario's ending.
  virtual void ShowEnding() {}
  // Clears the halt flag that stops the turns (the player was released).
  virtual void ClearHalt() {}
};
