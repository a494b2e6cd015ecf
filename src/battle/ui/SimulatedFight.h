#pragma once

// The unwatched battle of the war that GameEvent prepared: both sides'
// troops are built as lightweight units for two simulation commanders, put
// on the territory's battle map in grid mode (the armies on an ellipse
// round the field, each on the side of the territory it came from, the
// defenders at their home points), and fought by the BattleSimulation a
// frame at a time while the simulation window shows it on the strategy
// map. The result goes to GameEvent::ResolveBattle with the losses the
// battle really caused.
//
// Without a window to show it in (no strategy map attached) a running
// battle is fought to its result at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "battle/sides/fight/UnwatchedBattle.h"
#include "battle/ui/BattleSimulation.h"
#include "core/Directions.h"
#include "core/Installed.h"

class BattleWnd;
class DemoPerson;
class GameEvent;
class NewGameStage;
class PowerData;
class SpotData;
class Troop;
class Unit;
class UnitData;

class SimulatedFight : public UnwatchedBattle {
 public:
  // Frames a battle fought at once may take before it is given to the
  // defender (a battle that cannot end: 10 × a limit of 500 steps is 10
  // frames; a battle held by its events could run on for ever).
  static constexpr std::int32_t kMaxFramesAtOnce = 100000;

  // The stage the field is loaded into (null: nobody is placed).
  SimulatedFight(GameEvent& flow, NewGameStage* stage);
  ~SimulatedFight() override;
  SimulatedFight(const SimulatedFight&) = delete;
  SimulatedFight& operator=(const SimulatedFight&) = delete;

  // Hands the running simulation (null: none) to whatever routes the
  // units' missiles, summons and break delay to it (the unit links); the
  // window that shows the battle (null: none).
  using Route = std::function<void(BattleSimulation*)>;
  void SetRoute(Route route) { route_ = std::move(route); }
  void SetWindow(BattleWnd* window) { window_ = window; }

  // Builds the battle of GameEvent's war and shows it. With run it starts:
  // a frame at a time through the window, else to its result at once;
  // without run the forces are only shown and everything is let go.
  void Start(bool run) override;
  // One frame of the running battle: the simulation's steps, and on a
  // result the war resolved and everything let go. 0 go on, 1 the attacker
  // won, 2 the defender won.
  std::int32_t RunFrame();
  // The battle built and, with run, its field loaded, its troops placed
  // and the simulation started, without stepping it (Start's first half).
  void BuildBattle(bool run);
  // Frames until the result (at most maxFrames; then the defender holds).
  std::int32_t RunToResult(std::int32_t maxFrames = kMaxFramesAtOnce);
  // The sides let their troops and units go, missiles return to their
  // pools, the lists are emptied; the unit links forget the simulation.
  void Reset();

  bool IsRunning() const { return running_; }
  // The result of the last battle fought to its end (0: none yet).
  std::int32_t LastResult() const { return lastResult_; }
  GameEvent& Flow() const { return flow_; }
  const BattleSimulation& Simulation() const { return simulation_; }
  DemoPerson* Defender() const { return defender_.get(); }
  DemoPerson* Attacker() const { return attacker_.get(); }

  // ---- What the side queries ask while it runs ----
  bool IsSimulating() const override { return simulation_.IsRunning(); }
  const Person* Commander(std::int32_t side) const override;
  std::int32_t DefeatDelay() const override { return simulation_.DefeatDelay(); }

  // ---- What the window shows ----
  SpotData* spot = nullptr;
  PowerData* defenderPower = nullptr;
  PowerData* attackerPower = nullptr;
  // Troop leaders of each side in building order.
  std::vector<UnitData*> defenderLeaders;
  std::vector<UnitData*> attackerLeaders;
  std::vector<Troop*> defenderTroops;
  // The troops by the territory they came from, in the war's order.
  std::vector<std::pair<SpotData*, std::vector<Troop*>>> attackerGroups;
  // The units of the map's named points (they stand for the defence).
  std::vector<Unit*> defenderExtraUnits;

  // ---- Placement on the field ----
  // The direction (0..7) from the point toward the other.
  static std::int32_t DirectionToward(IntPoint from, IntPoint toward);
  // The point of a direction on the ellipse of radii rx, ry round the
  // centre. An ellipse of no width has its points on the vertical through
  // the centre.
  static IntPoint EllipsePoint(IntPoint centre, std::int32_t rx, std::int32_t ry,
                               std::int32_t direction);

 private:
  void BuildTroops();
  void LoadField();
  void PlaceTroops();
  void Finish(std::int32_t result);

  GameEvent& flow_;
  NewGameStage* stage_;
  Hook<void(BattleSimulation*)> route_{"SimulatedFight::route"};
  BattleWnd* window_ = nullptr;
  std::unique_ptr<DemoPerson> defender_;
  std::unique_ptr<DemoPerson> attacker_;
  BattleSimulation simulation_;
  bool running_ = false;
  std::int32_t lastResult_ = 0;
};
