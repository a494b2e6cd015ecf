// Start-up of the game on the bundled scenario: the headless driver runs
// to its third frame in a child process, and the child's peak resident
// memory and CPU time are counters (a process's peak can only be read once,
// so each iteration is a fresh start).

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct ChildUsage {
  bool ok = false;
  double peakMegabytes = 0;
  double userSeconds = 0;
  double systemSeconds = 0;
};

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

ChildUsage RunDriver(const fs::path& out) {
  // The build's bin folder links the bundled scenario and system folders
  // and nothing else, as a player's game folder holds them.
  const std::string bin = std::string(ENGINE_BINARY_DIR) + "/bin";
  const std::string driver = bin + "/driver";
  std::vector<std::string> words{driver, "--root", bin, "--frames", "3", "--out", out.string()};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // No display and no sound card: the drivers the test suite uses.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ChildUsage usage;
  pid_t pid = 0;
  if (posix_spawn(&pid, driver.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return usage;
  int status = 0;
  rusage used{};
  if (wait4(pid, &status, 0, &used) != pid) return usage;
  usage.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  usage.peakMegabytes = static_cast<double>(used.ru_maxrss) / 1024.0;  // KB on Linux
  usage.userSeconds = Seconds(used.ru_utime);
  usage.systemSeconds = Seconds(used.ru_stime);
  return usage;
}

void BM_StartupToThirdFrame(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / "engine_startup_bench";
  fs::create_directories(out);
  double peak = 0, user = 0, system = 0;
  std::vector<double> cpu;
  for (auto _ : state) {
    const ChildUsage usage = RunDriver(out);
    if (!usage.ok) {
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
