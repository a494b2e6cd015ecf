#pragma once

// The font library's own verdict on a face of a copy the engine wrote:
// whether it opens it, whether it would run the face's hinting programs
// whatever it is asked (fonts it knows to draw only hinted), and what it
// keeps for the face while it is open. The face is opened as the engine's
// fonts are (through a read stream, so that the library keeps its own copy
// of every table it reads whole: the character map, the metrics, a CFF
// face's strings and subroutines once for each of its subfonts) and set to
// a height, with the library's memory counted. Its cell is the line from
// its ascender to its descender as the library reads them, which the text
// library's cell height follows.

#include <cstdint>

#include "platform/gdi/fontfile/FontFileBytes.h"

namespace platform {

enum class FaceVerdict : std::uint8_t {
  Opens,
  DoesNotOpen,
  NeedsHinting,
  HoldsTooMuch,  // what the library would keep for it passes kMostFaceHeldBytes
  CellTooSmall,  // its em is past kMostEmCells of its cell
};

struct CheckedFace {
  FaceVerdict verdict = FaceVerdict::DoesNotOpen;
  // What the library keeps for the face opened at a height: its own
  // memory, and kFontRecordBytes for the font records around it.
  std::uint64_t heldBytes = 0;
  // What opening it costs: the bytes the library read of the copy and the
  // bytes it allocated (most of which it fills), however soon freed.
  std::uint64_t openingBytes = 0;
};

// What the text library keeps for a font besides the face (its glyph
// slots before any is drawn, the shaper's face without layout tables,
// which the copy leaves out): some 30 KB measured, with a margin.
inline constexpr std::uint64_t kFontRecordBytes = 64 << 10;

// drawn: a font file or collection; face: the face's index in it. The
// check holds at most kMostFaceHeldBytes of the library's memory at once:
// a face that would hold more is not opened further.
CheckedFace CheckFace(FontBytes drawn, std::uint32_t face);

}  // namespace platform
