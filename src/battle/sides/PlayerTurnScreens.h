#pragma once

// The turn controller's screens with the human side in them: the player's
// turn starts through the Player (its command menu, the turn counter and
// the automatic save), and the turn counter is the window table's.

#include "flow/turn/FlowTurnScreens.h"

class GameData;
class Player;

class PlayerTurnScreens : public FlowTurnScreens {
 public:
  PlayerTurnScreens(Player& player, GameEvent& flow, GameData& data)
      : FlowTurnScreens(flow), player_(player), data_(data) {}

  void BeginPlayerTurn() override;
  void ShowTurnCounter() override;

 private:
  Player& player_;
  GameData& data_;
};
