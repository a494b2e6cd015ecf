#pragma once

// The missile of the unwatched, simulated battle: the same data and hit
// rules as a Missile, without drawing effects and with coarser motion. It
// is not in the world: the simulation keeps it and moves it directly.

#include "battle/combat/Missile.h"

class SimpleMissile : public Missile {
 public:
  static constexpr std::size_t kPoolReserve = 1000;
  static constexpr std::size_t kPoolCap = memshare::kSimpleMissiles / memshare::kBytesPerMissile;

  SimpleMissile() { simulated = true; }

  void Act() override;
  void Cancel(Missile& other) override;
  void SpawnFollowUps(Unit* hitUnit) override;
  void End() override;

 private:
  bool SimpleMovingStep(Frame& frame);
  void SimpleMove();
};
