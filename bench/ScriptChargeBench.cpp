// What a script statement costs against what it is charged: for every
// command and condition function a scenario can call, at inputs scaled from
// ordinary to extreme, the nanoseconds a statement takes per work unit the
// statement budget charged it. Every statement must stay under 100 ns a
// unit at any size of its inputs, so that a run's whole budget takes a few
// seconds at most.
//
// The engine starts as the game does (the headless drivers, a virtual
// clock) in a temporary copy of the default scenario with generated regions
// (bench/support/ChargeWorld.h); a watched new game goes to the strategy
// map, and there, with every service real (the map's road searches, the
// pictures, the fonts, the world's records), each row runs through the
// game-flow object's event runtime (bench/support/ChargeHarness.h). After
// the benchmark library's output a table lists the rows worst first, marks
// those over the bound, and names every command or function that no row
// measures. Rows: bench/charge/*Rows.cpp. Run from anywhere; the source
// tree is ENGINE_SOURCE_DIR (the environment's, else the one built from).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameManager.h"
#include "app/Shell.h"
#include "charge/ChargeRows.h"
#include "core/Random.h"
#include "core/Unset.h"
#include "core/loop/SceneFlow.h"
#include "platform/input/Inject.h"
#include "platform/sys/Clock.h"
#include "support/ChargeHarness.h"
#include "support/ChargeWorld.h"

namespace {

namespace fs = std::filesystem;

std::string SourceDir() {
  if (const char* dir = std::getenv("ENGINE_SOURCE_DIR")) return dir;
  return ENGINE_SOURCE_DIR;
}

// The first scenario of the root, new and watched by nobody, on its way to
// the strategy map as the game goes there once watching was chosen.
std::string StartWatchedGame() {
  GameData& data = TheGameManager().gameData;
  const ScriptTagMap* scenarios = data.Database().FindKind("scenario");
  if (scenarios == nullptr || scenarios->empty()) return "no scenario";
  data.NewGame(scenarios->begin()->first);
  data.StartGame(nullptr, nullptr);
  GameEvent& flow = TheGameManager().gameEvent;
  flow.mapObjectsMissing = true;
  flow.SetLoadTarget({}, Unset);
  flow.sceneCode = PlayMode::Loading;
  return "";
}

// Every row that is measured, as a benchmark of the library; the counters
// tell the units charged per statement and the ns per unit.
void RegisterRows(charge::Harness& harness, const std::vector<charge::Row>& rows) {
  for (const charge::Row& row : rows) {
    if (!row.notMeasured.empty()) continue;
    auto measure = [&harness, row](benchmark::State& state) {
      const charge::Result result = harness.Measure(
          row, [&state] { return state.KeepRunning(); },
          [&state](double seconds) { state.SetIterationTime(seconds); });
      if (!result.measured) {
        state.SkipWithError(result.note.c_str());
        return;
      }
      state.counters["units/stmt"] = result.unitsPerStatement;
      state.counters["ns/unit"] = result.nsPerUnit;
    };
    auto* bench = benchmark::RegisterBenchmark((row.name + "/" + row.scale).c_str(), measure);
    bench->UseManualTime()->Unit(benchmark::kMicrosecond);
    if (row.most > 0) {
      bench->Iterations(row.most);
    } else {
      bench->MinTime(0.02);
    }
  }
}

// The strategy map is up: its scene made the map objects.
bool OnStrategyMap() {
  const GameEvent& flow = TheGameManager().gameEvent;
  return flow.playMode == 1 && !flow.mapObjects.empty();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const fs::path root = fs::temp_directory_path() / ("charge_bench_" + std::to_string(getpid()));
  const std::string laid = charge::LayOutWorld(SourceDir(), root);
  if (!laid.empty()) {
    std::fprintf(stderr, "charge bench: %s\n", laid.c_str());
    return 1;
  }
  std::error_code ec;
  fs::current_path(root, ec);

  platform::ManualClock clock;
  platform::SetClock(&clock);
  SeedRand(1);
  SetRandSeedFixed(true);

  std::string failure;
  bool ran = false;
  std::vector<charge::Row> rows;
  std::vector<std::string> uncovered;
  std::vector<std::string> aliases;
  EngineStart start;
  start.endOtherInstances = false;
  start.drawsFrame = [](std::int32_t) { return false; };
  start.beforeMainLoop = [&] {
    failure = StartWatchedGame();
    if (!failure.empty()) platform::InjectWindowClose();
  };
  start.afterFrame = [&](std::int32_t frame) {
    if (ran || !failure.empty()) return;
    if (!OnStrategyMap()) {
      if (frame > 5000) {
        failure = "the watched game did not reach the strategy map";
        platform::InjectWindowClose();
      }
      return;
    }
    ran = true;
    GameManager& manager = TheGameManager();
    std::fprintf(stderr, "charge bench: on the strategy map at frame %d: %zu spots, %zu units\n",
                 static_cast<int>(frame), manager.gameData.spots.size(),
                 manager.gameData.units.size());
    charge::Harness harness(manager.gameEvent, manager.gameData);
    rows = charge::AllRows();
    uncovered = charge::Uncovered(manager.gameEvent.commands, rows, aliases);
    RegisterRows(harness, rows);
    try {
      benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& e) {
      failure = std::string("a row ended the benchmark: ") + e.what();
    }
    platform::InjectWindowClose();
  };
  const int result = RunEngine(start);
  platform::SetClock(nullptr);
  SetRandSeedFixed(false);
  if (ran) charge::PrintTable(stdout, uncovered, aliases, rows);
  ResetEngineState();
  fs::current_path(SourceDir(), ec);
  fs::remove_all(root, ec);
  if (!failure.empty()) {
    std::fprintf(stderr, "charge bench: %s\n", failure.c_str());
    return 1;
  }
  return ran ? result : 1;
}
