#pragma once

// Small value types of the drawing layer. Colours come in two forms:
//  - a colour value as the engine's scripts and settings give it, 0x00BBGGRR
//    (red in the low byte), used for text, brushes, fills and colour keys;
//  - a pixel as stored in a 32-bit surface, 0xAARRGGBB.
// Drawing a colour value into a surface swaps red and blue and leaves the
// alpha byte 0, as every solid drawing operation does.

#include <cstdint>

#include "platform/Rect.h"
#include "platform/Size.h"

namespace platform {

// A colour value from its three components (each cut to its low 8 bits).
constexpr std::uint32_t MakeColour(std::int32_t red, std::int32_t green, std::int32_t blue) {
  return (static_cast<std::uint32_t>(red) & 0xFF) |
         ((static_cast<std::uint32_t>(green) & 0xFF) << 8) |
         ((static_cast<std::uint32_t>(blue) & 0xFF) << 16);
}

// The pixel (alpha 0) that a colour value 0x00BBGGRR becomes in a surface.
constexpr std::uint32_t ColourToPixel(std::uint32_t colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// The colour value 0x00BBGGRR of a pixel's red, green and blue.
constexpr std::uint32_t PixelToColour(std::uint32_t pixel) {
  return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

constexpr std::uint32_t PixelRgb(std::uint32_t pixel) {
  return pixel & 0x00FFFFFF;
}
constexpr std::uint32_t PixelAlpha(std::uint32_t pixel) {
  return pixel >> 24;
}

}  // namespace platform
