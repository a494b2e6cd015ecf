#pragma once

// Weighs the glyph charstrings of a CFF-flavoured OpenType face (sfnt
// 'OTTO', table 'CFF ' or 'CFF2') before the font library loads a glyph.
// FreeType interprets a glyph's charstring on every load; it bounds how
// deeply subroutines nest but not how often they are called, so that a font
// of 2 KB whose glyphs call a subroutine that calls the next one fifty
// times, twelve deep, costs it most of a second a glyph. The weighing runs
// every glyph's charstring through an interpreter that takes the library's
// path (its number encodings, subroutine biases and nesting, hint mask
// lengths, accent compositions and errors) and counts the steps, without
// drawing: a face with a glyph past kMostCharstringSteps is refused, and so
// is one whose glyphs together pass kMostCharstringWeighingSteps, which
// bounds the weighing itself.
//
// Values that come out of arithmetic (or of the random operator) are not
// all computed: a subroutine call, roll, blend, vsindex or accent
// composition that takes an unknown one refuses the face, as no real font
// computes them. Where FreeType would fail on a value of the wrong kind
// (a real number as a subroutine number), the glyph ends as it does.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/fontfile/WeighingBudget.h"

namespace platform {

// Per glyph: the library's work for one glyph load is at most some
// constant times this. The costliest glyph of the real CFF fonts measured
// (Noto Sans and Serif CJK, TeX Gyre, Cantarell) takes 12,829 steps, the
// costliest CJK glyph 8,749, the median CJK glyph 500 to 1,000.
inline constexpr std::uint32_t kMostCharstringSteps = 65536;
// Per face: what weighing every glyph may cost in all (each glyph counting
// at least 64 steps however short), so that the weighing stays bounded.
// A whole CJK face of 65,535 glyphs takes 36 to 71 million steps, 0.3 to
// 0.6 s; the bound takes 1 to 2 s whatever the glyphs hold.
inline constexpr std::uint64_t kMostCharstringWeighingSteps = 192'000'000;

// TooLong: a glyph whose outline weighs past kMostGlyphOutlineEms
// (FontFileBounds.h) to draw, or whose coordinates come out of arithmetic,
// so that its drawing cannot be weighed.
enum class CharstringWeight : std::uint8_t { Within, TooCostly, TooLong, Damaged };

struct CharstringWeighing {
  CharstringWeight weight = CharstringWeight::Damaged;
  std::uint32_t glyphs = 0;     // glyphs weighed
  std::uint64_t steps = 0;      // steps taken in all
  std::uint32_t mostSteps = 0;  // the costliest glyph's steps
};

// table: the bytes of an OpenType face's 'CFF ' table (cff2 false) or
// 'CFF2' table (cff2 true), exactly the bytes the font library will read:
// FreeType reads a face's CFF data through the file's stream, so these run
// from the table's start to the file's end. FreeType takes 'CFF2' when a
// face has both.
// unitsPerEm: the face's em (its head's), which the drawing bound weighs
// the glyphs' outlines by. budget: looked at every kStepsBetweenStops
// steps, the weighing ending as TooCostly once it was asked to stop (its
// steps are charged by the caller, once run).
inline constexpr std::uint64_t kStepsBetweenStops = std::uint64_t{1} << 20;
CharstringWeighing WeighCharstrings(std::span<const std::uint8_t> table, bool cff2,
                                    std::uint32_t unitsPerEm = 1000,
                                    WeighingBudget* budget = nullptr);

// One glyph as the weighing runs it, for comparison with the library's
// own loading.
struct CharstringRun {
  CharstringWeight weight = CharstringWeight::Within;  // TooCostly past the bound
  std::uint32_t steps = 0;
  bool failed = false;         // the library reports an error loading it
  std::int32_t points = -1;    // the outline's points when loaded unscaled, or -1
  std::int32_t contours = -1;  // when arithmetic made a coordinate unknown
  std::int64_t length = -1;    // the outline's (Outline::Length), or -1 likewise
};

// Every glyph's run, each with the subfont the library's FDSelect names
// first; nothing when the table is damaged.
std::optional<std::vector<CharstringRun>> RunCharstrings(std::span<const std::uint8_t> table,
                                                         bool cff2);

}  // namespace platform
