#pragma once

// Where the scenario discs stand on the selection screen's plane: slots of
// 300 x 250 pixels, one row of up to three, rows that wrap at the screen's
// right edge for four to eight, and one zig-zag row for nine or more.

#include <cstdint>
#include <vector>

#include "core/IntRect.h"

struct DiscCentre {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const DiscCentre&) const = default;
};

struct DiscGroupLayout {
  std::vector<DiscCentre> centres;
  IntRect area{};  // the union of the slots; empty for no disc
};

// Lays out count discs starting with the slot (0, top, 300, top + 250).
DiscGroupLayout LayoutDiscGroup(std::int32_t count, std::int32_t top, std::int32_t screenWidth);

struct DiscLayout {
  std::vector<DiscCentre> centres;  // group 1's discs, then group 2's
  IntRect area{};                   // the scrollable plane
};

// group1 is the whole list when the scenarios are not split (group2 = 0
// and split false). The first group starts 50 pixels down, the second
// right below the first.
DiscLayout LayoutDiscs(std::int32_t group1, std::int32_t group2, bool split,
                       std::int32_t screenWidth, std::int32_t screenHeight);
