#pragma once

// The points a battle map marks: named points where event units stand, the
// two home points, and the mini-map picture of the map.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Directions.h"
#include "core/Unset.h"

struct NamedPoint {
  std::string name;
  std::int32_t x = 0;  // stage point
  std::int32_t y = 0;
  std::int32_t facing = 0;
  std::int32_t flags = 0;  // the marker's high nibble
};

struct HomePoint {
  IntPoint map{Unset, Unset};  // first home point only
  IntPoint stage{Unset, Unset};
  std::int32_t facing = Unset;
  std::uint8_t gathered = 0;
};

// One 32-bit colour per mini-map pixel, row by row. Painting outside the
// grid does nothing.
struct MiniMapGrid {
  static constexpr std::uint32_t kUnpainted = 0x00010000;

  void Reset(std::int32_t newWidth, std::int32_t newHeight, std::uint32_t fill);
  void Clear() { Reset(0, 0, 0); }
  // Paints the pixels left <= x < right, top <= y < bottom that lie in the grid.
  void Fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
            std::uint32_t colour);
  std::uint32_t At(std::int32_t x, std::int32_t y) const;

  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;
};
