#pragma once

// What a scenario's font file may cost, and why one is refused. A font file
// is never handed to the font library as it lies on disk: the engine reads
// it, weighs every face it holds against these bounds, and draws from a copy
// it writes itself of the faces that pass (FontFileWeigher.h).

#include <cstdint>
#include "platform/memory/MemoryShares.h"

namespace platform {

// A scenario's font file is refused from its size past this: a Japanese
// font takes some 4 to 20 MB (the system's IPA Gothic 6 MB), a CJK
// collection of five regions up to 27.3 MB (Noto Serif CJK Bold). A WOFF file is refused when the
// tables it packs would unpack past it.
inline constexpr std::uint64_t kMostFontFileBytes = memshare::kFontFileRead;
// What the copies of every registered file may hold together: a game uses
// a handful of fonts, or one CJK collection.
inline constexpr std::uint64_t kMostRegisteredFontBytes = memshare::kFontCopies;
// A collection listing more faces than this is refused: one holds a few
// faces (a Gothic with its proportional and UI forms 3, a family for five
// regions 10, one of every weight and region some tens).
inline constexpr std::uint32_t kMostFontFaces = 128;
// A face whose glyph box reaches further than this many ems from the
// glyphs' origin is refused: the system's Japanese fonts reach 1 em, the
// furthest of its other fonts (a maths font's) 3.6 em.
inline constexpr std::int32_t kMostGlyphBoxEms = 8;
// A face any of whose glyphs, expanded with the glyphs it is composed of,
// holds more parts than this (its points, its contours and a part for each
// component taken in, however often) is refused, and so is one whose
// components nest deeper than kMostComponentDepth or a glyph that contains
// itself: a font library loads every component of a glyph it loads, so
// that glyphs of two copies of the one before, some tens deep, cost it
// hours. The system's Japanese fonts have no composite glyphs and at most
// 328 points a glyph; its other fonts at most 852 points, composites of
// 168 points, nested 4 deep.
inline constexpr std::uint32_t kMostGlyphParts = 65536;
inline constexpr std::uint32_t kMostComponentDepth = 16;
// A face any of whose glyphs would cost the font library's rasterizer past
// this to draw is refused. The rasterizer walks every pixel cell the outline
// crosses, and when its fixed pool of cells overflows it splits the rows
// into bands and walks the whole outline again for each: a glyph's drawing
// grows with its outline's length over the pixel grid and with its points,
// and faster than either at large heights. A glyph's drawing weight is the
// length of its outline in ems, taken as the sum of |dx| + |dy| over the
// segments between its points (control points included, which bound the
// curves through them; a composite's components by their transforms'
// norms), and an em for every kGlyphPartsPerEm of its parts (points,
// contours and components, as for kMostGlyphParts). The real fonts measured
// weigh at most 51 ems a glyph (a kanji of an antique Mincho of rough
// outlines; Noto Serif CJK 43, Latin, maths and brush fonts under 38). A
// zigzag of 32,000 points over 4 ems weighs 125,000 and took 0.6 s to draw
// at 26 pixels.
inline constexpr std::uint32_t kMostGlyphOutlineEms = 96;
inline constexpr std::uint32_t kGlyphPartsPerEm = 128;

// Whether a glyph whose outline is length font units long, of parts parts,
// draws within kMostGlyphOutlineEms in a face of that em.
inline bool OutlineWithinDrawingBound(std::uint64_t length, std::uint64_t parts,
                                      std::uint32_t unitsPerEm) {
  const std::uint64_t most = std::uint64_t{kMostGlyphOutlineEms} * kGlyphPartsPerEm * unitsPerEm;
  return length <= most && parts <= most && length * kGlyphPartsPerEm + parts * unitsPerEm <= most;
}
// A face one of whose glyphs' data (a TrueType glyph's bytes in glyf, a CFF
// glyph's charstring) takes more than this is refused: the font library
// copies a glyph's data whole each time it loads the glyph, however little
// of it the glyph uses. The real fonts' largest take 2.8 KB (Noto Serif
// CJK), 2.3 KB (DejaVu Sans), 2 KB (the brush fonts).
inline constexpr std::uint32_t kMostGlyphBytes = 64 << 10;
// What one reading of a scenario's list of font files may cost to weigh in
// all, in steps (WeighingBudget.h): some eight times what a Noto CJK
// collection costs, the costliest real font measured. A file whose
// weighing passes what is left is refused, and so is every file after.
inline constexpr std::uint64_t kMostFontListWeighingSteps = 1'000'000'000;
// A face whose opening makes the font library keep more than this is
// refused: the library keeps its own copy of what it reads whole of a face
// (its character map and metrics, a CFF face's strings and subroutines,
// these once for each subfont that names them), for every height the face
// is opened at. The real fonts measured keep at most 2.7 MB (the Noto CJK
// collections' faces), Japanese TrueType fonts 0.2 to 0.8 MB, Latin ones
// 0.1 to 0.3 MB.
inline constexpr std::uint64_t kMostFaceHeldBytes = memshare::kFontFaces;

// A face whose em is more than this many times its cell (the line from its
// ascender to its descender, as the font library reads them) is refused: a
// font's height asked for is its cell's, and a glyph's drawing grows with
// the em it is drawn at (past the rasterizer's pool with about its square),
// so that a face whose cell is a quarter em would draw every glyph at four
// times the em of a real font of that height. The real fonts measured have
// an em of 0.65 to 1.08 cells (the Japanese ones 0.69 to 1).
inline constexpr std::uint32_t kMostEmCells = 2;

enum class FontFileOutcome : std::uint8_t {
  Registered,            // kept (for a weighing: nothing found against it)
  NotAFont,              // missing, or nothing a font library can open
  TooLarge,              // past kMostFontFileBytes (read or unpacked): refused from its size
  TooManyFaces,          // a collection listing more than kMostFontFaces faces
  Damaged,               // a face listed, or the first face's tables, lie outside the file,
                         // or its glyphs' data overlap (GlyphOutlineWeigher.h)
  GlyphsTooLarge,        // the first face's glyph box reaches past kMostGlyphBoxEms
  GlyphsTooComplex,      // a glyph of the first face expands past kMostGlyphParts or
                         // kMostComponentDepth, or contains itself
  CharstringsTooCostly,  // a glyph's charstring, run, costs past kMostCharstringSteps
                         // (CharstringWeigher.h), or the face's past what weighing may cost
  OtherKind,             // a font of a kind the engine does not draw (Type 1, bitmap
                         // formats, WOFF2 …): FontFileKind names it
  NoOutlines,            // the first face holds only bitmaps or colour pictures
  NeedsHinting,          // the first face draws only with its own hinting programs run
  TooManyFonts,          // the registered files would hold past kMostRegisteredFontBytes
  OutlinesTooLong,       // a glyph of the first face weighs past kMostGlyphOutlineEms to draw,
                         // or its coordinates come from charstring arithmetic
  ListTooCostly,         // weighing it would pass what is left of the list's weighing budget
                         // (kMostFontListWeighingSteps)
  HoldsTooMuch,          // opening the first face would make the font library keep past
                         // kMostFaceHeldBytes
  GlyphsTooLong,         // a glyph's data in the first face takes past kMostGlyphBytes
  CellTooSmall,          // the first face's em is past kMostEmCells of its cell
};

}  // namespace platform
