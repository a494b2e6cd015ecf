#pragma once

// What a declared war does until the war flow exists: the strategy windows
// close, the sortied troops march from their territories to the target on
// the map, and the player is told that the target was attacked. No battle
// is fought and no record changes. The war flow replaces it by installing
// its own WarDeclaration.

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
