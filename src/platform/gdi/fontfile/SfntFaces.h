#pragma once

// The faces of an sfnt font file (TrueType, OpenType, their collections and
// their WOFF packing) and the tables each face lists, read from the file's
// own bytes as a font library would find them, before any library sees the
// file.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/fontfile/FontFileBounds.h"
#include "platform/gdi/fontfile/FontFileBytes.h"
#include "platform/gdi/fontfile/WeighingBudget.h"

namespace platform {

struct SfntTable {
  std::uint32_t tag = 0;
  FontBytes bytes;
};

struct SfntFace {
  // The face's own version tag: 0x00010000 (or another TrueType tag) for
  // TrueType outlines, "OTTO" for CFF ones, …
  std::uint32_t version = 0;
  // Whether its table directory and every table it lists lie within the
  // file; a face that does not is never drawn.
  bool whole = false;
  std::vector<SfntTable> tables;
  // The first table of the tag it lists (a font library takes the first).
  std::optional<FontBytes> Find(std::uint32_t tag) const;
};

// Which outlines a face's version tag says the font library draws it with.
enum class SfntOutlines : std::uint8_t { TrueType, Cff, Other };
SfntOutlines OutlinesOf(std::uint32_t version);

struct SfntFaces {
  // Registered when the file is an sfnt file whose first face is whole;
  // NotAFont (no sfnt file), OtherKind (a Type 1 font in an sfnt, a WOFF2
  // file), TooManyFaces, TooLarge (a WOFF file unpacking past the bound),
  // ListTooCostly (a WOFF file unpacking, or a collection's directories read,
  // past the budget) or Damaged
  // otherwise.
  FontFileOutcome outcome = FontFileOutcome::NotAFont;
  std::vector<SfntFace> faces;
  // The unpacked tables of a WOFF file, which the faces' tables point into;
  // otherwise empty, and they point into the file's bytes.
  std::vector<std::uint8_t> unpacked;
};

// file: the whole file. The faces' tables point into it (or into the
// result's unpacked bytes), so it must outlive them. A WOFF file's
// unpacking is charged to the budget.
SfntFaces ReadSfntFaces(FontBytes file, WeighingBudget& budget);

}  // namespace platform
