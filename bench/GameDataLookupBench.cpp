// Definition lookups as the per-frame code of windows and battles makes
// them: cached context getters, and single values found along a chain of
// parents.

#include <benchmark/benchmark.h>

#include <string>

#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"

namespace {

// A context block of 250 settings and 200 units, each the child of a
// 10-deep class-like chain of unit definitions.
std::string Scripts() {
  std::string text = "context {\n";
  for (int i = 0; i < 250; ++i)
    text += " key" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  text += "}\n";
  for (int i = 0; i < 10; ++i) {
    text += "unit base" + std::to_string(i);
    if (i < 9) text += " : base" + std::to_string(i + 1);
    text += " {\n hp" + std::to_string(i) + " = " + std::to_string(i) + "\n}\n";
  }
  for (int i = 0; i < 200; ++i) {
    text += "unit u" + std::to_string(i) + " : base0 {\n name = n\n}\n";
  }
  return text;
}

GameData& Data() {
  static GameData data;
  static bool loaded = [] {
    ScriptFileReader reader(data.Database());
    reader.BeginPass(false);
    return !reader.ParseText(Scripts(), "bench.dat");
  }();
  (void)loaded;
  return data;
}

void BM_ContextIntCached(benchmark::State& state) {
  GameData& data = Data();
  data.GetContextInt("key120", 0);
  for (auto _ : state) benchmark::DoNotOptimize(data.GetContextInt("key120", 0));
}
BENCHMARK(BM_ContextIntCached);

void BM_ContextStringCached(benchmark::State& state) {
  GameData& data = Data();
  data.GetContextString("key7", "");
  for (auto _ : state) benchmark::DoNotOptimize(data.GetContextString("key7", "").size());
}
BENCHMARK(BM_ContextStringCached);

void BM_PropertyTenParentsUp(benchmark::State& state) {
  GameData& data = Data();
  for (auto _ : state) benchmark::DoNotOptimize(data.GetProperty("u150+3", "hp9", "unit").number);
}
BENCHMARK(BM_PropertyTenParentsUp);

void BM_ScenarioPropertyOwnKey(benchmark::State& state) {
  GameData& data = Data();
  data.SetScenarioName("s1");
  for (auto _ : state)
    benchmark::DoNotOptimize(data.GetScenarioProperty("u42", "name", "unit").number);
}
BENCHMARK(BM_ScenarioPropertyOwnKey);

}  // namespace

BENCHMARK_MAIN();
