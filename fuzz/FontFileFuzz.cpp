// Feeds arbitrary bytes to the weighing of a scenario's font file, before
// any font library sees it: the container (a font, a collection, a WOFF
// file), each face's table directory, head, maxp, loca, glyf, CFF, cmap and
// name tables, composite glyphs and charstrings among them. A damaged file
// is refused; the weighing never crashes, hangs or reads outside a buffer,
// and what it keeps is a copy of no more faces than the bound, the file's
// first face first.
//
// Seeds: fuzz/font_corpus, fonts written by tests/support/TrueTypeFiles.h (a
// plain face, a tower of composites three deep, a composite made of a
// composite and a rectangle, a collection of two), and the max_* files, as
// large as an input may be (-max_len), written by build/bin/fontcases
// seeds (tools/fontcases/): libFuzzer grows its inputs slowly from the
// largest seed, and in six minutes from seeds of at most 21 KB none had
// grown past it. The corpus folder must exist (libFuzzer does not make it):
//   mkdir -p fuzz/corpus_font
//   fuzz_FontFileFuzz -max_len=262144 -dict=fuzz/font.dict fuzz/corpus_font fuzz/font_corpus

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/fontfile/FontFileWeigher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::WeighedFontFile weighed = platform::WeighFontFile({data, size});
  if (weighed.outcome != platform::FontFileOutcome::Registered) {
    if (!weighed.faces.empty() || !weighed.drawn.empty()) std::abort();
    return 0;
  }
  if (weighed.faces.empty() || weighed.faces.front().fileIndex != 0) std::abort();
  if (weighed.faces.size() > platform::kMostFontFaces) std::abort();
  for (std::size_t i = 0; i < weighed.faces.size(); ++i) {
    if (weighed.faces[i].index != i) std::abort();
    if (i > 0 && weighed.faces[i].fileIndex <= weighed.faces[i - 1].fileIndex) std::abort();
  }
  return 0;
}
