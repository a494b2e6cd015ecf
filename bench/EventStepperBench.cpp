// A tight script loop through the event stepper: «while (i < 400000)
// { add(i, 1) }» runs 800,000 statements (each pass the while statement
// with its condition, and the add command), within the statement budget of
// one run. Reports statements per second.
//
// Loops whose statements must cost no more than their own work, at two
// sizes each (the time per item stays the same when they do): a list
// appended to one text at a time, a loop whose body is a long branch that
// it leaves at once with continue, and a list walked with index, which
// reads it in place.

#include <benchmark/benchmark.h>

#include <string>

#include "core/WorkMeter.h"
#include "event/EventRunner.h"
#include "event/expr/ConditionFunctions.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"

namespace {

constexpr std::int64_t kPasses = 400000;
constexpr std::int64_t kStatements = 2 * kPasses;

// The event "loop" of the script runs to its end at each pass; false when
// the script does not parse.
template <typename Check>
bool RunLoop(benchmark::State& state, const std::string& script, Check ranToEnd) {
  GameData data;
  ScriptFileReader reader(data.Database());
  reader.BeginPass(false);
  if (reader.ParseText(script, "bench.dat")) {
    state.SkipWithError("the loop script does not parse");
    return false;
  }
  EventRunner runner;
  runner.data = &data;
  runner.commands.Build();
  BuildConditionFunctionTable();
  runner.InstallExpressions();
  for (auto _ : state) {
    runner.ResetEventStack();
    runner.StartEvent("loop", nullptr, nullptr, false);
    // Each pass has the whole reserve of work, as after quiet frames.
    WorkMeter::PassFrames(StatementBudget::kFramesToFill);
    runner.RunEventScript(false, true);
    if (!runner.stack.Empty() || !ranToEnd(data, runner)) {
      state.SkipWithError("the loop did not run to its end");
      break;
    }
  }
  return true;
}

void BM_ListAppend(benchmark::State& state) {
  const std::int64_t texts = state.range(0);
  RunLoop(state,
          "event loop {\n  set(i, 0)\n  while (i < " + std::to_string(texts) +
              ") {\n    addv(@a, x)\n    add(i, 1)\n  }\n}\n",
          [texts](GameData&, EventRunner& runner) {
            return static_cast<std::int64_t>(runner.locals.GetList("a").size()) == texts;
          });
  state.SetItemsProcessed(state.iterations() * texts);
}
BENCHMARK(BM_ListAppend)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_ListWalk(benchmark::State& state) {
  const std::int64_t texts = state.range(0);
  const std::string count = std::to_string(texts);
  RunLoop(state,
          "event loop {\n  set(i, 0)\n  while (i < " + count +
              ") {\n    addv(@a, x)\n    add(i, 1)\n  }\n  set(i, 0)\n  while (i < " + count +
              ") {\n    index(@a, i, @x)\n    add(i, 1)\n  }\n}\n",
          [texts](GameData& data, EventRunner&) { return data.GetVar("i").number == texts; });
  state.SetItemsProcessed(state.iterations() * texts);
}
BENCHMARK(BM_ListWalk)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_LoopOverLongBranch(benchmark::State& state) {
  constexpr std::int64_t kLength = 20000;
  const std::int64_t passes = state.range(0);
  std::string script = "event loop {\n  set(i, 0)\n  while (i < " + std::to_string(passes) +
                       ") {\n    add(i, 1)\n    if (1 == 1) {\n      continue()\n";
  for (std::int64_t k = 1; k < kLength; ++k) script += "      set(never, 1)\n";
  script += "    }\n  }\n}\n";
  RunLoop(state, script, [passes](GameData& data, EventRunner&) {
    return data.GetVar("i").number == passes && data.GetVar("never").number == 0;
  });
  state.SetItemsProcessed(state.iterations() * passes);
}
BENCHMARK(BM_LoopOverLongBranch)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_EventLoop(benchmark::State& state) {
  RunLoop(state,
          "event loop {\n  set(i, 0)\n  while (i < " + std::to_string(kPasses) +
              ") {\n    add(i, 1)\n  }\n}\n",
          [](GameData& data, EventRunner&) { return data.GetVar("i").number == kPasses; });
  state.SetItemsProcessed(state.iterations() * kStatements);
}
BENCHMARK(BM_EventLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
