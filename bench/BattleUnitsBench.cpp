// A large battle: 1,000 units (two sides of 50 troops of 10) deployed on the
// largest map a file can describe (255 x 255 cells), both sides charging,
// every unit acting for 100 frames of the task list: target searches,
// chases, steering, motion plans and contact. Reports the CPU time of a
// frame and the memory a unit takes (its object and the tables it grew).
//
// The watched battle's frame: the same armies as computer sides 4 and 2,
// each led by its commander from the task pass, with the real combat, and
// the war's referee stepping the battle first, as the game's frame does.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/combat/BattleCombat.h"
#include "battle/combat/CombatPools.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/sides/commander/FlowCommanderLinks.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitWorld.h"
#include "battle/units/Weapon.h"
#include "core/Random.h"
#include "core/image/AtlasChips.h"
#include "core/image/ImageAtlas.h"
#include "core/view/ChildLink.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "support/BenchField.h"
#include "world/power/PowerData.h"

namespace {

constexpr std::int32_t kSide = 255;
constexpr std::int32_t kTroopsPerSide = 50;
constexpr std::int32_t kTroopSize = 10;
constexpr std::int32_t kFrames = 100;
// The watched frames: long enough for the commanders' opening hold and for
// the armies to meet and kill.
constexpr std::int32_t kWatchedFrames = 600;

const char* const kScript = R"(
scenario bench {
  name = bench
}
movetype walk {
  consti = grass*6
}
skill cut {
  func = sword
  str = fix*12
  range = 32
}
class soldier {
  name = soldier
  image = soldier
  tkool = on
  weapon = w_sword, w_sword
  hp = 100
  speed = 80
  move = 90
  skill = cut
  movetype = walk
}
power red {
  name = red
}
power blue {
  name = blue
}
)";

using benchfield::Manager;

class Side : public Enemy {
 public:
  using Enemy::Enemy;
};

struct Battle {
  // The two armies stand gap pixels apart; commanded: the commanders lead
  // both (sides 4 and 2) and the units fight with the real combat.
  explicit Battle(std::int32_t gap, bool commanded = false) {
    CreateBlockPool();
    SeedRand(99);
    benchfield::ReadScript(data, kScript);
    // The walking sheet and the sword, so that every unit carries a weapon.
    const ChipUV uv{0.1f, 0.1f, 0.2f, 0.2f, 0.1f, 0.1f};
    for (const char* letter : {"N", "W", "S"}) {
      for (const char* step : {"0", "1", "2"})
        SetChipUV(std::string("soldier") + letter + step, uv);
    }
    ChipRects()["soldierW0"] = {0, 0, 32, 32};
    ChipRects()["w_sword"] = {0, 0, 24, 24};
    SetChipUV("w_sword", uv);

    model = benchfield::LoadGrassField(manager, stage, kSide, kSide, false);

    flow.root = &manager;
    flow.data = &data;
    flow.playMode = 2;
    flow.battleRunning = true;
    flow.attackingLeaders = kTroopsPerSide;
    flow.fieldRect = stage.stageRect;
    UnitWorld& world = TheUnitWorld();
    world = {&manager, &data, &flow, &stage, model};

    PowerData* redPower = data.GetOrCreatePower("red");
    PowerData* bluePower = data.GetOrCreatePower("blue");
    red = std::make_unique<Side>(&manager, commanded ? 4 : 1);
    blue = std::make_unique<Side>(&manager, 2);
    red->Reset();
    blue->Reset();
    red->SetSide(redPower, true, blue.get());
    blue->SetSide(bluePower, false, red.get());
    // Two armies facing each other across the middle of the map, troops
    // spread over its height.
    for (std::int32_t t = 0; t < kTroopsPerSide; ++t) {
      const std::int32_t y = 400 + t * 150;
      Deploy(*red, redPower, 4000 - gap / 2, y, 3 * 1.5707963705062866);
      Deploy(*blue, bluePower, 4000 + gap / 2, y, 1.5707963705062866);
    }
    if (!commanded) {
      red->mode = blue->mode = 3;
      return;
    }
    SetUnitCombat(&combat);
    links = std::make_unique<FlowCommanderLinks>(flow, data);
    links->SetClock(&flow.clock);
    SetCommanderLinks(links.get());
    flow.defendingSide = 2;
    flow.attackingSide = 4;
    flow.clock.Start(500);
    red->StartBattle();
    blue->StartBattle();
    manager.task.AddTask(&red->Task());
    manager.task.AddTask(&blue->Task());
  }

