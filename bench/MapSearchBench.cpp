// The statements that search the strategy map, run by the event stepper in
// a loop, against what they are charged: a star of N spokes around a hub
// and a square grid of N x N territories, at several sizes. Each benchmark
// reports the work charged per pass ("units") and the time per unit charged
// ("per_unit"), which must stay within 100 ns at every size: the charge
// follows the map a statement searches.
//
//   isJoin of two powers   p holds every territory, r one on no road: each
//                          of p's territories looked at, none borders r
//   isJoin of two spots    the first and the last territory joined
//   isNext                 a territory two hops from the first
//   storeNextSpot          the territories next to the hub (the centre)

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "campaign/map/MapCommands.h"
#include "campaign/map/MapObjectCommands.h"
#include "campaign/map/MapRoadQueries.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotParts.h"
#include "core/WorkMeter.h"
#include "event/EventRunner.h"
#include "event/StatementBudget.h"
#include "event/expr/ConditionFunctions.h"
#include "event/services/WorldRecordQueries.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

constexpr std::int64_t kPasses = 50;

// A map of territories and roads with the runtime that searches it.
class SearchedMap {
 public:
  // A star of n spokes ("hub", "s0" … ) or a grid of n x n ("g0" … ,
  // row by row).
  SearchedMap(bool star, std::int64_t n) {
    SetCurrentGameData(&data_);
    data_.InitRecordTables();
    PowerData* p = data_.GetOrCreatePower("p");
    PowerData* r = data_.GetOrCreatePower("r");
    const auto add = [&](const std::string& id) {
      SpotData* record = data_.GetOrCreateSpot(id);
      FileMapObject(table_, std::make_unique<Spot>(*record, nullptr), id);
      p->territories.insert(id);
      names_.push_back(id);
    };
    const auto link = [&](const std::string& a, const std::string& b) {
      LinkSpots(table_, data_, nullptr, a, b, false, "route", 255);
    };
    if (star) {
      add("hub");
      for (std::int64_t i = 0; i < n; ++i) {
        add("s" + std::to_string(i));
        link("hub", names_.back());
      }
      centre_ = "hub";
    } else {
      for (std::int64_t i = 0; i < n * n; ++i) add("g" + std::to_string(i));
      for (std::int64_t row = 0; row < n; ++row) {
        for (std::int64_t column = 0; column < n; ++column) {
          const std::int64_t i = row * n + column;
          if (column + 1 < n) link(names_[i], names_[i + 1]);
          if (row + 1 < n) link(names_[i], names_[i + n]);
        }
      }
      centre_ = names_[static_cast<std::size_t>(n / 2 * n + n / 2)];
    }
    SpotData* lone = data_.GetOrCreateSpot("lone");
    FileMapObject(table_, std::make_unique<Spot>(*lone, nullptr), "lone");
    r->territories.insert("lone");

    runner_.data = &data_;
    runner_.commands.Build();
    BuildConditionFunctionTable();
    runner_.InstallExpressions();
    runner_.SetMapQueries(&roads_);
    runner_.SetMapObjectServices(&objects_);
    runner_.SetRecordQueries(&records_);
  }
  ~SearchedMap() {
    table_.clear();
    ReleaseSpotPartTextures();
    data_.Reset();
    SetCurrentGameData(nullptr);
  }

  const std::string& First() const { return names_[1]; }
  const std::string& Last() const { return names_.back(); }
  const std::string& Centre() const { return centre_; }

  // Runs the statement kPasses times in one run of the stepper; the work
  // charged per pass, or -1 when the loop did not run to its end.
  std::int64_t Loop(const std::string& statement) {
    const std::string name = "loop" + std::to_string(++loops_);
    const std::string script = "event " + name + " {\n  set(i, 0)\n  while (i < " +
                               std::to_string(kPasses) + ") {\n" + statement +
                               "\n    add(i, 1)\n  }\n}\n";
    ScriptFileReader reader(data_.Database());
    reader.BeginPass(false);
    if (reader.ParseText(script, "bench.dat")) return -1;
    runner_.ResetEventStack();
    runner_.StartEvent(name, nullptr, nullptr, false);
    // Each loop has the whole reserve of work, as after quiet frames.
    WorkMeter::PassFrames(StatementBudget::kFramesToFill);
    runner_.RunEventScript(false, true);
    if (!runner_.stack.Empty()) return -1;
    return runner_.statementBudget.WorkDone() / kPasses;
  }

 private:
  GameData data_;
  MapObjectMap table_;
  std::vector<std::string> names_;
  std::string centre_;
  EventRunner runner_;
  MapRoadQueries roads_{table_, data_};
  MapObjectCommands objects_{table_, data_};
  WorldRecordQueries records_;
  std::int32_t loops_ = 0;
};

enum class Statement { JoinPowers, JoinSpots, Next, StoreNext };

std::string Text(Statement statement, const SearchedMap& map) {
  switch (statement) {
    case Statement::JoinPowers:
      return "if (isJoin(p, r)) {\n add(n, 1)\n}";
    case Statement::JoinSpots:
      return "if (isJoin(" + map.First() + ", " + map.Last() + ")) {\n add(n, 1)\n}";
    case Statement::Next:
      return "if (isNext(" + map.First() + ", " + map.Last() + ", 2)) {\n add(n, 1)\n}";
    case Statement::StoreNext:
      return "storeNextSpot(" + map.Centre() + ", @next)";
  }
  return {};
}

void Run(benchmark::State& state, bool star, Statement statement) {
  SearchedMap map(star, state.range(0));
  const std::string text = Text(statement, map);
  std::int64_t units = 0;
  for (auto _ : state) {
    units = map.Loop(text);
    if (units < 0) {
      state.SkipWithError("the loop did not run to its end");
      break;
    }
  }
  state.counters["units"] = static_cast<double>(units);
  state.counters["per_unit"] = benchmark::Counter(
      static_cast<double>(units * kPasses),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A star of 100 to 10,000 spokes, a grid of 10 x 10 to 100 x 100.
#define MAP_SEARCH_BENCH(name, star, statement) \
  BENCHMARK_CAPTURE(Run, name, star, statement) \
      ->Arg((star) ? 100 : 10)                  \
      ->Arg((star) ? 1000 : 32)                 \
      ->Arg((star) ? 10000 : 100)               \
      ->Unit(benchmark::kMillisecond)

MAP_SEARCH_BENCH(StarJoinPowers, true, Statement::JoinPowers);
MAP_SEARCH_BENCH(StarJoinSpots, true, Statement::JoinSpots);
MAP_SEARCH_BENCH(StarNext, true, Statement::Next);
MAP_SEARCH_BENCH(StarStoreNext, true, Statement::StoreNext);
MAP_SEARCH_BENCH(GridJoinPowers, false, Statement::JoinPowers);
MAP_SEARCH_BENCH(GridJoinSpots, false, Statement::JoinSpots);
MAP_SEARCH_BENCH(GridNext, false, Statement::Next);
MAP_SEARCH_BENCH(GridStoreNext, false, Statement::StoreNext);

}  // namespace

BENCHMARK_MAIN();
