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
//
// The rows run in three parts: those of the strategy map; then, in a war
// declared there and watched on its battle map (bench/support/ChargeBattle.h),
// the battle rows, the battle won by a script's win, and the same war
// declared again for each counted run of win; then, back on the strategy
// map, the rows that end the game. A part no row of the filter asks for is
// skipped. --charge_table=FILE also writes the table as tab-separated lines
// (scripts/charge_compare.sh compares two runs' tables).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include "app/GameManager.h"
#include "app/Shell.h"
#include "charge/ChargeRows.h"
#include "core/Random.h"
#include "core/Unset.h"
#include "core/loop/SceneFlow.h"
#include "event/services/BattleQueries.h"
#include "platform/input/Inject.h"
#include "platform/sys/Clock.h"
#include "support/ChargeBattle.h"
#include "support/ChargeHarness.h"
#include "support/ChargeTable.h"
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

// Every row that is measured, as a benchmark of the library run once: the
// harness repeats the row itself, as often as its work says, and the
// library is told the least repetition's time; the counters tell the units
// charged per statement, the ns per unit and the repetitions.
void RegisterRows(charge::Harness& harness, const std::vector<charge::Row>& rows) {
  for (const charge::Row& row : rows) {
    // A row whose runs need a game set up again is measured by the main loop.
    if (!row.notMeasured.empty() || row.again) continue;
    auto measure = [&harness, row](benchmark::State& state) {
      charge::Result result;
      for (auto _ : state) {
        result = harness.Measure(row);
        state.SetIterationTime(result.seconds);
      }
      if (!result.measured) {
        state.SkipWithError(result.note.c_str());
        return;
      }
      state.counters["units/stmt"] = result.unitsPerStatement;
      state.counters["ns/unit"] = result.nsPerUnit;
      state.counters["reps"] = result.repetitions;
    };
    benchmark::RegisterBenchmark((row.name + "/" + row.scale).c_str(), measure)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(1);
  }
}

// Whether the benchmark filter asks for any measured row of the list (as the
// library reads it: a regular expression searched in "name/scale", a
// leading "-" for the rows it does not match).
bool Wanted(const std::vector<charge::Row>& rows, const std::string& filter) {
  if (filter.empty() || filter == "." || filter == "all") return true;
  const bool negative = filter.front() == '-';
  std::regex pattern;
  try {
    pattern = std::regex(negative ? filter.substr(1) : filter);
  } catch (const std::regex_error&) {
    return true;
  }
  for (const charge::Row& row : rows) {
    if (!row.notMeasured.empty()) continue;
    if (std::regex_search(row.name + "/" + row.scale, pattern) != negative) return true;
  }
  return false;
}

// The value of the flag given on the command line ("--flag=value"), or
// empty.
std::string FlagOf(int argc, char** argv, const std::string& name) {
  const std::string flag = "--" + name + "=";
  std::string value;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.starts_with(flag)) value = arg.substr(flag.size());
  }
  return value;
}

// Runs the rows that the filter asks for; an error text, or empty.
std::string RunRows(charge::Harness& harness, const std::vector<charge::Row>& rows) {
  benchmark::ClearRegisteredBenchmarks();
  RegisterRows(harness, rows);
  // A reporter of each part's own: the library's default one does not
  // outlive its first run.
  benchmark::ConsoleReporter reporter;
  try {
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& e) {
    return std::string("a row ended the benchmark: ") + e.what();
  }
  return "";
}

