#pragma once

// Where a war that the player declares on the strategy map goes: the target
// territory and the troops that sortie, grouped by the territory they leave
// from. The groups come in the order their territories were first
// registered and the troops of each in the order they were registered, so
// that a seeded game repeats. The war flow installs its own; until it does,
// the installed one (or none) decides what a declaration does.

#include <vector>

#include "event/WarArmies.h"

class SpotData;

class WarDeclaration {
 public:
  virtual ~WarDeclaration() = default;
  // The player's war on the target with the armies (troop leaders).
  virtual void SetupBattle(SpotData& /*target*/, const std::vector<SortieArmy>& /*armies*/) {}
};

// The installed declaration; without one, one that does nothing.
WarDeclaration& TheWarDeclaration();
// Null for none.
void SetWarDeclaration(WarDeclaration* declaration);
