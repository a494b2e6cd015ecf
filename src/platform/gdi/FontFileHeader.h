#pragma once

// What a font file's own header says, read before any font library opens
// it: the faces the file holds (a TrueType or OpenType file one, a
// collection as many as it lists), whether each face's tables lie within
// the file, how far its glyphs reach (the box its head table gives,
// against its em), and what its glyph outlines expand to
// (GlyphOutlineWeigher.h). Besides the outlines only the headers are read:
// a few small reads, never more than the table directories the file's size
// can hold.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A scenario's font file is refused from its size past this: a Japanese
// font takes some 4 to 20 MB (the system's IPA Gothic 6 MB), a collection
// of several some tens.
inline constexpr std::uint64_t kMostFontFileBytes = std::uint64_t{128} << 20;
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

enum class FontFileOutcome : std::uint8_t {
  Registered,        // kept (for the header reader: nothing found against it)
  NotAFont,          // missing, or nothing a font library can open
  TooLarge,          // past kMostFontFileBytes: refused from its size, unread
  TooManyFaces,      // a collection listing more than kMostFontFaces faces
  Damaged,           // a face listed, or the first face's tables, lie outside the file,
                     // or its glyphs' data overlap (GlyphOutlineWeigher.h)
  GlyphsTooLarge,    // the first face's glyph box reaches past kMostGlyphBoxEms
  GlyphsTooComplex,  // a glyph of the first face expands past kMostGlyphParts or
                     // kMostComponentDepth, or contains itself
};

struct FontFileFaces {
  FontFileOutcome outcome = FontFileOutcome::NotAFont;
  // A TrueType or OpenType file or collection. False for other formats,
  // whose faces the header does not tell (outcome Registered, faces empty).
  bool sfnt = false;
  // The faces kept, by index: those whose tables lie within the file and
  // whose glyph box and outlines stay within the bounds. The first face is always among
  // them when the outcome is Registered, since it is the face that fonts
  // open; the others only lend their names.
  std::vector<std::uint32_t> faces;
};

// path: the file on disk.
FontFileFaces ReadFontFileFaces(const std::string& path);

}  // namespace platform