// The strategy map is up: its scene made the map objects.
bool OnStrategyMap() {
  const GameEvent& flow = TheGameManager().gameEvent;
  return flow.playMode == 1 && !flow.mapObjects.empty();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string filter = FlagOf(argc, argv, "benchmark_filter");
  const std::string tableFile = FlagOf(argc, argv, "charge_table");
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

  // The parts of the run, in order.
  enum class Part { Map, War, Ending, Done };
  // Frames each part may wait for the game.
  constexpr std::int32_t kMostFrames = 20000;
  Part part = Part::Map;
  std::int32_t partFrom = 0;
  std::string failure;
  bool ran = false;
  const std::vector<charge::Row> mapRows = charge::MapRows();
  const std::vector<charge::Row> battleRows = charge::BattleRows();
  const std::vector<charge::Row> endingRows = charge::EndingRows();
  const std::vector<charge::Row> rows = charge::AllRows();
  // The rows that end the battle (win): each run in a battle of its own.
  std::vector<charge::Row> battleEnds;
  std::copy_if(battleRows.begin(), battleRows.end(), std::back_inserter(battleEnds),
               [](const charge::Row& row) { return row.again; });
  // The battles: the first for the battle rows, whose end is not counted,
  // and one for each counted run of the rows that end one.
  const int battles = Wanted(battleEnds, filter) ? 1 + charge::kLeastRepetitions : 1;
  int battlesRun = 0;
  std::vector<std::string> uncovered;
  std::vector<std::string> aliases;
  std::unique_ptr<charge::Harness> harness;
  charge::ChargeWar war;
  bool declared = false;
  auto finish = [&](std::string error) {
    failure = std::move(error);
    part = Part::Done;
    platform::InjectWindowClose();
  };
  // The next part the filter asks for.
  auto next = [&](Part after, std::int32_t frame) {
    partFrom = frame;
    part = after == Part::Map && Wanted(battleRows, filter)      ? Part::War
           : after != Part::Ending && Wanted(endingRows, filter) ? Part::Ending
                                                                 : Part::Done;
    if (part == Part::Done) platform::InjectWindowClose();
  };
  EngineStart start;
  start.endOtherInstances = false;
  start.drawsFrame = [](std::int32_t) { return false; };
  start.beforeMainLoop = [&] {
    failure = StartWatchedGame();
    if (!failure.empty()) platform::InjectWindowClose();
  };
  start.afterFrame = [&](std::int32_t frame) {
    if (part == Part::Done || !failure.empty()) return;
    if (frame > partFrom + kMostFrames) {
      finish(part == Part::Map   ? "the watched game did not reach the strategy map"
             : part == Part::War ? "the war's battle did not start"
                                 : "the strategy map did not come back after the war");
      return;
    }
    GameManager& manager = TheGameManager();
    switch (part) {
      case Part::Map: {
        if (!OnStrategyMap()) return;
        ran = true;
        std::fprintf(
            stderr, "charge bench: on the strategy map at frame %d: %zu spots, %zu units\n",
            static_cast<int>(frame), manager.gameData.spots.size(), manager.gameData.units.size());
        // What a repetition leaves queued (a talk, a notice, a question, a
        // choice menu) goes before the next, as it goes before the war.
        harness = std::make_unique<charge::Harness>(manager.gameEvent, manager.gameData,
                                                    &charge::ChargeWar::DropDialogs);
        uncovered = charge::Uncovered(manager.gameEvent.commands, rows, aliases);
        if (Wanted(mapRows, filter)) {
          if (std::string error = RunRows(*harness, mapRows); !error.empty()) return finish(error);
          charge::ChargeWar::DropDialogs();
        }
        next(Part::Map, frame);
        return;
      }
      case Part::War: {
        if (!declared) {
          if (!war.Settle(frame)) return;
          if (std::string error = war.Declare(); !error.empty()) return finish(error);
          declared = true;
          return;
        }
        if (!war.Step(frame)) return;
        std::fprintf(
            stderr,
            "charge bench: the war's battle runs at frame %d: %zu attacking units "
            "(%zu living), %zu defending (%zu living), %zu soldiers\n",
            static_cast<int>(frame), charge::WarSide(true)->units.size(),
            charge::LivingCount(charge::WarSide(true)->units), charge::WarSide(false)->units.size(),
            charge::LivingCount(charge::WarSide(false)->units), charge::WarUnits("soldier").size());
        if (battlesRun == 0) {
          if (std::string error = RunRows(*harness, battleRows); !error.empty())
            return finish(error);
        }
        // The battle ends as a script's win ends it: measured, or when no
        // row is, at once.
        if (battles > 1) {
          for (const charge::Row& row : battleEnds) harness->MeasureAgain(row);
        }
        // The titles and notices the rows queued go.
        charge::ChargeWar::DropDialogs();
        if (manager.gameEvent.battleRunning) manager.gameEvent.Battle().ResolveBattle(false);
        // The same war is declared again for the next battle.
        war = charge::ChargeWar();
        declared = false;
        partFrom = frame;
        if (++battlesRun < battles) return;
        next(Part::War, frame);
        return;
      }
      case Part::Ending:
        if (!war.Settle(frame)) return;
        if (std::string error = RunRows(*harness, endingRows); !error.empty()) return finish(error);
        part = Part::Done;
        platform::InjectWindowClose();
        return;
      case Part::Done:
        return;
    }
  };
  const int result = RunEngine(start);
  platform::SetClock(nullptr);
  SetRandSeedFixed(false);
  if (ran) {
    charge::PrintTable(stdout, uncovered, aliases, rows);
    if (!tableFile.empty()) {
      if (std::FILE* out = std::fopen(tableFile.c_str(), "w")) {
        charge::WriteTable(out, rows);
        std::fclose(out);
      } else {
        std::fprintf(stderr, "charge bench: cannot write %s\n", tableFile.c_str());
      }
    }
  }
  harness.reset();
  ResetEngineState();
  fs::current_path(SourceDir(), ec);
  fs::remove_all(root, ec);
  if (!failure.empty()) {
    std::fprintf(stderr, "charge bench: %s\n", failure.c_str());
    return 1;
  }
  return ran ? result : 1;
}
