#pragma once

// The font library's own verdict on a face of a copy the engine wrote:
// whether it opens it, and whether it would run the face's hinting
// programs whatever it is asked (fonts it knows to draw only hinted).

#include <cstdint>

#include "platform/gdi/fontfile/FontFileBytes.h"

namespace platform {

enum class FaceVerdict : std::uint8_t { Opens, DoesNotOpen, NeedsHinting };

// drawn: a font file or collection; face: the face's index in it.
FaceVerdict CheckFace(FontBytes drawn, std::uint32_t face);

}  // namespace platform