  ~Battle() {
    manager.task.ClearTasks();
    red->ReleaseUnits();
    blue->ReleaseUnits();
    SetUnitCombat(nullptr);
    SetCommanderLinks(nullptr);
    ClearCombatPools();
    ResetChildLinkPool();
    ClearWeaponFrames();
    ResetUnitWorld();
    ResetImageAtlas();
    ResetAtlasChips();
    manager.window.model = nullptr;
    delete model;
    DestroyBlockPool();
    data.Reset();
    SetCurrentGameData(nullptr);
  }

  void Deploy(Person& side, PowerData* power, std::int32_t x, std::int32_t y, double facing) {
    auto* troop = new Troop(&side);
    for (std::int32_t i = 0; i < kTroopSize; ++i) {
      UnitData* record = data.CreateUnit("soldier", power, false);
      troop->AddUnit(new Unit(&manager.window, record, power, &side, troop));
    }
    troop->ArrangeFormation(x, y, facing);
  }

  std::size_t UnitCount() const { return red->units.size() + blue->units.size(); }

  // The bytes a unit takes on average: its object and what it allocated.
  double BytesPerUnit() const {
    std::size_t heap = 0;
    for (const Person* side : {red.get(), blue.get()}) {
      for (const Unit* unit : side->units) {
        heap += unit->planPoints.capacity() * sizeof(IntPoint) +
                unit->planAltitudes.capacity() * sizeof(std::int32_t) +
                unit->route.capacity() * sizeof(IntPoint) +
                unit->skills.capacity() * sizeof(void*) + unit->links.capacity() * sizeof(void*);
      }
    }
    return sizeof(Unit) + static_cast<double>(heap) / UnitCount();
  }

  Manager manager;
  GameData data;
  GameEvent flow;
  NewGameStage stage;
  NewGameModel* model = nullptr;
  std::unique_ptr<Side> red;
  std::unique_ptr<Side> blue;
  BattleCombat combat;
  std::unique_ptr<FlowCommanderLinks> links;
};

// Argument: the gap between the armies (far apart: they search and walk;
// close: they meet, touch and crowd).
void BM_ThousandUnitsAct(benchmark::State& state) {
  double framesTimed = 0;
  std::unique_ptr<Battle> battle;
  for (auto _ : state) {
    state.PauseTiming();
    battle.reset();
    battle = std::make_unique<Battle>(static_cast<std::int32_t>(state.range(0)));
    state.ResumeTiming();
    for (std::int32_t frame = 0; frame < kFrames; ++frame) battle->manager.task.RunTasks();
    framesTimed += kFrames;
  }
  state.counters["units"] = static_cast<double>(battle->UnitCount());
  state.counters["time_per_frame"] =
      benchmark::Counter(framesTimed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_unit"] = battle->BytesPerUnit();
  state.counters["unit_object_bytes"] = static_cast<double>(sizeof(Unit));
  state.counters["weapon_frame_sets"] = static_cast<double>(WeaponFramesCached());
  battle.reset();
}
BENCHMARK(BM_ThousandUnitsAct)->Arg(2000)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(5);

// A watched battle's frame without drawing: the referee's step, both
// commanders' decisions and every unit acting and fighting. Argument: the
// gap as above.
void BM_ThousandUnitsWatchedFrame(benchmark::State& state) {
  double framesTimed = 0;
  std::unique_ptr<Battle> battle;
  for (auto _ : state) {
    state.PauseTiming();
    battle.reset();
    battle = std::make_unique<Battle>(static_cast<std::int32_t>(state.range(0)), true);
    state.ResumeTiming();
    for (std::int32_t frame = 0; frame < kWatchedFrames; ++frame) {
      battle->flow.UpdateBattle(false);
      battle->manager.task.RunTasks();
    }
    framesTimed += kWatchedFrames;
  }
  state.counters["units"] = static_cast<double>(battle->UnitCount());
  std::int32_t dead = 0;
  double hpLost = 0;
  for (const Person* side :
       {static_cast<Person*>(battle->red.get()), static_cast<Person*>(battle->blue.get())}) {
    for (const Unit* unit : side->units) {
      dead += unit->dead;
      hpLost += unit->maxHp - unit->hp;
    }
  }
  state.counters["dead"] = dead;
  state.counters["hp_lost"] = hpLost;
  state.counters["modes"] = battle->red->mode * 10 + battle->blue->mode;
  state.counters["time_per_frame"] =
      benchmark::Counter(framesTimed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  battle.reset();
}
BENCHMARK(BM_ThousandUnitsWatchedFrame)
    ->Arg(2000)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
