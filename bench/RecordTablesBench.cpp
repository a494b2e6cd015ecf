// The record lookups the battle code makes whenever units fire, take damage
// or cancel missiles: a compiled skill served from the cache, and a unit
// found by its instance id; and, for comparison, compiling a skill afresh.

#include <benchmark/benchmark.h>

#include <string>

#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

// 300 skills of 20 keys each, and a class with 500 soldiers made from it.
std::string Scripts() {
  std::string text = "class soldier {\n level = 3\n}\n";
  for (int i = 0; i < 300; ++i) {
    text += "skill s" + std::to_string(i) +
            " {\n func = missile\n str = magic*80\n range = 200\n speed = 400\n"
            " image = fx\n anime = 4\n sound = attack\n w = 32\n h = 32\n a = 200\n"
            " homing = 1.5\n wave = on*3000, hold*4\n resize_x = 0.5\n color = 255, 0, 0\n"
            " bom = on\n knock = 8\n add = poison\n add_per = 30\n next = hit\n slow_per = 50\n}\n";
  }
  return text;
}

GameData& Data() {
  static GameData data;
  static bool loaded = [] {
    ScriptFileReader reader(data.Database());
    reader.BeginPass(false);
    bool ok = !reader.ParseText(Scripts(), "bench.dat");
    data.InitRecordTables();
    for (int i = 0; i < 500; ++i) data.CreateUnit("soldier", nullptr, false);
    for (int i = 0; i < 300; ++i) data.GetSkill("s" + std::to_string(i));
    return ok;
  }();
  (void)loaded;
  return data;
}

void CachedSkill(benchmark::State& state) {
  GameData& data = Data();
  const std::string name = "s150";
  for (auto _ : state) benchmark::DoNotOptimize(data.GetSkill(name));
}
BENCHMARK(CachedSkill);

void UnitById(benchmark::State& state) {
  GameData& data = Data();
  const std::string id = "soldier+250";
  for (auto _ : state) benchmark::DoNotOptimize(data.FindUnit(id));
}
BENCHMARK(UnitById);

void CompileSkill(benchmark::State& state) {
  GameData& data = Data();
  for (auto _ : state) {
    SkillData record;
    SkillData::Build(data, "s150", record);
    benchmark::DoNotOptimize(record.range);
  }
}
BENCHMARK(CompileSkill);

}  // namespace

BENCHMARK_MAIN();
