#pragma once

// Names the kind of a font file the engine does not draw from, so that a
// scenario's author learns why a font was passed over: the kinds a font
// library opens besides TrueType and OpenType (and their WOFF packing).

#include <string>

#include "platform/gdi/fontfile/FontFileBytes.h"

namespace platform {

// start: the file's first bytes (a few tens suffice); size: the file's
// size. The kind's name ("Type 1", "BDF", "WOFF2" …), or empty when the
// bytes start no font file of another kind.
std::string OtherFontKind(FontBytes start, std::uint64_t size);

}  // namespace platform
