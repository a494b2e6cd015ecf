// The whole at its bounds: the default scenario with every kind a scenario
// can make the engine hold at the engine's bound for it, all at once, played
// by the headless driver in a child process: a watched game (--watch --seed
// 3) and a battle (--war crossroads --seed 3), 2,000 frames drawn each. Also
// each kind alone at its bound and the unchanged scenario, so that what
// each kind adds to the peak shows. The scenario is written by boundgen
// (tools/boundgen) from the engine's constants; every run starts afresh (a
// process's peak is read once, at its end).
//
// Rows: BoundScenario/CASE/MODE with the counters peak_MB (resident),
// over_plain_MB, wall_s and exit (0 for a normal end, the code, or 1000 +
// the signal); BoundScenario/all/sigterm (seconds from SIGTERM, sent 5 s
// into the watched game, to the exit: term_s), BoundScenario/all/load (the
// save the watched game wrote last, "auto.sav", loaded: exit 0 when it
// loads) and, when
// asked for with --benchmark_filter=long, the watched game over 16,000
// frames. A table of the rows follows the library's output.
//   build/bench/bench_BoundScenarioBench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BoundScenario.h"
#include "support/ChildRun.h"

namespace fs = std::filesystem;

namespace {

using Run = benchsupport::ChildRun;

const fs::path& Work() {
  static const fs::path work = fs::temp_directory_path() / "engine_bound_bench";
  return work;
}

// Plays the driver in root with the words, drawing every frame; with
// termAfter > 0 sends SIGTERM that many seconds in.
Run Play(const fs::path& root, const std::vector<std::string>& more, double termAfter = 0) {
  std::vector<std::string> words{std::string(ENGINE_BINARY_DIR) + "/bin/driver",
                                 "--root",
                                 root.string(),
                                 "--out",
                                 (root / "out").string(),
                                 "--draw-all"};
  words.insert(words.end(), more.begin(), more.end());
  fs::create_directories(root / "out");
  return benchsupport::RunChild(words, (root / "driver.log").string(), termAfter);
}

const std::vector<std::string>& Watched() {
  static const std::vector<std::string> words{"--watch", "--seed", "3", "--frames", "2000"};
  return words;
}

const std::vector<std::string>& Battle() {
  static const std::vector<std::string> words{"--war", "crossroads", "--seed",
                                              "3",     "--frames",   "2000"};
  return words;
}

// The root of a case, written once.
fs::path RootOf(const std::string& name, const std::vector<boundgen::Kind>& kinds) {
  static std::map<std::string, bool> written;
  const fs::path root = Work() / name;
  if (!written[name]) {
    // One case's folder at a time: the whole takes some gigabytes of disk.
    for (auto& [other, done] : written) {
      if (done && other != name) fs::remove_all(Work() / other);
      done = false;
    }
    std::string error;
    if (!boundgen::WriteBoundScenario(ENGINE_SOURCE_DIR, root, kinds, error)) {
      std::fprintf(stderr, "boundgen: %s\n", error.c_str());
      return {};
    }
    written[name] = true;
  }
  return root;
}

struct Row {
  std::string name;
  Run run;
};
std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}
std::map<std::string, double>& PlainPeaks() {
  static std::map<std::string, double> peaks;
  return peaks;
}

void Report(benchmark::State& state, const std::string& name, const std::string& mode,
            const Run& run) {
  if (!run.started) {
    state.SkipWithError("the driver did not start");
    return;
  }
  state.counters["peak_MB"] = run.peakMegabytes;
  state.counters["wall_s"] = run.wallSeconds;
  state.counters["exit"] = run.exit;
  if (run.termSeconds > 0) state.counters["term_s"] = run.termSeconds;
  if (name == "plain") PlainPeaks()[mode] = run.peakMegabytes;
  if (PlainPeaks().count(mode))
    state.counters["over_plain_MB"] = run.peakMegabytes - PlainPeaks()[mode];
  Rows().push_back(Row{name + "/" + mode, run});
}

void RegisterCase(const std::string& name, const std::vector<boundgen::Kind>& kinds) {
  for (const char* mode : {"watched", "battle"}) {
    benchmark::RegisterBenchmark(("BoundScenario/" + name + "/" + mode).c_str(),
                                 [name, kinds, mode = std::string(mode)](benchmark::State& state) {
                                   const fs::path root = RootOf(name, kinds);
                                   Run run;
                                   for (auto _ : state) {
                                     run = Play(root, mode == "watched" ? Watched() : Battle());
                                   }
                                   Report(state, name, mode, run);
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
}

void RegisterWholeChecks() {
  const std::vector<boundgen::Kind> all = boundgen::AllKinds();
  benchmark::RegisterBenchmark(
      "BoundScenario/all/load",
      [all](benchmark::State& state) {
        const fs::path root = RootOf("all", all);
        Run run;
        for (auto _ : state) {
          Play(root, Watched());
          run =
              Play(root, {"--load", (root / "a_default" / "auto.sav").string(), "--frames", "50"});
        }
        Report(state, "all", "load", run);
      })
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("BoundScenario/all/sigterm",
                               [all](benchmark::State& state) {
                                 const fs::path root = RootOf("all", all);
                                 Run run;
                                 for (auto _ : state) run = Play(root, Watched(), 5.0);
                                 Report(state, "all", "sigterm", run);
                               })
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark(
      "BoundScenario/all/long",
      [all](benchmark::State& state) {
        const fs::path root = RootOf("all", all);
        Run run;
        for (auto _ : state) run = Play(root, {"--watch", "--seed", "3", "--frames", "16000"});
        Report(state, "all", "long", run);
      })
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterCase("plain", {});
  for (boundgen::Kind kind : boundgen::AllKinds()) RegisterCase(boundgen::NameOf(kind), {kind});
  RegisterCase("all", boundgen::AllKinds());
  RegisterWholeChecks();
  // The 16,000-frame game only when asked for by name.
  bool filtered = false;
  for (int i = 1; i < argc; ++i)
    filtered |= std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
  static std::string skipLong = "--benchmark_filter=-long";
  std::vector<char*> args(argv, argv + argc);
  if (!filtered) args.push_back(skipLong.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf(
      "\n| case | wall s | peak MB | over the unchanged game MB | how it ended | SIGTERM to exit s "
      "|\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const Row& row : Rows()) {
    const std::string mode = row.name.substr(row.name.rfind('/') + 1);
    const auto plain = PlainPeaks().find(mode == "battle" ? "battle" : "watched");
    const double over = plain != PlainPeaks().end() ? row.run.peakMegabytes - plain->second : 0;
    std::string ended = row.run.exit == 0      ? "exit 0"
                        : row.run.exit >= 1000 ? "signal " + std::to_string(row.run.exit - 1000)
                                               : "exit " + std::to_string(row.run.exit);
    std::printf("| %s | %.1f | %.0f | %+.0f | %s | %s |\n", row.name.c_str(), row.run.wallSeconds,
                row.run.peakMegabytes, over, ended.c_str(),
                row.run.termSeconds > 0 ? std::to_string(row.run.termSeconds).c_str() : "-");
  }
  fs::remove_all(Work());
  return 0;
}
