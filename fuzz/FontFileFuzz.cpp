// Feeds arbitrary bytes to the reader that weighs a scenario's font file
// before any font library opens it: the header, the collection's face list,
// each face's table directory, head, maxp, loca and glyf tables, composite
// glyphs among them. A damaged file is refused; the reader never crashes,
// hangs or reads outside a buffer, and what it keeps is what the font
// configuration may be given: the first face, then others in order, no more
// than the bound.
//
// Seeds: fuzz/font_corpus, fonts written by tests/support/TrueTypeFiles.h (a
// plain face, a tower of composites three deep, a composite made of a
// composite and a rectangle, a collection of two). The corpus folder must
// exist (libFuzzer does not make it):
//   mkdir -p fuzz/corpus_font
//   fuzz_FontFileFuzz -dict=fuzz/font.dict fuzz/corpus_font fuzz/font_corpus

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScratchFolder.h"
#include "platform/gdi/FontFileHeader.h"

namespace {

const std::string& FontPath() {
  static const std::string path = (ScratchFolder("font_fuzz") / "input.ttf").string();
  return path;
}

void CheckKept(const platform::FontFileFaces& found) {
  if (found.outcome != platform::FontFileOutcome::Registered) {
    if (!found.faces.empty()) std::abort();
    return;
  }
  if (!found.sfnt) {
    if (!found.faces.empty()) std::abort();
    return;
  }
  if (found.faces.empty() || found.faces.front() != 0) std::abort();
  if (found.faces.size() > platform::kMostFontFaces) std::abort();
  for (std::size_t i = 1; i < found.faces.size(); ++i)
    if (found.faces[i] <= found.faces[i - 1]) std::abort();
  if (found.faces.back() >= platform::kMostFontFaces) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = FontPath();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool whole = std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !whole) return 0;
  CheckKept(platform::ReadFontFileFaces(path));
  return 0;
}
