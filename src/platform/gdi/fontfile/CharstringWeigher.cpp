#include "platform/gdi/fontfile/CharstringWeigher.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/fontfile/CffTables.h"
#include "platform/gdi/fontfile/CharstringCall.h"
#include "platform/gdi/fontfile/FontFileBounds.h"

namespace platform {

namespace {

using charstring::CharstringCall;
using charstring::GlyphLoad;
using charstring::Outline;
using charstring::Stop;

// What a glyph costs the weighing however short its charstring: a table of
// millions of empty glyphs is weighed within the face's bound too.
constexpr std::uint64_t kGlyphWeighingSteps = 64;

struct GlyphResult {
  std::uint64_t steps = 0;
  Stop stop = Stop::None;
  std::int32_t points = -1;
  std::int32_t contours = -1;
  std::int64_t length = -1;
};

// outline: kept from glyph to glyph, so that its storage is reused.
GlyphResult RunGlyph(const CffTables& tables, std::span<const std::uint8_t> bytes,
                     std::uint32_t glyph, std::uint32_t subfont, std::uint64_t limit,
                     Outline& outline) {
  const CffSubfont& font = tables.Subfonts()[subfont];
  GlyphLoad load(tables, bytes, font, limit, outline);
  std::uint64_t scanned = 0;
  const CffBytes charstring = tables.Charstring(glyph, scanned);
  load.Charge(scanned);
  if (load.stop == Stop::None) CharstringCall(load, false, {}, {}).Run(charstring);
  GlyphResult result{load.steps, load.stop};
  if (load.stop == Stop::None) {
    load.outline.Close();
    if (load.outlineKnown) {
      result.points = static_cast<std::int32_t>(load.outline.Points());
      result.contours = static_cast<std::int32_t>(load.outline.Contours());
      result.length = static_cast<std::int64_t>(load.outline.Length());
    }
  }
  return result;
}

// Whether the glyph's outline draws within the bound. One whose coordinates
// arithmetic left unknown does not; one the library fails to load draws
// nothing.
// stretch: the subfont's (CffSubfont::outlineStretch).
bool DrawsWithinBound(const GlyphResult& run, double stretch, std::uint32_t unitsPerEm) {
  if (run.stop != Stop::None) return true;
  if (run.length < 0) return false;
  // Past this, the length is past any bound.
  constexpr double kLongest = 1e15;
  const double length = std::ceil(std::min(static_cast<double>(run.length) * stretch, kLongest));
  return OutlineWithinDrawingBound(static_cast<std::uint64_t>(length),
                                   static_cast<std::uint64_t>(run.points + run.contours),
                                   unitsPerEm);
}

}  // namespace

CharstringWeighing WeighCharstrings(std::span<const std::uint8_t> table, bool cff2,
                                    std::uint32_t unitsPerEm, WeighingBudget* budget) {
  CharstringWeighing weighing;
  const std::optional<CffTables> tables = CffTables::Read(table, cff2, unitsPerEm);
  if (!tables) return weighing;
  weighing.weight = CharstringWeight::Within;
  std::vector<std::uint32_t> subfonts;
  Outline outline;
  // A glyph past the drawing bound refuses the face unless a glyph's steps do.
  bool tooLong = false;
  std::uint64_t nextStop = kStepsBetweenStops;
  for (std::uint32_t glyph = 0; glyph < tables->Glyphs(); ++glyph) {
    tables->SubfontsOf(glyph, subfonts);
    // A glyph the library refuses before running it still costs a look.
    std::uint64_t glyphSteps = subfonts.empty() ? 1 : 0;
    for (std::uint32_t subfont : subfonts) {
      const GlyphResult run =
          RunGlyph(*tables, table, glyph, subfont, kMostCharstringSteps, outline);
      glyphSteps += run.steps;
      weighing.mostSteps =
          std::max(weighing.mostSteps,
                   static_cast<std::uint32_t>(std::min<std::uint64_t>(run.steps, UINT32_MAX)));
      if (run.stop == Stop::Costly || run.stop == Stop::Unfollowed)
        weighing.weight = CharstringWeight::TooCostly;
      else if (!DrawsWithinBound(run, tables->Subfonts()[subfont].outlineStretch, unitsPerEm))
        tooLong = true;
    }
    ++weighing.glyphs;
    weighing.steps += glyphSteps;
    const std::uint64_t taken = weighing.steps + weighing.glyphs * kGlyphWeighingSteps;
    if (taken > kMostCharstringWeighingSteps) weighing.weight = CharstringWeight::TooCostly;
    if (budget != nullptr && taken >= nextStop) {
      nextStop = taken + kStepsBetweenStops;
      if (budget->Stopped()) weighing.weight = CharstringWeight::TooCostly;
    }
    if (weighing.weight != CharstringWeight::Within) return weighing;
  }
  if (tooLong) weighing.weight = CharstringWeight::TooLong;
  return weighing;
}

std::optional<std::vector<CharstringRun>> RunCharstrings(std::span<const std::uint8_t> table,
                                                         bool cff2) {
  const std::optional<CffTables> tables = CffTables::Read(table, cff2);
  if (!tables) return std::nullopt;
  std::vector<CharstringRun> runs(tables->Glyphs());
  std::vector<std::uint32_t> subfonts;
  Outline outline;
  for (std::uint32_t glyph = 0; glyph < tables->Glyphs(); ++glyph) {
    tables->SubfontsOf(glyph, subfonts);
    CharstringRun& run = runs[glyph];
    if (subfonts.empty()) {
      run.failed = true;
      continue;
    }
    const GlyphResult result =
        RunGlyph(*tables, table, glyph, subfonts.front(), kMostCharstringSteps, outline);
    run.steps = static_cast<std::uint32_t>(std::min<std::uint64_t>(result.steps, UINT32_MAX));
    run.weight = result.stop == Stop::Costly || result.stop == Stop::Unfollowed
                     ? CharstringWeight::TooCostly
                     : CharstringWeight::Within;
    run.failed = result.stop == Stop::Error;
    run.points = result.points;
    run.contours = result.contours;
    run.length = result.length;
  }
  return runs;
}

}  // namespace platform
