#pragma once

// Weighs the glyph outlines of a file's TrueType faces (the glyf and loca
// tables) before any font library loads a glyph: what each glyph expands
// to with the glyphs it is composed of, how deeply they nest, and whether
// a glyph contains itself. A font library expands a composite glyph by
// loading each of its components in turn, so that a few hundred bytes of
// glyphs each made of two copies of the one before would cost it 2^40
// loads; the weighing instead weighs each glyph once.
//
// The weighing of one file reads and looks at no more than twice the
// file's bytes, whatever its faces and glyphs claim: faces sharing their
// tables (a collection's usual way) are weighed once, and glyphs whose data
// overlap so that the weighing would look at more are refused as damaged.

#include <cstdint>
#include <vector>

#include "platform/gdi/FontFileHeader.h"
#include "platform/sys/Files.h"

namespace platform {

// Where a face keeps its glyph outlines, as its table directory and head
// and maxp tables give them.
struct GlyphTables {
  std::uint64_t glyfAt = 0;
  std::uint64_t glyfBytes = 0;
  std::uint64_t locaAt = 0;
  std::uint64_t locaBytes = 0;
  bool longOffsets = false;  // the head's index to location format
  std::uint32_t glyphs = 0;  // as maxp counts them
  bool operator==(const GlyphTables&) const = default;
};

class GlyphOutlineWeigher {
 public:
  // file: the font file, open; its tables already found within it.
  explicit GlyphOutlineWeigher(OpenedFile& file);

  // Registered, GlyphsTooComplex (a glyph past kMostGlyphParts or
  // kMostComponentDepth, or one that contains itself) or Damaged (glyph
  // data the weighing would read past its share of the file).
  FontFileOutcome Weigh(const GlyphTables& tables);

 private:
  OpenedFile& file_;
  // Bytes the file's weighing may still read or look at.
  std::uint64_t budget_ = 0;
  std::vector<std::pair<GlyphTables, FontFileOutcome>> weighed_;
  // The last glyf table read, kept for faces that share it.
  std::uint64_t glyfAt_ = 0;
  std::vector<std::uint8_t> glyf_;
  bool glyfRead_ = false;
};

}  // namespace platform
