// A tight script loop through the event stepper: «while (i < 400000)
// { add(i, 1) }» runs 800,000 statements (each pass the while statement
// with its condition, and the add command), within the statement budget of
// one run. Reports statements per second.

#include <benchmark/benchmark.h>

#include <string>

#include "event/EventRunner.h"
#include "event/expr/ConditionFunctions.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"

namespace {

constexpr std::int64_t kPasses = 400000;
constexpr std::int64_t kStatements = 2 * kPasses;

void BM_EventLoop(benchmark::State& state) {
  GameData data;
  ScriptFileReader reader(data.Database());
  reader.BeginPass(false);
  const ParseMessage error =
      reader.ParseText("event loop {\n  set(i, 0)\n  while (i < " + std::to_string(kPasses) +
                           ") {\n    add(i, 1)\n  }\n}\n",
                       "bench.dat");
  if (error) {
    state.SkipWithError("the loop script does not parse");
    return;
  }
  EventRunner runner;
  runner.data = &data;
  runner.commands.Build();
  BuildConditionFunctionTable();
  runner.InstallExpressions();
  for (auto _ : state) {
    runner.StartEvent("loop", nullptr, nullptr, false);
    runner.RunEventScript(false, true);
    if (!runner.stack.Empty() || data.GetVar("i").number != kPasses) {
      state.SkipWithError("the loop did not run to its end");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kStatements);
}
BENCHMARK(BM_EventLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
