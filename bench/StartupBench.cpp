// Start-up of the game on the bundled scenario: the headless driver runs
// to its third frame in a child process, and the child's peak resident
// memory and CPU time are counters (a process's peak can only be read once,
// so each iteration is a fresh start).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildRun.h"

namespace fs = std::filesystem;

namespace {

benchsupport::ChildRun RunDriver(const fs::path& out) {
  // The build's bin folder links the bundled scenario and system folders
  // and nothing else, as a player's game folder holds them.
  const std::string bin = std::string(ENGINE_BINARY_DIR) + "/bin";
  return benchsupport::RunChild(
      {bin + "/driver", "--root", bin, "--frames", "3", "--out", out.string()});
}

void BM_StartupToThirdFrame(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / "engine_startup_bench";
  fs::create_directories(out);
  double peak = 0, user = 0, system = 0;
  std::vector<double> cpu;
  for (auto _ : state) {
    const benchsupport::ChildRun usage = RunDriver(out);
    if (!usage.started || usage.exit != 0) {
      state.SkipWithError("the driver did not run to its third frame");
      break;
    }
    peak = std::max(peak, usage.peakMegabytes);
    user += usage.userSeconds;
    system += usage.systemSeconds;
    cpu.push_back(usage.userSeconds + usage.systemSeconds);
  }
  const double runs = static_cast<double>(state.iterations());
  if (runs > 0 && !cpu.empty()) {
    state.counters["peak_MB"] = peak;
    state.counters["cpu_s"] = (user + system) / runs;
    state.counters["user_s"] = user / runs;
    state.counters["sys_s"] = system / runs;
    // On a shared machine the mean follows the load; the least run is the
    // start-up's own cost, the median a typical one.
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_s_least"] = cpu.front();
    state.counters["cpu_s_median"] = cpu[cpu.size() / 2];
  }
  fs::remove_all(out);
}
BENCHMARK(BM_StartupToThirdFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
