#pragma once

#include <cstdint>

// A rectangle in pixels: left, top, right, bottom; right and bottom exclusive.
struct IntRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  bool operator==(const IntRect&) const = default;
};
