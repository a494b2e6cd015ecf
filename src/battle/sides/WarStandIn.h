#pragma once

// What a declared war does until the war flow exists: the sortied troops
// march from their territories to the target on the map and are stamped as
// having acted (as raising the armies does, so that a computer power's
// invasion moves on), and the player is told when its power attacks or is
// attacked (the player's own war also closes the strategy windows). No
// battle is fought and no territory changes hands. The war flow replaces it
// by installing its own WarDeclaration.

#include "flow/WarDeclaration.h"

class GameData;
class Player;

class WarStandIn : public WarDeclaration {
 public:
  WarStandIn(Player& player, GameData& data) : player_(player), data_(data) {}

  void SetupBattle(SpotData& target, const std::vector<SortieArmy>& armies) override;

 private:
  Player& player_;
  GameData& data_;
};
