#pragma once

// Colours given in the context as lists of three numbers: red, green, blue.
// A list of any other length keeps the default.

#include <cstdint>

class ScriptBlock;

// A text colour as a GDI colour value 0x00BBGGRR, each component reduced to
// its lowest 8 bits (300 gives 44).
std::uint32_t TextColourFromList(const ScriptBlock& list, std::uint32_t defaultColour);

// A sprite colour 0x00RRGGBB computed as (red × 256 + green) × 256 + blue
// from the full numbers, without masking: a component above 255 spills into
// the one above it (red 300 gives 300 × 65536). The arithmetic wraps like
// the unsigned 32-bit value it is stored in.
std::uint32_t RingColourFromList(const ScriptBlock& list, std::uint32_t defaultColour);

// The sprite colour of red, green and blue (each 0..255).
constexpr std::uint32_t SpriteRgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return (red << 16) | (green << 8) | blue;
}
