#pragma once

// Composed skill icons: up to several 24 × 24 layers from the "icon" folder,
// drawn onto black, cached under the caller's key.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"

inline constexpr std::int32_t kIconSize = 24;

// The cached icon of key. Without names (a lookup only) a missing key gives
// null. Otherwise a missing key is composed: the layers are drawn from the
// last name to the first, so that the first lies on top; an empty name or a
// file that cannot be loaded is skipped; a layer with a non-zero alpha is
// blended by its own alpha and that constant alpha, a layer with alpha 0 is
// copied with black transparent. A missing alpha counts as 0. Null, not
// cached, when the picture budget has no room for the icon.
platform::BitmapPtr GetIconStrip(const std::string& key, const std::vector<std::string>* names,
                                 const std::vector<std::int32_t>* alphas);

void ClearIconStrips();
