// Looking up a scenario's files by name, as flags and icons are looked up
// whenever a window is drawn: a found file is checked to lie inside the
// scenario's folders (its real path), a missing one costs its tries only.
// The bare existence test beside them is what a lookup cost before the
// check.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "core/files/DataFile.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"

namespace {

// The bundled scenario as the chosen one, from the program's folder.
void InSourceFolder() {
  static const bool entered = [] {
    ResetOptions();
    ScenarioFolder = DefaultFolder;
    return chdir(ENGINE_SOURCE_DIR) == 0;
  }();
  (void)entered;
}

void BM_FindDataFileFound(benchmark::State& state) {
  InSourceFolder();
  for (auto _ : state) benchmark::DoNotOptimize(FindDataFile("flag/altea"));
}
BENCHMARK(BM_FindDataFileFound);

void BM_FindDataFileMissing(benchmark::State& state) {
  InSourceFolder();
  for (auto _ : state) benchmark::DoNotOptimize(FindDataFile("flag/nobody"));
}
BENCHMARK(BM_FindDataFileMissing);

void BM_FindDataFileLeaving(benchmark::State& state) {
  InSourceFolder();
  for (auto _ : state) benchmark::DoNotOptimize(FindDataFile("flag/../../outside/secret"));
}
BENCHMARK(BM_FindDataFileLeaving);

void BM_PathExistsAlone(benchmark::State& state) {
  InSourceFolder();
  for (auto _ : state) benchmark::DoNotOptimize(platform::PathExists("a_default/flag/altea.png"));
}
BENCHMARK(BM_PathExistsAlone);

}  // namespace

BENCHMARK_MAIN();
