// Making and placing one troop for an unwatched or a watched battle: a
// leader whose record names 1,000, 10,000 or 100,000 members (of which the
// side makes its most units, 20,000), its battle units made and put in
// formation on a map of 80 x 60 cells (grid mode, or the free placing of a
// watched battle), where most of a large troop finds no ground. Reports
// the time of a troop and the time of each unit made: a flat time per unit
// is a troop whose making walks its members a fixed number of times and
// whose members without ground do not search the whole field each.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/units/Deployment.h"
#include "battle/units/Troop.h"
#include "battle/units/UnitWorld.h"
#include "core/Random.h"
#include "core/view/ChildLink.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "support/BenchField.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kColumns = 80;
constexpr std::int32_t kRows = 60;

const char* const kScript = R"(
scenario bench {
  name = bench
}
movetype walk {
  consti = grass*6
}
class soldier {
  name = soldier
  image = soldier
  hp = 100
  speed = 80
  move = 90
  movetype = walk
}
power red {
  name = red
}
)";

using benchfield::Manager;

struct Field {
  Field(std::int64_t members, bool grid) : grid(grid) {
    CreateBlockPool();
    SeedRand(1);
    benchfield::ReadScript(data, kScript);
    model = benchfield::LoadGrassField(manager, stage, kColumns, kRows, grid);
    flow.root = &manager;
    flow.data = &data;
    flow.playMode = 1;
    flow.fieldRect = stage.stageRect;
    TheUnitWorld() = {&manager, &data, &flow, &stage, model};
    power = data.GetOrCreatePower("red");
    leader = data.CreateUnit("soldier", power, false);
    leader->troopLeader = true;
    for (std::int64_t i = 0; i < members; ++i)
      leader->members.push_back(data.CreateUnit("soldier", power, false)->id);
  }

  ~Field() {
    manager.task.ClearTasks();
    ResetChildLinkPool();
    ResetUnitWorld();
    manager.window.model = nullptr;
    delete model;
    DestroyBlockPool();
    data.Reset();
    SetCurrentGameData(nullptr);
  }

  // A side with the troop made and placed; its units made.
  std::size_t MakeAndPlace() {
    side = std::make_unique<DemoPerson>(&manager, 4);
    side->Reset();
    side->SetSide(power, true, nullptr);
    Troop* troop = MakeTroopOf(*side, power, *leader);
    troop->ArrangeFormation(kColumns * 16, kRows * 16, 0);
    return side->units.size();
  }

  // The side and its units go; the field is loaded empty again.
  void Clear() {
    side->ReleaseUnits();
    side.reset();
    manager.window.model = nullptr;
    delete model;
    ResetBlockPool();
    model = benchfield::LoadGrassField(manager, stage, kColumns, kRows, grid);
    TheUnitWorld().model = model;
  }

  bool grid;
  Manager manager;
  GameData data;
  GameEvent flow;
  NewGameStage stage;
  NewGameModel* model = nullptr;
  PowerData* power = nullptr;
  UnitData* leader = nullptr;
  std::unique_ptr<DemoPerson> side;
};

void BM_MakeAndPlaceTroop(benchmark::State& state) {
  Field field(state.range(0), state.range(1) == 0);
  std::int64_t made = 0;
  for (auto _ : state) {
    made += static_cast<std::int64_t>(field.MakeAndPlace());
    state.PauseTiming();
    field.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(made);
  state.counters["units_made"] =
      benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}
// The second argument: 0 grid mode, 1 watched.
BENCHMARK(BM_MakeAndPlaceTroop)
    ->ArgsProduct({{1'000, 10'000, 100'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
