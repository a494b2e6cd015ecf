#pragma once

// The unwatched battle is fought by the battle screen's simulation, a room
// above the sides; this is what the fight of a war and the side queries ask
// of it. Every answer of the base is "nothing there"; the program installs
// the simulation.

#include <cstdint>

class Person;

class UnwatchedBattle {
 public:
  virtual ~UnwatchedBattle() = default;

  // Builds the battle of the war the game flow prepared and shows it; with
  // run it is fought, else the forces are only shown.
  virtual void Start(bool /*run*/) {}
  // The simulation is stepping a battle.
  virtual bool IsSimulating() const { return false; }
  // While it does: the commander of side 2 (the defender) or 4 (the
  // attacker); null for any other side or when there is none.
  virtual const Person* Commander(std::int32_t /*side*/) const { return nullptr; }
  // The steps a defeated side still holds before the battle ends.
  virtual std::int32_t DefeatDelay() const { return 0; }
};
