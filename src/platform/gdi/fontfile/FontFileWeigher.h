#pragma once

// Weighs a font file from its own bytes and writes the copy the font
// library draws from: the faces that pass every bound, each holding only
// what drawing a line of text needs (its metrics, its outlines and a
// character map written anew) and none of what would hand the library work
// the engine cannot weigh: no hinting programs (the faces are drawn
// without hinting), no layout tables for the shaper to run, no bitmaps or
// colour pictures, no variations. What the library reads is then exactly
// what was weighed, whatever the file on disk holds later.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/fontfile/FontFileBounds.h"
#include "platform/gdi/fontfile/FontFileBytes.h"
#include "platform/gdi/fontfile/WeighingBudget.h"

namespace platform {

struct WeighedFontFile {
  // Registered when the first face passed; why not otherwise (for a bound
  // the first face failed: the others only lend their names).
  FontFileOutcome outcome = FontFileOutcome::NotAFont;
  // The faces kept: a font file of one face, or a collection of several.
  std::vector<std::uint8_t> drawn;
  struct Face {
    std::uint32_t index = 0;            // in drawn
    std::uint32_t fileIndex = 0;        // in the file weighed
    std::vector<std::string> families;  // UTF-8
  };
  // The first face kept is the file's first face.
  std::vector<Face> faces;
};

// file: the whole file. What the weighing costs is charged to the budget
// (WeighingBudget.h): ListTooCostly when it passed what was left.
WeighedFontFile WeighFontFile(FontBytes file, WeighingBudget& budget);
// Within a budget of its own, a list's.
WeighedFontFile WeighFontFile(FontBytes file);

}  // namespace platform
