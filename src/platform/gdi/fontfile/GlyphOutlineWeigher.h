#pragma once

// Weighs the glyph outlines of a file's TrueType faces (the glyf and loca
// tables) before any font library loads a glyph: what each glyph expands
// to with the glyphs it is composed of, how deeply they nest, and whether
// a glyph contains itself. A font library expands a composite glyph by
// loading each of its components in turn, so that a few hundred bytes of
// glyphs each made of two copies of the one before would cost it 2^40
// loads; the weighing instead weighs each glyph once.
//
// Each glyph's outline is weighed for its drawing too (kMostGlyphOutlineEms):
// a simple glyph's points are read once, a composite's length bounded from
// its components' by its transforms.
//
// The weighing of one file looks at no more than twice the file's bytes,
// whatever its faces and glyphs claim: faces sharing their tables (a
// collection's usual way) are weighed once, and glyphs whose data overlap
// so that the weighing would look at more are refused as damaged.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/fontfile/FontFileBounds.h"
#include "platform/gdi/fontfile/FontFileBytes.h"

namespace platform {

// A face's glyph outlines, as its table directory and head and maxp
// tables give them.
struct GlyphTables {
  FontBytes glyf;
  FontBytes loca;
  bool longOffsets = false;         // the head's index to location format
  std::uint32_t glyphs = 0;         // as maxp counts them
  std::uint32_t unitsPerEm = 1000;  // the head's
};

struct WeighedOutlines {
  FontFileOutcome outcome = FontFileOutcome::Damaged;
  // Where each of the face's glyphs starts in glyf, and one past the last
  // (maxp's count of glyphs, and one): the locations weighed. Glyphs the
  // loca table holds no location for are empty. The copy the font library
  // reads carries exactly these, so that it loads what was weighed.
  std::shared_ptr<const std::vector<std::uint32_t>> starts;
};

class GlyphOutlineWeigher {
 public:
  // fileBytes: the size of the file the tables come from (unpacked, for a
  // WOFF file), which sets what its weighing may look at.
  explicit GlyphOutlineWeigher(std::uint64_t fileBytes);

  // Registered (with the locations), GlyphsTooComplex (a glyph past
  // kMostGlyphParts or kMostComponentDepth, or one that contains itself),
  // OutlinesTooLong (a glyph that weighs past kMostGlyphOutlineEms to draw)
  // or Damaged (glyph data the weighing would look at past its share).
  WeighedOutlines Weigh(const GlyphTables& tables);

 private:
  // Bytes the file's weighing may still look at.
  std::uint64_t budget_ = 0;
  struct Weighed {
    const std::uint8_t* glyf;
    std::size_t glyfBytes;
    const std::uint8_t* loca;
    std::size_t locaBytes;
    bool longOffsets;
    std::uint32_t glyphs;
    std::uint32_t unitsPerEm;
    WeighedOutlines outlines;
  };
  std::vector<Weighed> weighed_;
  // Each simple glyph's outline length in font units, by where its data
  // lies in the file: read once whatever faces and glyphs share it.
  std::map<std::pair<const std::uint8_t*, std::size_t>, std::uint64_t> lengths_;
};

}  // namespace platform
