#pragma once

// The fixture's unit links forwarding the unwatched battle's missiles,
// summoned units and break delay to the simulation that runs (none: they
// go nowhere), as the game's unit links do.

#include "BattleFixture.h"
#include "battle/ui/BattleSimulation.h"

namespace battletest {

class SimulationLinks : public RecordingLinks {
 public:
  explicit SimulationLinks(BattleSimulation* running = nullptr) : simulation(running) {}
  void AddSimulatedMissile(Missile& missile) override {
    if (simulation != nullptr) simulation->AddMissile(missile);
  }
  void RemoveSimulatedMissile(Missile& missile) override {
    if (simulation != nullptr) simulation->RemoveMissile(missile);
  }
  void AddSimulatedUnit(Unit& unit) override {
    if (simulation != nullptr) simulation->AddUnit(unit);
  }
  void HoldSimulation(std::int32_t steps) override {
    if (simulation != nullptr) simulation->Hold(steps);
  }

  BattleSimulation* simulation = nullptr;
};

}  // namespace battletest
