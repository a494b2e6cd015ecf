#pragma once

// One free rectangle of the battle map's path graph, with its links to the
// rectangles that share an edge with it.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/IntRect.h"

struct Region;

struct RegionLink {
  Region* neighbour = nullptr;
  std::int32_t side = 0;  // 0 above, 1 left, 2 below, 3 right
  IntRect strip;          // this region's cells along the shared edge
};

struct Region {
  std::int32_t id = 0;  // the block id of its first 2 x 2 block
  bool touchesBlocked = false;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // cells, right and bottom exclusive
  std::vector<Region*> neighbours;                        // in link order
  std::vector<RegionLink> links;                          // one per neighbour, same order
  std::int32_t index = 0;                                 // place in the graph's region list

  const RegionLink* LinkTo(const Region* other) const;
  // Links both ways (nothing when already linked).
  static void Link(Region* t, Region* v);
  // Where a path leaves this region toward the neighbour, coming from the
  // cell (px, py); false without a link.
  bool GetPortalPoint(const Region* neighbour, std::int32_t px, std::int32_t py, std::int32_t& x,
                      std::int32_t& y) const;
  // The same through a link already at hand.
  static void PortalPoint(const RegionLink& link, std::int32_t px, std::int32_t py, std::int32_t& x,
                          std::int32_t& y);
};

// A link as the route search reads it: the neighbour's place in the region
// list and where a path crosses, worked out once when the graph is built.
// The crossing is the coming cell clamped into a box: across the shared
// edge the box is one cell wide (the fixed coordinate); along it, it spans
// the strip less two cells at each end (its middle on a strip too narrow
// for that).
struct PortalRule {
  std::int32_t neighbour = 0;
  std::int16_t lowX = 0, highX = 0;  // cells: a path grid side is at most 32767
  std::int16_t lowY = 0, highY = 0;

  static PortalRule Of(const RegionLink& link);
  // The same point Region::PortalPoint gives for the link.
  // (low never exceeds high, so clamping is min then max.)
  void Point(std::int32_t px, std::int32_t py, std::int32_t& x, std::int32_t& y) const {
    x = std::max<std::int32_t>(lowX, std::min<std::int32_t>(px, highX));
    y = std::max<std::int32_t>(lowY, std::min<std::int32_t>(py, highY));
  }
};

// Four links of one region side by side, as the route search works them
// out together: the neighbours' places and the clamp boxes' corners as
// (x, y) cell pairs. A region's last group is filled up with links to the
// search's stand-in entry, which no step can change.
struct alignas(16) PortalGroup {
  static constexpr std::size_t kLanes = 4;
  std::int32_t neighbour[kLanes] = {};
  std::int16_t low[2 * kLanes] = {};   // lowX, lowY of each link
  std::int16_t high[2 * kLanes] = {};  // highX, highY of each link
};
