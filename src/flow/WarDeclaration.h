#pragma once

// Where a war on the strategy map goes, whoever starts it (the player's
// declaration, a computer power's invasion, a unit breaking away): the
// target territory and the troops that sortie, grouped by the territory they
// leave from. The groups come in the order their territories were first
// registered and the troops of each in the order they were registered, so
// that a seeded game repeats. The war flow installs its own; until it does,
// the installed one (or none) decides what a declaration does.

#include <vector>

#include "event/WarArmies.h"

class SpotData;

class WarDeclaration {
 public:
  virtual ~WarDeclaration() = default;
  // The war on the target by the armies (troop leaders).
  virtual void SetupBattle(SpotData& /*target*/, const std::vector<SortieArmy>& /*armies*/) {}
};

// The installed declaration; without one, one that does nothing.
WarDeclaration& TheWarDeclaration();
// Null for none.
void SetWarDeclaration(WarDeclaration* declaration);
