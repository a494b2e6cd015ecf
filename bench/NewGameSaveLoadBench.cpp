// A new game, a save and a load of the whole world: the default scenario,
// and a generated one of 300 powers, 2,000 spots and about 20,000 units.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Random.h"
#include "core/loop/Options.h"
#include "script/GameData.h"
#include "script/ScriptFileReader.h"
#include "world/game/SaveHeader.h"
#include "world/power/PowerData.h"

namespace fs = std::filesystem;

namespace {

// 300 powers, each with a master and six or seven territories; every spot
// stations ten generic troops.
std::string GeneratedScripts() {
  // With these counts the text asks for 2,000 x 10 = 20,000 soldiers, plus one master unit for
  // each of the 300 powers.
  constexpr int kPowers = 300, kSpots = 2000, kTroops = 10;
  std::ostringstream text;
  text << "scenario big {\n  power = ";
  for (int p = 0; p < kPowers; ++p) text << (p ? ", " : "") << "p" << p;
  text << ";\n  spot = ";
  for (int s = 0; s < kSpots; ++s) text << (s ? ", " : "") << "s" << s;
  text << ";\n}\nclass soldier {\n  hp = 20\n  attack = 5\n}\n";
  for (int s = 0; s < kSpots; ++s) {
    text << "spot s" << s << " {\n  gain = 10\n  member = ";
    // The first 300 spots also station a master: m7 stands in s7, which the loop below makes the
    // first territory of p7.
    if (s < kPowers) text << "m" << s << ", ";
    text << "soldier*" << kTroops << "\n}\n";
  }
  for (int p = 0; p < kPowers; ++p) {
    text << "unit m" << p << " {\n  talent = on\n  class = soldier\n}\n";
    text << "power p" << p << " {\n  master = m" << p << "\n  member = ";
    // Stepping by the number of powers gives each spot exactly one owner: p0 gets s0, s300 and so
    // on to s1800, seven spots, while p200 stops at s1700 with six.
    for (int s = p; s < kSpots; s += kPowers) text << (s == p ? "" : ", ") << "s" << s;
    // The relations form a ring, the remainder taking the last power, p299, back to p0.
    text << "\n  diplo = p" << (p + 1) % kPowers << "*60\n}\n";
  }
  return text.str();
}

void ReadScenario(GameData& data, const std::string& text, const char* name) {
  ScriptFileReader reader(data.Database());
  reader.BeginPass(false);
  (void)reader.ParseText(text, name);
}

// Every script file of the bundled default scenario.
void ReadDefaultScenario(GameData& data) {
  ScriptFileReader reader(data.Database());
  reader.BeginPass(false);
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(ENGINE_SOURCE_DIR) / "a_default/script")) {
    if (entry.path().extension() != ".dat") continue;
    // Binary mode hands the parser the file's bytes without any newline translation.
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    (void)reader.ParseText(text, entry.path().string());
  }
}

// Parsed scripts with the name of the scenario to start, which has to match a scenario block in
// those scripts.
struct World {
  GameData data;
  std::string scenario;
};

World& DefaultWorld() {
  static World world;
  // The library may call a benchmark function several times while it settles the iteration count;
  // the static flag makes parsing and Init happen once, on the first call and outside the timed
  // loop.
  static bool ready = [] {
    ReadDefaultScenario(world.data);
    world.scenario = "frontier";
    world.data.Init();
    return true;
  }();
  (void)ready;
  return world;
}

World& GeneratedWorld() {
  static World world;
  static bool ready = [] {
    ReadScenario(world.data, GeneratedScripts(), "big.dat");
    // Matches the "scenario big" block that GeneratedScripts writes.
    world.scenario = "big";
    world.data.Init();
    return true;
  }();
  (void)ready;
  return world;
}

void UseTempFolder() {
  const fs::path folder = fs::temp_directory_path() / "engine_bench_saves";
  fs::create_directories(folder);
  // The trailing slash is needed because Run appends the file name directly to this string.
  ScenarioFolder = folder.string() + "/";
}

void NewGame(World& world) {
  // The same seed before every new game makes the iterations draw the same random sequence, so
  // their times can be compared.
  SeedRand(1);
  // Both worlds can live in one process, so the global pointer has to be moved to this one before
  // its game starts.
  SetCurrentGameData(&world.data);
  world.data.NewGame(world.scenario);
  // Takes the first power in the container's order; at least one must exist, as begin() is
  // dereferenced.
  world.data.StartGame(nullptr, world.data.powers.begin()->second.get());
}

// The step picks what is timed: 0 a new game, 1 a save, 2 a load, 3 all three in that order.
void Run(benchmark::State& state, World& world, int step) {
  UseTempFolder();
  NewGame(world);
  // Saved once before timing, so that step 2 has a file to load and the size counter below has one
  // to measure even for step 0.
  world.data.SaveGame("bench.sav", BuildSaveHeader(world.data));
  for (auto _ : state) {
    if (step == 0 || step == 3) NewGame(world);
    // Building the header counts towards the time of the save.
    if (step == 1 || step == 3) world.data.SaveGame("bench.sav", BuildSaveHeader(world.data));
    if (step == 2 || step == 3) world.data.LoadGame("bench.sav");
  }
  // The counters are read after the loop and describe the world as the last iteration left it.
  state.counters["units"] = static_cast<double>(world.data.units.size());
  state.counters["spots"] = static_cast<double>(world.data.spots.size());
  state.counters["powers"] = static_cast<double>(world.data.powers.size());
  state.counters["file_kb"] =
      static_cast<double>(fs::file_size(ScenarioFolder + "bench.sav")) / 1024.0;
}

void BM_DefaultNewGame(benchmark::State& s) {
  Run(s, DefaultWorld(), 0);
}
void BM_DefaultSave(benchmark::State& s) {
  Run(s, DefaultWorld(), 1);
}
void BM_DefaultLoad(benchmark::State& s) {
  Run(s, DefaultWorld(), 2);
}
void BM_DefaultAll(benchmark::State& s) {
  Run(s, DefaultWorld(), 3);
}
void BM_GeneratedNewGame(benchmark::State& s) {
  Run(s, GeneratedWorld(), 0);
}
void BM_GeneratedSave(benchmark::State& s) {
  Run(s, GeneratedWorld(), 1);
}
void BM_GeneratedLoad(benchmark::State& s) {
  Run(s, GeneratedWorld(), 2);
}
void BM_GeneratedAll(benchmark::State& s) {
  Run(s, GeneratedWorld(), 3);
}

BENCHMARK(BM_DefaultNewGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedNewGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
