// What finding a scenario's face by its family name costs
// (platform::FindPrivateFont) with one file registered and with 940 links
// to it: a collection of 128 faces, each giving 64 names of 255 letters
// that differ from the name asked for only in their last five. The font
// cache asks three times for a font it opens. Each look-up's name
// comparisons are counted ("compared").
//   build/bench/bench_FontLookupBench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "support/TrueTypeFiles.h"

namespace {

namespace fs = std::filesystem;

const std::string& Stem() {
  static const std::string stem = "Bench" + std::string(245, 'x');
  return stem;
}

std::string NameOf(int face, int name) {
  return Stem() + std::to_string(100000 + face * 100 + name).substr(1);
}

// The folder holding the collection and its links, written once.
fs::path Folder() {
  static const fs::path folder = [] {
    const fs::path made = fs::temp_directory_path() / "engine_font_lookup_bench";
    fs::remove_all(made);
    fs::create_directories(made);
    std::vector<testsupport::TrueTypeFace> faces;
    for (int face = 0; face < 128; ++face) {
      std::vector<std::string> names;
      for (int name = 0; name < 64; ++name) names.push_back(NameOf(face, name));
      testsupport::TrueTypeFace one = testsupport::PlainFace("Bench");
      one.tables["name"] = testsupport::FamilyNameTable(names, 64);
      faces.push_back(one);
    }
    std::ofstream(made / "link0.ttc", std::ios::binary)
        << testsupport::TrueTypeCollection(faces, 128);
    for (int i = 1; i < 940; ++i)
      fs::create_hard_link(made / "link0.ttc", made / ("link" + std::to_string(i) + ".ttc"));
    return made;
  }();
  return folder;
}

void LookUp(benchmark::State& state, const std::string& family) {
  platform::ClearPrivateFontFiles();
  const auto entries = static_cast<int>(state.range(0));
  for (int i = 0; i < entries; ++i) {
    const fs::path file = Folder() / ("link" + std::to_string(i) + ".ttc");
    platform::WeighingBudget budget(UINT64_MAX);
    if (platform::RegisterPrivateFontFile(file.string(), budget) !=
        platform::FontFileOutcome::Registered) {
      state.SkipWithError("refused");
      return;
    }
  }
  std::uint64_t compared = 0;
  for (auto _ : state) {
    const std::uint64_t before = platform::PrivateFontNamesCompared();
    benchmark::DoNotOptimize(platform::FindPrivateFont(family));
    compared = platform::PrivateFontNamesCompared() - before;
  }
  state.counters["compared"] = static_cast<double>(compared);
  platform::ClearPrivateFontFiles();
}

void BM_LookUpMissing(benchmark::State& state) {
  LookUp(state, Stem() + "zzzzz");
}
BENCHMARK(BM_LookUpMissing)->Arg(1)->Arg(940);

void BM_LookUpFound(benchmark::State& state) {
  LookUp(state, NameOf(127, 63));
}
BENCHMARK(BM_LookUpFound)->Arg(1)->Arg(940);

}  // namespace

BENCHMARK_MAIN();
