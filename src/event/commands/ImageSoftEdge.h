#pragma once

// The preparation of a face shown with face2: pixels of the colour key turn
// transparent, the others fade out toward the image's edges.

#include <cstdint>
#include <optional>

class DibSurface;

// key is a colour value 0x00BBGGRR, or none. For column i and row j of a W
// × H image, with cx = W / 2 and cy = H / 2, fx = 1 − |cx − i| ÷ cx and
// likewise fy; each factor below 0 becomes 0, above 0.2 becomes 1, else
// f ÷ 0.2; the alpha is trunc(0.5 + min(fx, fy) × 255).
void ApplySoftEdge(DibSurface& surface, std::optional<std::uint32_t> key);
