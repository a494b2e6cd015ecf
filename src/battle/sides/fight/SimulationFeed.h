#pragma once

// What the units, missiles and combat hand the running unwatched battle
// through the unit links: the missiles fired and finished, the units
// summoned and the break delay. The simulation, a room above the sides,
// takes them; the base lets them go.

#include <cstdint>

class Missile;
class Unit;

class SimulationFeed {
 public:
  virtual ~SimulationFeed() = default;

  virtual void AddMissile(Missile& /*missile*/) {}
  virtual void RemoveMissile(Missile& /*missile*/) {}
  virtual void AddUnit(Unit& /*unit*/) {}
  // A defeated side does not end the battle for that many steps.
  virtual void Hold(std::int32_t /*steps*/) {}
};
