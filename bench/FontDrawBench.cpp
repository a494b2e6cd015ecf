// What drawing the game's lines costs in a scenario's font at the heights
// the game draws (the windows' 10 to 26 pixels, the titles' 40 and 50, a
// talk's 26 and, asked by a script, up to 133 characters high), measured
// and rendered as the windows do (platform::Font::Measure, Render):
//   - Heaviest: the costliest face the weighing accepts, every glyph a
//     comb of teeth an em tall weighing just under kMostGlyphOutlineEms,
//     its glyph numbers sharing their low byte, so that the font library's
//     256-slot glyph cache keeps none of them and every line is rasterized
//     anew at each drawing, and its cell the smallest accepted
//     (kMostEmCells to the em), so that it draws at the largest em;
//   - ScenarioIpaPGothic: IPA P Gothic registered as a scenario's font (its
//     weighed copy, drawn unhinted);
//   - SystemIpaGothic: the system's IPA Gothic, hinted and shaped in full.
// The heaviest face's time over the real fonts' is what a scenario's font
// can make the game's drawing cost at most.
//   build/bench/bench_FontDrawBench --benchmark_filter=Lines

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/gdi/fontfile/FontFileBounds.h"
#include "platform/sys/TextCodec.h"
#include "support/TrueTypeFiles.h"

namespace {

constexpr const char* kIpaPGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// The game's lines: a window's Latin, kana and kanji, a status line.
const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = {
      platform::Utf8ToCp932("ガルド帝国 61 +1060"), "turn 5  AVAWAY 0123456789",
      platform::Utf8ToCp932("アルテア王国の軍資金は１０８０、ユニット数３１。"),
      platform::Utf8ToCp932("「戦略中…」騎士団長は北の砦へ向かった")};
  return lines;
}

// Every character of the lines, once.
std::vector<char32_t> LineCharacters() {
  std::vector<char32_t> characters;
  for (const std::string& line : Lines()) {
    const std::string utf8 = platform::Cp932ToUtf8(line);
    for (std::size_t i = 0; i < utf8.size();) {
      std::uint32_t code = 0;
      const std::size_t length = platform::Utf8CharacterAt(utf8, i, code);
      if (length == 0) break;
      i += length;
      if (code != ' ' && std::find(characters.begin(), characters.end(), code) == characters.end())
        characters.push_back(static_cast<char32_t>(code));
    }
  }
  return characters;
}

// A comb of teeth an em tall across an em, as many as keep its drawing
// weight (its length in ems, and an em for every kGlyphPartsPerEm parts)
// under the bound: each tooth's sides cross every row of the glyph.
testsupport::TrueTypeGlyph Comb(std::int16_t unitsPerEm) {
  const double most = platform::kMostGlyphOutlineEms - 1.0;
  int teeth = 1;
  // Each tooth: two sides of about an em and two points.
  while ((2.0 * (teeth + 1) + 2.0) + (2.0 * (teeth + 1) + 2) / platform::kGlyphPartsPerEm < most)
    ++teeth;
  return testsupport::CombGlyph(teeth, unitsPerEm, unitsPerEm);
}

// The heaviest face: the lines' characters on combs numbered 256 apart.
std::string HeaviestFont() {
  testsupport::TrueTypeFace face;
  face.family = "Heaviest Comb";
  // A cell of 1 / kMostEmCells em: four fifths above the baseline.
  const auto cell = static_cast<std::int16_t>(face.unitsPerEm / platform::kMostEmCells);
  face.ascender = static_cast<std::int16_t>(cell * 4 / 5);
  face.descender = static_cast<std::int16_t>(face.ascender - cell);
  const std::vector<char32_t> characters = LineCharacters();
  const testsupport::TrueTypeGlyph comb = Comb(static_cast<std::int16_t>(face.unitsPerEm));
  testsupport::TrueTypeGlyph filler;  // the default rectangle, mapped to nothing
  for (std::size_t i = 0; i < characters.size(); ++i) {
    // Glyph numbers 256 * i + 2: glyph 0 is the empty one, 1 a filler.
    while (face.glyphs.size() < 256 * i + 1) face.glyphs.push_back(filler);
    face.glyphs.push_back(comb);
    face.glyphs.back().characters = {characters[i]};
  }
  return testsupport::TrueTypeFont(face);
}

struct Fonts {
  Fonts() {
    folder =
        std::filesystem::temp_directory_path() / ("font_draw_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path heaviest = folder / "heaviest.ttf";
    std::ofstream(heaviest, std::ios::binary) << HeaviestFont();
    heaviestRegistered = platform::RegisterPrivateFontFile(heaviest.string()) ==
                         platform::FontFileOutcome::Registered;
    ipaRegistered =
        platform::RegisterPrivateFontFile(kIpaPGothic) == platform::FontFileOutcome::Registered;
  }
  ~Fonts() {
    platform::ClearPrivateFontFiles();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  std::filesystem::path folder;
  bool heaviestRegistered = false;
  bool ipaRegistered = false;
};

Fonts& TheFonts() {
  static Fonts fonts;
  return fonts;
}

void DrawLines(benchmark::State& state, const char* face, bool registered) {
  if (!registered) {
    state.SkipWithError("font not registered");
    return;
  }
  platform::FontSpec spec;
  spec.face = face;
  spec.height = static_cast<std::int32_t>(state.range(0));
  const auto font = platform::Font::Create(spec);
  if (font->FilePath().empty()) {
    state.SkipWithError("font not found");
    return;
  }
  for (auto _ : state) {
    for (const std::string& line : Lines()) {
      benchmark::DoNotOptimize(font->Measure(line));
      benchmark::DoNotOptimize(font->Render(line));
    }
  }
}

void BM_LinesHeaviest(benchmark::State& state) {
  DrawLines(state, "Heaviest Comb", TheFonts().heaviestRegistered);
}
void BM_LinesScenarioIpaPGothic(benchmark::State& state) {
  DrawLines(state, "IPAPGothic", TheFonts().ipaRegistered);
}
void BM_LinesSystemIpaGothic(benchmark::State& state) {
  DrawLines(state, "IPAGothic", true);
}

void GameHeights(benchmark::internal::Benchmark* bench) {
  for (int height : {10, 12, 16, 26, 40, 50, -133}) bench->Arg(height);
  bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_LinesHeaviest)->Apply(GameHeights);
BENCHMARK(BM_LinesScenarioIpaPGothic)->Apply(GameHeights);
BENCHMARK(BM_LinesSystemIpaGothic)->Apply(GameHeights);

}  // namespace

BENCHMARK_MAIN();
