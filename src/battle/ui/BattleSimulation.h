#pragma once

// The unwatched battle: two simulation commanders and their lightweight
// units fought as fast steps, up to 500 a frame, checked for a result every
// 50 steps. Sides in, result out: the caller builds both sides' troops and
// units (reset, SetSide, units placed on a grid-mode field), calls Start
// with the time limit, then RunFrame once a frame (or RunToResult) until a
// result; Reset releases everything.
//
// While it runs, the simulation's missiles and summoned units and the break
// delay come in through the unit links (BattleUnitLinks forwards them to the
// simulation set with SetSimulation).

#include <cstdint>
#include <functional>
#include <vector>

#include "battle/sides/fight/SimulationFeed.h"

class DemoPerson;
class Missile;
class Unit;

class BattleSimulation : public SimulationFeed {
 public:
  static constexpr std::int32_t kGoOn = 0;
  static constexpr std::int32_t kAttackerWon = 1;
  static constexpr std::int32_t kDefenderWon = 2;
  static constexpr std::int32_t kStepsPerFrame = 500;
  static constexpr std::int32_t kCheckEvery = 50;

  // Called before every step; true stops the frame's steps (the battle's
  // events run, the clock ticks). None: nothing stops the steps.
  using UpdateBattle = std::function<bool()>;

  // The sides' units in stepping order (shuffled), 10 × limit steps, no
  // break delay, both commanders prepared.
  void Start(DemoPerson& defender, DemoPerson& attacker, std::int32_t limit);
  // One frame: 0 go on, 1 the attacker won, 2 the defender won.
  std::int32_t RunFrame(const UpdateBattle& update = {});
  // Frames until a result, at most maxFrames of them (0 when none came).
  std::int32_t RunToResult(std::int32_t maxFrames, const UpdateBattle& update = {});
  // The sides release their troops and units, every missile goes back to
  // its pool, all lists are emptied.
  void Reset();

  // ---- From the units, missiles and combat, queued during a step ----
  void AddMissile(Missile& missile) override;
  void RemoveMissile(Missile& missile) override;
  void AddUnit(Unit& unit) override;
  // A defeated side does not end the battle for that many steps.
  void Hold(std::int32_t steps) override;

  bool IsRunning() const { return defender_ != nullptr; }
  std::int32_t StepsLeft() const { return stepsLeft_; }
  std::int32_t DefeatDelay() const { return defeatDelay_; }
  std::int64_t StepsRun() const { return stepsRun_; }
  const std::vector<Unit*>& Units() const { return units_; }
  const std::vector<Missile*>& Missiles() const { return missiles_; }

 private:
  // The check every 50 steps: the attacker's defeat first, so that a tie
  // goes to the defender; on a time-out the attacker wins only when the
  // defender retreats and it does not.
  std::int32_t Check() const;
  void Step();

  DemoPerson* defender_ = nullptr;
  DemoPerson* attacker_ = nullptr;
  std::vector<Unit*> units_;
  // In the order they were fired.
  std::vector<Missile*> missiles_;
  std::vector<Unit*> unitsToAdd_;
  std::vector<Missile*> missilesToAdd_;
  std::vector<Missile*> missilesToRemove_;
  std::int32_t stepsLeft_ = 0;
  std::int32_t defeatDelay_ = 0;
  std::int64_t stepsRun_ = 0;
};
