// Does with arbitrary bytes what the game does with a scenario's font file:
// registers it (the weighing, the copy written, the font library's look at
// the copy), then opens each face it made known at the heights the game
// asks for, bold and one bit deep too, and measures and draws lines of
// Latin, kana and kanji text, short and long. Besides crashes and reads
// outside a buffer, a font whose registering or drawing is slow is a
// finding: run it with a time limit per input that a real font is far
// below (a real Japanese font takes some tens of milliseconds here under
// the sanitizers, the seeds a few, the heaviest outline the weighing lets
// through some hundreds). Inputs may be as large as a glyph of the most
// points the library loads (32,767, some 164 KB) and its tables:
//   mkdir -p fuzz/corpus_font_draw
//   fuzz_FontDrawFuzz -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
//     -dict=fuzz/font.dict fuzz/corpus_font_draw fuzz/font_corpus
//
// Seeds: fuzz/font_corpus (TrueType fonts, a collection, a WOFF file and a
// CFF font written by the tests' font writers; heavy_comb.ttf and
// heavy_comb.otf, a comb of teeth an em tall weighing just under the
// drawing bound, TrueType and CFF; zigzag.ttf, 2,000 teeth past it; and
// the max_* files, each as large as an input may be, written by
// build/bin/fontcases seeds: combs, a wide character map, name records
// giving one text, CFF glyphs, 128 faces).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/sys/TextCodec.h"

namespace {

const std::string& FontPath() {
  static const std::string path = (ScratchFolder("font_draw_fuzz") / "input.ttf").string();
  return path;
}

// The lines drawn: what the game's windows and talks hold.
const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> made = {
        "turn 5", "AVAWAY fi fl 0123456789 +-*/()[]",
        platform::Utf8ToCp932("アルテア王国の軍資金は１０８０、ユニット数３１。"),
        platform::Utf8ToCp932("「戦略中…」ｶﾀｶﾅ　全角　ＡＢＣ")};
    std::string longLine;
    while (longLine.size() < 600) longLine += made[2] + made[1];
    made.push_back(longLine);
    return made;
  }();
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = FontPath();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool whole = std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !whole) return 0;
  platform::ClearPrivateFontFiles();
  if (platform::RegisterPrivateFontFile(path) != platform::FontFileOutcome::Registered) return 0;
  std::vector<std::string> families = platform::PrivateFontFamilies();
  if (families.size() > 3) families.resize(3);
  for (const std::string& family : families) {
    const std::string face = platform::Utf8ToCp932(family);
    for (std::int32_t height : {10, 12, 16, 20, 26, -12}) {
      for (const platform::FontSpec& spec :
           {platform::FontSpec{face, height}, platform::FontSpec{face, height, 700, true},
            platform::FontSpec{face, height, 400, false, false}}) {
        const auto font = platform::Font::Create(spec);
        for (const std::string& line : Lines()) {
          font->Measure(line);
          font->Render(line);
        }
      }
    }
  }
  platform::ClearPrivateFontFiles();
  return 0;
}
