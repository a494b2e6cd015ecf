// What registering a scenario's font file costs against the steps its
// weighing is charged (platform/gdi/fontfile/WeighingBudget.h): for each
// file the steps ("steps") and the time a step takes ("ns_per_step"). A
// step of a CFF glyph's charstring takes some 6 ns; every other kind of
// work is charged by its bytes at a rate that keeps it at or under that,
// so that the list's budget bounds the time it takes. The generated files
// each stress one kind of work: bytes read, WOFF unpacking, TrueType
// outlines, a character map, charstrings, name records. Real fonts are measured from
// FONT_BENCH_FILES (paths separated by ':'), each file registered whole
// with a budget of its own, e.g. with FONT_BENCH_FILES set to
// /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc, run
//   build/bench/bench_FontWeighingBench --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/gdi/fontfile/CharstringWeigher.h"
#include "platform/gdi/fontfile/WeighingBudget.h"
#include "support/CffFiles.h"
#include "support/TrueTypeFiles.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchFolder() {
  const fs::path folder = fs::temp_directory_path() / "engine_font_weighing_bench";
  fs::create_directories(folder);
  return folder;
}

std::string Written(const std::string& name, const std::string& bytes) {
  const fs::path path = BenchFolder() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// Bytes that compress about as well as a font's tables do.
std::string Noise(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>(random() % 16 == 0 ? random() : i / 64);
  return bytes;
}

// A CFF font whose glyphs each call subroutines that call others, some
// 16,000 calls in all.
std::string HeavyCff(int glyphs) {
  testsupport::CffFont font;
  for (int level = 0; level < 3; ++level) {
    std::string body;
    for (int i = 0; i < 25; ++i) body += std::to_string(level + 1 - 107) + " callgsubr ";
    font.globalSubrs.push_back(testsupport::Charstring(body + "return"));
  }
  font.globalSubrs.push_back(testsupport::Charstring("return"));
  font.charstrings.push_back(testsupport::Charstring("endchar"));
  for (int i = 1; i < glyphs; ++i)
    font.charstrings.push_back(testsupport::Charstring("0 0 rmoveto -107 callgsubr endchar"));
  return testsupport::OpenTypeCffFont(font);
}

// Registers the file with a budget of its own, every iteration afresh.
void Register(benchmark::State& state, const std::string& path) {
  std::uint64_t steps = 0;
  for (auto _ : state) {
    platform::ClearPrivateFontFiles();
    platform::WeighingBudget budget(UINT64_MAX);
    const platform::FontFileOutcome outcome = platform::RegisterPrivateFontFile(path, budget);
    if (outcome != platform::FontFileOutcome::Registered) {
      state.SkipWithError(("refused: " + path).c_str());
      break;
    }
    steps = UINT64_MAX - budget.Left();
  }
  platform::ClearPrivateFontFiles();
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["ns_per_step"] = benchmark::Counter(
      static_cast<double>(steps) * static_cast<double>(state.iterations()) * 1e-9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::vector<std::pair<std::string, std::string>> Files() {
  std::vector<std::pair<std::string, std::string>> files;
  // Read whole, left out of the copy.
  testsupport::TrueTypeFace read = testsupport::PlainFace("Bench Read");
  read.tables["GSUB"] = Noise(std::size_t{64} << 20);
  const std::string readFont = testsupport::TrueTypeFont(read);
  files.emplace_back("read 64 MB", Written("read.ttf", readFont));
  files.emplace_back("unpacked 64 MB", Written("unpacked.woff", testsupport::WoffFont(readFont)));
  // Outlines: 60,000 glyphs.
  testsupport::TrueTypeFace outlines = testsupport::PlainFace("Bench Outlines");
  outlines.glyphs.resize(60000, outlines.glyphs.front());
  files.emplace_back("outlines 60000 glyphs",
                     Written("outlines.ttf", testsupport::TrueTypeFont(outlines)));
  files.emplace_back("character map 1000000 groups",
                     Written("map.ttf", testsupport::TrueTypeFont(
                                            testsupport::WideMapFace("Bench Wide", 1'000'000))));
  files.emplace_back("charstrings 500 glyphs", Written("heavy.otf", HeavyCff(500)));
  // Name tables of 65,535 family records, each giving one text: the
  // records' text decoded again and again, a name passed over (510 bytes,
  // some 380 in UTF-8) or kept (300 bytes).
  for (const std::uint16_t text : {510, 300}) {
    std::vector<testsupport::TrueTypeFace> faces;
    for (int face = 0; face < 16; ++face) {
      testsupport::TrueTypeFace named = testsupport::PlainFace("Bench Names");
      named.tables["name"] = testsupport::NameRecordsTable(65535, text) + std::string(face, ' ');
      faces.push_back(named);
    }
    files.emplace_back("name records 16 faces 65535 records of " + std::to_string(text) + " bytes",
                       Written("names" + std::to_string(text) + ".ttc",
                               testsupport::TrueTypeCollection(faces, 16)));
  }
  // 128 faces each giving 64 family names of 255 letters alike but for
  // their last five: decoded, and walked down the index of names.
  std::vector<testsupport::TrueTypeFace> named;
  for (int face = 0; face < 128; ++face) {
    std::vector<std::string> names;
    for (int name = 0; name < 64; ++name)
      names.push_back(std::string(250, 'n') + std::to_string(100000 + face * 100 + name).substr(1));
    testsupport::TrueTypeFace one = testsupport::PlainFace("Bench Named");
    one.tables["name"] = testsupport::FamilyNameTable(names, 64);
    named.push_back(one);
  }
  files.emplace_back("family names 128 faces of 64 names of 255 letters",
                     Written("named.ttc", testsupport::TrueTypeCollection(named, 128)));
  if (const char* listed = std::getenv("FONT_BENCH_FILES")) {
    std::stringstream paths(listed);
    for (std::string path; std::getline(paths, path, ':');)
      if (!path.empty()) files.emplace_back(fs::path(path).filename().string(), path);
  }
  return files;
}

const bool kRegistered = [] {
  for (const auto& [name, path] : Files()) {
    benchmark::RegisterBenchmark(("BM_Register/" + name).c_str(), [path = path](
                                                                      benchmark::State& state) {
      Register(state, path);
    })->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
