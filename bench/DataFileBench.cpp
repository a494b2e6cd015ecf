// Looking up a scenario's files by name, as flags and icons are looked up
// whenever a window is drawn: a found file is checked to lie inside the
// scenario's folders (its real path), a missing one costs its tries only.
// The bare existence test beside them is what a lookup cost before the
// check. A missing name in a folder of many names dated in the future is
// answered from the folder's kept listing (a stat of the folder), as in a
// folder of few.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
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

// A folder of state.range(0) empty files, its time set in 2099, removed at
// the end of the program.
class CrowdedFolder {
 public:
  explicit CrowdedFolder(int names) {
    path_ = std::filesystem::temp_directory_path() /
            ("engine-bench-crowd-" + std::to_string(getpid()) + "-" + std::to_string(names));
    std::filesystem::create_directories(path_);
    for (int i = 0; i < names; ++i) {
      const int fd = open((path_ / ("n" + std::to_string(i) + ".png")).c_str(),
                          O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd >= 0) close(fd);
    }
    const timespec future[2] = {{4070908800, 0}, {4070908800, 0}};
    utimensat(AT_FDCWD, path_.c_str(), future, 0);
  }
  ~CrowdedFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string Name(const std::string& file) const { return (path_ / file).string(); }

 private:
  std::filesystem::path path_;
};

void BM_MissingNameInCrowdedFutureFolder(benchmark::State& state) {
  static CrowdedFolder small(100);
  static CrowdedFolder large(100000);
  const CrowdedFolder& folder = state.range(0) == 100 ? small : large;
  const std::string missing = folder.Name("nobody.png");
  for (auto _ : state) benchmark::DoNotOptimize(platform::PathExists(missing));
}
BENCHMARK(BM_MissingNameInCrowdedFutureFolder)->Arg(100)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
