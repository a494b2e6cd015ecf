// Parses a generated script set of about 5 MB (units, powers, spots,
// skills, events with nested conditions, a context block) into a fresh
// database, the way the loading phase reads a large scenario.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/TextCodec.h"
#include "script/reader/ScriptFileReader.h"
#include "script/tree/ScriptDatabase.h"

namespace {

// Forty unit blocks. File number and index both go into the id, so no two units of the set share a
// name, while the parents base0 to base6 are defined nowhere in it.
std::string UnitFile(int file) {
  // Text with Japanese in it is converted from UTF-8 to CP932; plain ASCII has the same bytes in
  // both and is appended as it is.
  std::string text = platform::Utf8ToCp932("// 人物の定義\n");
  for (int i = 0; i < 40; ++i) {
    std::string id = "u" + std::to_string(file) + "_" + std::to_string(i);
    text += "unit " + id + " : base" + std::to_string(i % 7) + " {\n";
    text += platform::Utf8ToCp932("  name = 武将" + std::to_string(i) + "\n");
    text += "  face = face_" + id + "\n  level = " + std::to_string(i % 50) + "\n";
    text += "  hp = 120\n  mp = 40\n  attack = 18\n  defense = 15\n  magic = 9\n";
    text += "  skill = fire, ice, thunder" + std::to_string(i % 5) + "\n";
    text += "  member = soldier*5, archer*3, captain\n";
    // The modulo keeps the first friend inside the same file: unit 39 names unit 0.
    text += "  friend = u" + std::to_string(file) + "_" + std::to_string((i + 1) % 40) +
            ", hero, rival\n";
    text += "  consti = hp*10, mp*5, attack\n  brave = 7\n  fkey = sword*2\n";
    // This value runs over a line break and is closed by the semicolon.
    text +=
        platform::Utf8ToCp932("  text = 長い説明文がここに続きます。 二行目も\n  続いています;\n");
    text += "}\n\n";
  }
  return text;
}

// Thirty events, each an if, else-if and else chain; the else branch nests deepest, with a battle
// block inside a while loop.
std::string EventFile(int file) {
  std::string text = "/* events of part " + std::to_string(file) + " */\n";
  for (int i = 0; i < 30; ++i) {
    text += "event ev" + std::to_string(file) + "_" + std::to_string(i) + " {\n";
    text += "  if (isAlive(taro) && count > 3 || (turn + 2) * 3 >= limit) {\n";
    text += platform::Utf8ToCp932("    msg(太郎, 戦いが始まる)\n");
    text += "    addUnit(p1, soldier, 5)\n";
    text += "  } else if (getTurn() == " + std::to_string(i) + ") {\n";
    text += "    rif (a != b) {\n      talk(jiro, @name)\n    }\n";
    text += "  } else {\n";
    text +=
        "    while (n < 10) {\n      setVar(n, n + 1)\n      battle {\n        go()\n      }\n    "
        "}\n";
    text += "  }\n  storeAllSpot(list)\n}\n\n";
  }
  return text;
}

std::string SpotFile(int file) {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    text += "spot s" + std::to_string(file) + "_" + std::to_string(i) + " {\n";
    text += "  name = spot" + std::to_string(i) + "\n  x = " + std::to_string(i * 32) +
            "\n  y = " + std::to_string(i * 16) + "\n";
    text += "  monster = goblin*4, orc*2\n  gain = 100\n  castle = 30\n";
    text += "}\npower p" + std::to_string(file) + "_" + std::to_string(i) + " {\n";
    // The list goes on to the next line after its comma. The second entry is s0_0 for every power,
    // so p0_0 names that spot twice.
    text += "  spot = s" + std::to_string(file) + "_" + std::to_string(i) + ",\n    s0_0 ;\n";
    text += "  diplo = p0_0*50, p0_1*20\n  master = leader\n}\n";
  }
  return text;
}

// Built on the first call and kept until exit, so both benchmarks read the same texts and the
// generating stays outside their timed loops.
const std::vector<std::string>& ScriptSet() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> result;
    std::string context = "context {\n";
    for (int i = 0; i < 220; ++i) {
      context += "  setting_" + std::to_string(i) + " = " + std::to_string(i * 3) + "\n";
    }
    result.push_back(context + "}\n");
    std::size_t total = result.front().size();
    // The size is tested once per round of three texts, so the set ends at or somewhat past
    // 5,000,000 bytes. The rising file number keeps the names of different rounds apart.
    for (int file = 0; total < 5 * 1000 * 1000; ++file) {
      // The elements of the braced list are const, so each text is copied out before it can be
      // moved on. Its size must be added before the move, which leaves the string's content
      // unspecified.
      for (std::string text : {UnitFile(file), EventFile(file), SpotFile(file)}) {
        total += text.size();
        result.push_back(std::move(text));
      }
    }
    return result;
  }();
  return files;
}

void BM_ParseScriptSet(benchmark::State& state) {
  const std::vector<std::string>& files = ScriptSet();
  std::int64_t bytes = 0;
  for (const std::string& file : files) bytes += static_cast<std::int64_t>(file.size());
  for (auto _ : state) {
    // A new database each round, so that every parse starts from an empty one; it is on the heap
    // so that it can be released while the clock is stopped.
    auto database = std::make_unique<ScriptDatabase>();
    ScriptFileReader reader(*database);
    reader.BeginPass(false);
    for (const std::string& file : files) {
      if (reader.ParseText(file)) state.SkipWithError("the generated script did not parse");
    }
    benchmark::DoNotOptimize(database->Kinds().size());
    // Releasing the database happens once at exit; it is not parsing.
    state.PauseTiming();
    database.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  // The size of one round in millions of bytes, not a rate; the throughput comes from the line
  // above.
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ParseScriptSet)->Unit(benchmark::kMillisecond);

// Releasing the database of that parse; it should cost no more than the
// parse.
void BM_ReleaseScriptSet(benchmark::State& state) {
  const std::vector<std::string>& files = ScriptSet();
  for (auto _ : state) {
    state.PauseTiming();
    auto database = std::make_unique<ScriptDatabase>();
    {
      // The inner scope ends the reader before the clock starts again, which leaves only the
      // database's release to be timed.
      ScriptFileReader reader(*database);
      reader.BeginPass(false);
      for (const std::string& file : files) {
        if (reader.ParseText(file)) state.SkipWithError("the generated script did not parse");
      }
    }
    state.ResumeTiming();
    database.reset();
  }
}
BENCHMARK(BM_ReleaseScriptSet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
