#pragma once

// Flags: "flag/" + name holds two 32 × 32 halves side by side; each half is
// kept as its own bitmap on the unit atlas's colour key, black in the image
// being transparent. Cached under name + "a" and name + "b".

#include <optional>
#include <string>

#include "platform/gdi/Bitmap.h"

inline constexpr std::int32_t kFlagSize = 32;

struct FlagBitmaps {
  platform::BitmapPtr left;   // (0, 0)-(32, 32) of the image
  platform::BitmapPtr right;  // (32, 0)-(64, 32)
};

// The two halves, or none when the file cannot be loaded or the picture
// budget has no room for them.
std::optional<FlagBitmaps> GetFlagBitmaps(const std::string& name);

void ClearFlagBitmaps();
