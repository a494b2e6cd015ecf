// An unwatched battle of 300 units: two simulation commanders with 15
// troops of 10 lightweight units each on a grid-mode map of 80 x 60 cells,
// the real combat, fought step after step until a side has won. Reports
// the wall time to the result and the simulated steps a second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/combat/BattleCombat.h"
#include "battle/combat/CombatPools.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/objects/FloatingTexts.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/ui/BattleSimulation.h"
#include "battle/units/SimpleUnit.h"
#include "battle/units/Troop.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitWorld.h"
#include "core/Random.h"
#include "core/view/ChildLink.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "support/BenchField.h"
#include "world/power/PowerData.h"

namespace {

constexpr std::int32_t kColumns = 80;
constexpr std::int32_t kRows = 60;
// Two sides of 15 troops of 10 units make the 300 units in the benchmark's name; changing either
// count makes that name wrong.
constexpr std::int32_t kTroopsPerSide = 15;
constexpr std::int32_t kTroopSize = 10;

// The class and power names here must match the strings the Battle constructor uses. The two
// classes differ in reach: a soldier's cut has range 32, an archer's arrow 300.
const char* const kScript = R"(
scenario bench {
  name = bench
}
movetype walk {
  consti = grass*6
}
skill cut {
  func = sword
  str = fix*30
  range = 32
}
skill arrow {
  func = missile
  str = fix*20
  range = 300
  speed = 12
}
class soldier {
  name = soldier
  image = soldier
  hp = 100
  attack = 20
  defense = 10
  speed = 80
  move = 90
  skill = cut
  movetype = walk
}
class archer : soldier {
  skill = arrow
}
power red {
  name = red
}
power blue {
  name = blue
}
)";

using benchfield::Manager;

// The unit links of the running game as far as the simulation needs them.
class SimulationLinks : public UnitLinks {
 public:
  // These overrides use the pointer unchecked, so simulation must be set before the links are
  // installed.
  void AddSimulatedMissile(Missile& missile) override { simulation->AddMissile(missile); }
  void RemoveSimulatedMissile(Missile& missile) override { simulation->RemoveMissile(missile); }
  void AddSimulatedUnit(Unit& unit) override { simulation->AddUnit(unit); }
  void HoldSimulation(std::int32_t steps) override { simulation->Hold(steps); }
  BattleSimulation* simulation = nullptr;
};

// One battle ready to run. It installs pointers to its own members in process-wide state and its
// destructor clears them, so only one may exist at a time and it must stay at its address.
struct Battle {
  explicit Battle(std::uint32_t seed) {
    CreateBlockPool();
    // Seeded before the field and units are made, so that a seed stands for one repeatable battle.
    SeedRand(seed);
    benchfield::ReadScript(data, kScript);

    model = benchfield::LoadGrassField(manager, stage, kColumns, kRows, true);

    flow.root = &manager;
    flow.data = &data;
    flow.playMode = 1;
    flow.fieldRect = stage.stageRect;
    // The units reach the field, combat and simulation through these globals, so they are set
    // before the first unit is made.
    TheUnitWorld() = {&manager, &data, &flow, &stage, model};
    SetUnitCombat(&combat);
    links.simulation = &simulation;
    SetUnitLinks(&links);

    PowerData* redPower = data.GetOrCreatePower("red");
    PowerData* bluePower = data.GetOrCreatePower("blue");
    // Both commanders must exist before either SetSide call, since each is given the other as its
    // opponent.
    defender = std::make_unique<DemoPerson>(&manager, 2);
    attacker = std::make_unique<DemoPerson>(&manager, 4);
    defender->Reset();
    attacker->Reset();
    defender->SetSide(bluePower, false, attacker.get());
    attacker->SetSide(redPower, true, defender.get());
    const std::int32_t middle = kColumns * 16;
    for (std::int32_t t = 0; t < kTroopsPerSide; ++t) {
      const std::int32_t y = 200 + t * 100;
      // Troops 2, 5, 8, 11 and 14 are archers, so each side has 100 soldiers and 50 archers.
      const char* kind = t % 3 == 2 ? "archer" : "soldier";
      // The middle is 80 * 16 = 1280, so the sides stand at x 680 and 1880. That gap of 1200 is
      // beyond the arrow's 300, so they must close in before fighting.
      Deploy(*attacker, redPower, kind, middle - 600, y, 3 * 1.5707963705062866);
      Deploy(*defender, bluePower, kind, middle + 600, y, 1.5707963705062866);
    }
    simulation.Start(*defender, *attacker, 500);
  }

  // Runs before the members are destroyed, so the simulation, tasks and pools are emptied while
  // the world they refer to still stands.
  ~Battle() {
    simulation.Reset();
    manager.task.ClearTasks();
    ClearCombatPools();
    ClearFloatingTextPools();
    ResetChildLinkPool();
    SetUnitCombat(nullptr);
    SetUnitLinks(nullptr);
    ResetUnitWorld();
    // The window's pointer is cleared before the model is deleted, and the block pool goes only
    // after the model.
    manager.window.model = nullptr;
    delete model;
    DestroyBlockPool();
    data.Reset();
    SetCurrentGameData(nullptr);
  }

  void Deploy(DemoPerson& side, PowerData* power, const char* kind, std::int32_t x, std::int32_t y,
              double facing) {
    auto* troop = new Troop(&side);
    for (std::int32_t i = 0; i < kTroopSize; ++i) {
      UnitData* record = data.CreateUnit(kind, power, false);
      troop->AddUnit(new SimpleUnit(troop, &manager.window, record, power, &side));
    }
    // Arranged once all ten units have joined, so the formation covers the whole troop.
    troop->ArrangeFormation(x, y, facing);
  }

  Manager manager;
  GameData data;
  GameEvent flow;
  NewGameStage stage;
  NewGameModel* model = nullptr;
  BattleCombat combat;
  SimulationLinks links;
  BattleSimulation simulation;
  std::unique_ptr<DemoPerson> defender;
  std::unique_ptr<DemoPerson> attacker;
};

void BM_UnwatchedBattleOf300Units(benchmark::State& state) {
  std::int64_t steps = 0;
  double seconds = 0;
  std::int32_t results = 0;
  std::uint32_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto battle = std::make_unique<Battle>(seed++);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t result = battle->simulation.RunToResult(1000);
    // Only the run itself is summed here, so steps_per_second leaves out building and teardown.
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    steps += battle->simulation.StepsRun();
    results += result != BattleSimulation::kGoOn;
    benchmark::DoNotOptimize(result);
    state.PauseTiming();
    // Destroyed explicitly while timing is paused; left to the end of the loop body, the teardown
    // would be timed.
    battle.reset();
    state.ResumeTiming();
  }
  state.counters["steps_per_battle"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["steps_per_second"] = static_cast<double>(steps) / seconds;
  state.counters["battles_won"] = results;
}
// The fixed count makes each run fight the same five battles, seeds 1 to 5, instead of as many as
// the library would choose.
BENCHMARK(BM_UnwatchedBattleOf300Units)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
