// The path graph of a battle map: the free cells cut into rectangles
// (regions), merged along rows or columns, and linked where they share an
// edge.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

#include "battle/field/model/NewGameModel.h"
#include "core/Unset.h"

namespace {

using RegionMap = std::map<std::int32_t, Region>;

// Cuts the free cells into rectangles, each split into 2 x 2 blocks whose
// ids are written into blockIds.
RegionMap Decompose(const std::vector<std::uint8_t>& blocked, std::int32_t w, std::int32_t h,
                    std::vector<std::int32_t>& blockIds) {
  // In the working copy 0 is free, 1 is taken by a region and 2 is blocked. Block ids are written
  // for free cells only, so blocked cells keep the value their grid was filled with.
  RegionMap regions;
  std::vector<std::uint8_t> work(blocked.size());
  for (std::size_t i = 0; i < blocked.size(); ++i) work[i] = blocked[i] != 0 ? 2 : 0;
  auto at = [&](std::int32_t column, std::int32_t row) -> std::uint8_t& {
    return work[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(column)];
  };
  auto isBlocked = [&](std::int32_t column, std::int32_t row) {
    return blocked[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                   static_cast<std::size_t>(column)] != 0;
  };
  // Ids number blocks, not regions, and a region takes the id of its first block. A 3 x 3 region
  // uses ids 0 to 3, so the next region is 4.
  std::int32_t b = 0;
  // Cells are taken but never given back, so the scan only moves forward and finds the topmost,
  // then leftmost, free cell each time.
  std::size_t scan = 0;
  const std::size_t total = work.size();
  while (true) {
    while (scan < total && work[scan] != 0) ++scan;
    if (scan >= total) break;
    const std::int32_t t = static_cast<std::int32_t>(scan / static_cast<std::size_t>(w));
    const std::int32_t l = static_cast<std::int32_t>(scan % static_cast<std::size_t>(w));
    // The rectangle starts empty and grows by a column and a row in turn until one of them leaves
    // the map or meets a blocked or taken cell. The start cell is free, so it reaches at least 1 x
    // 1.
    std::int32_t bottom = t, right = l;
    bool columnPhase = true;
    while (true) {
      if (columnPhase) {
        ++right;
        if (right > w) break;
        // Only the new column needs testing; the rest passed before.
        bool clear = true;
        for (std::int32_t row = t; row < bottom && clear; ++row) clear = at(right - 1, row) == 0;
        if (!clear) break;
      } else {
        ++bottom;
        if (bottom > h) {
          --bottom;
          break;
        }
        bool clear = true;
        for (std::int32_t column = l; column < right && clear; ++column) {
          clear = at(column, bottom - 1) == 0;
        }
        if (!clear) {
          --bottom;
          break;
        }
      }
      columnPhase = !columnPhase;
    }
    // Both ways out leave one column too many: either the one that failed, or the one added before
    // the row failed. Taking it off makes every region a square. On a free map 3 wide and 2 high
    // the first region is 2 x 2, and the last column becomes two regions of 1 x 1.
    --right;
    // Only cells across an edge count, not those at the corners, and the border of the map does
    // not count as blocked.
    bool touches = false;
    for (std::int32_t column = l; column < right && !touches; ++column) {
      if (t > 0 && isBlocked(column, t - 1)) touches = true;
      if (bottom < h && isBlocked(column, bottom)) touches = true;
    }
    for (std::int32_t row = t; row < bottom && !touches; ++row) {
      if (l > 0 && isBlocked(l - 1, row)) touches = true;
      if (right < w && isBlocked(right, row)) touches = true;
    }
    Region region;
    region.id = b;
    region.touchesBlocked = touches;
    region.left = l;
    region.top = t;
    region.right = right;
    region.bottom = bottom;
    regions.emplace(b, region);
    for (std::int32_t row = t; row < bottom; row += 2) {
      for (std::int32_t column = l; column < right; column += 2) {
        // In a region of odd size the last blocks are cut to one cell, so that no id spills over
        // the region's edge.
        for (std::int32_t r = row; r < std::min(row + 2, bottom); ++r) {
          for (std::int32_t c = column; c < std::min(column + 2, right); ++c) {
            // Marking the cells taken is what lets the outer loop advance and keeps later regions
            // from overlapping this one.
            at(c, r) = 1;
            blockIds[static_cast<std::size_t>(r) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(c)] = b;
          }
        }
        ++b;
      }
    }
  }
  return regions;
}

// Merges neighbouring regions of the same span: pass 0 and pass 1, the pass
// whose number equals the mode along rows, the other along columns.
RegionMap Merge(RegionMap regions, int mode) {
  // The order of the passes matters, because a merge along one axis can create or destroy equal
  // spans along the other. Callers try both modes and compare the results.
  for (int pass = 0; pass < 2; ++pass) {
    const bool alongRows = pass == mode;
    // Regions by their span and their near and far edge on the merge axis.
    using Edge = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    // Regions do not overlap, so no two share a span and the same near or far edge, and each key
    // names one region. The tables are rebuilt in each pass because the axis changes the keys.
    std::map<Edge, std::int32_t> byLow, byHigh;
    auto lowKey = [&](const Region& r) {
      return alongRows ? Edge{r.top, r.bottom, r.left} : Edge{r.left, r.right, r.top};
    };
    auto highKey = [&](const Region& r) {
      return alongRows ? Edge{r.top, r.bottom, r.right} : Edge{r.left, r.right, r.bottom};
    };
    for (const auto& [key, region] : regions) {
      byLow[lowKey(region)] = key;
      byHigh[highKey(region)] = key;
    }
    // The keys are copied first because regions disappear during the walk; one already absorbed is
    // skipped.
    std::vector<std::int32_t> order;
    for (const auto& entry : regions) order.push_back(entry.first);
    for (std::int32_t key : order) {
      auto it = regions.find(key);
      if (it == regions.end()) continue;
      Region& r = it->second;
      // A grown region may now touch a further one of the same span, so the search repeats until
      // nothing fits. The region being grown keeps its key and id, whichever neighbour it absorbs.
      while (true) {
        // A region ending where this one starts, or starting where it ends;
        // the one with the smaller key first.
        std::optional<std::int32_t> candidate;
        const Edge before =
            alongRows ? Edge{r.top, r.bottom, r.left} : Edge{r.left, r.right, r.top};
        const Edge after =
            alongRows ? Edge{r.top, r.bottom, r.right} : Edge{r.left, r.right, r.bottom};
        if (auto f = byHigh.find(before); f != byHigh.end() && f->second != key)
          candidate = f->second;
        if (auto f = byLow.find(after); f != byLow.end() && f->second != key) {
          if (!candidate || f->second < *candidate) candidate = f->second;
        }
        if (!candidate) break;
        auto other = regions.find(*candidate);
        // A copy is needed, as the entry is erased below while its bounds are still in use.
        const Region absorbed = other->second;
        // All four old keys must go before the bounds change, since they are computed from the
        // bounds and could not be found afterwards.
        byLow.erase(lowKey(absorbed));
        byHigh.erase(highKey(absorbed));
        byLow.erase(lowKey(r));
        byHigh.erase(highKey(r));
        // The spans are equal, so only the merge axis widens: columns 0 to 4 and 4 to 6 become 0
        // to 6.
        if (alongRows) {
          r.left = std::min(r.left, absorbed.left);
          r.right = std::max(r.right, absorbed.right);
        } else {
          r.top = std::min(r.top, absorbed.top);
          r.bottom = std::max(r.bottom, absorbed.bottom);
        }
        r.touchesBlocked = r.touchesBlocked || absorbed.touchesBlocked;
        regions.erase(other);
        byLow[lowKey(r)] = key;
        byHigh[highKey(r)] = key;
      }
    }
  }
  return regions;
}

// The place of a cell along a Hilbert curve over a 32768 x 32768 grid:
// cells near each other on the map are mostly near each other on the curve.
std::uint64_t HilbertPlace(std::uint32_t x, std::uint32_t y) {
  std::uint64_t place = 0;
  // Fifteen rounds halve the square from 32768 down to single cells. Each adds the number of its
  // quadrant, 0 to 3, times the quadrant's area, so the cells (0,0), (0,1), (1,1), (1,0) get
  // places 0, 1, 2, 3.
  for (std::uint32_t half = 1u << 14; half > 0; half >>= 1) {
    const std::uint32_t rx = (x & half) != 0 ? 1 : 0;
    const std::uint32_t ry = (y & half) != 0 ? 1 : 0;
    place += static_cast<std::uint64_t>(half) * half * ((3 * rx) ^ ry);
    // Two of the quadrants hold the curve turned, one of them also mirrored. Undoing this lets the
    // next round use the same quadrant numbers, and the curve stays connected from one quadrant to
    // the next.
    if (ry == 0) {
      if (rx == 1) {
        x = half - 1 - (x & (half - 1));
        y = half - 1 - (y & (half - 1));
      }
      std::swap(x, y);
    }
    x &= half - 1;
    y &= half - 1;
  }
  return place;
}

}  // namespace

const RegionLink* Region::LinkTo(const Region* other) const {
  for (const RegionLink& link : links) {
    if (link.neighbour == other) return &link;
  }
  return nullptr;
}

// The two regions must share an edge, with right and bottom exclusive; the last branch takes v to
// lie below t without testing it. The closing call makes the link back, and the check for a known
// neighbour ends that recursion, so v must be in the list before it.
void Region::Link(Region* t, Region* v) {
  if (std::find(t->neighbours.begin(), t->neighbours.end(), v) != t->neighbours.end()) return;
  RegionLink link;
  link.neighbour = v;
  // The neighbour is grown by one cell into t and cut with t, which leaves the shared edge as a
  // strip one cell thick inside t. With t at columns 4 to 10, rows 0 to 8 and v at columns 0 to 4,
  // rows 2 to 12, the strip is columns 4 to 5, rows 2 to 8.
  IntRect grown{v->left, v->top, v->right, v->bottom};
  if (t->left == v->right) {
    link.side = 1;
    grown.right += 1;
  } else if (t->right == v->left) {
    link.side = 3;
    grown.left -= 1;
  } else if (t->top == v->bottom) {
    link.side = 0;
    grown.bottom += 1;
  } else {
    link.side = 2;
    grown.top -= 1;
  }
  link.strip = {std::max(t->left, grown.left), std::max(t->top, grown.top),
                std::min(t->right, grown.right), std::min(t->bottom, grown.bottom)};
  t->links.push_back(link);
  t->neighbours.push_back(v);
  Link(v, t);
}

// Without a link to the neighbour the result is false and x and y stay untouched.
bool Region::GetPortalPoint(const Region* neighbour, std::int32_t px, std::int32_t py,
                            std::int32_t& x, std::int32_t& y) const {
  const RegionLink* link = LinkTo(neighbour);
  if (link == nullptr) return false;
  PortalPoint(*link, px, py, x, y);
  return true;
}

// Along the shared edge the point follows px or py but keeps two cells from either end. For rows
// 10 to 20, py = 3 gives 12 and py = 25 gives 17. An edge shorter than 6 gives its middle, so rows
// 10 to 14 give 12, and the clamp never sees a low bound above the high one.
void Region::PortalPoint(const RegionLink& link, std::int32_t px, std::int32_t py, std::int32_t& x,
                         std::int32_t& y) {
  const IntRect& s = link.strip;
  if (link.side == 1 || link.side == 3) {
    x = link.side == 1 ? s.right : s.left;
    y = s.bottom - s.top < 6 ? s.top + (s.bottom - s.top) / 2
                             : std::clamp(py, s.top + 2, s.bottom - 3);
  } else {
    y = link.side == 0 ? s.bottom : s.top;
    x = s.right - s.left < 6 ? s.left + (s.right - s.left) / 2
                             : std::clamp(px, s.left + 2, s.right - 3);
  }
}

// This restates PortalPoint as a low and a high bound on both axes, so that clamping a point to
// them gives the same portal without asking for the side. A change to one must be made in the
// other. The neighbour is stored by index, so indices must be final before this is called.
PortalRule PortalRule::Of(const RegionLink& link) {
  const IntRect& s = link.strip;
  PortalRule rule;
  rule.neighbour = link.neighbour->index;
  const bool upright = link.side == 1 || link.side == 3;
  const std::int32_t fixed =
      upright ? (link.side == 1 ? s.right : s.left) : (link.side == 0 ? s.bottom : s.top);
  const std::int32_t from = upright ? s.top : s.left;
  const std::int32_t to = upright ? s.bottom : s.right;
  std::int32_t low = from + 2, high = to - 3;
  if (to - from < 6) low = high = from + (to - from) / 2;
  // Cell numbers fit 16 bits because AllocatePathGrids limits each side to 32767.
  const auto cell = [](std::int32_t c) { return static_cast<std::int16_t>(c); };
  if (upright) {
    rule.lowX = rule.highX = cell(fixed);
    rule.lowY = cell(low);
    rule.highY = cell(high);
  } else {
    rule.lowY = rule.highY = cell(fixed);
    rule.lowX = cell(low);
    rule.highX = cell(high);
  }
  return rule;
}

void NewGameModel::BuildPortalRules() {
  portalRules_.clear();
  // The starts are running totals with a leading 0, so a region without links has an empty range.
  // With 3 and 5 links the rules start at 0, 3 and 8, and the groups of four at 0, 1 and 3.
  portalRuleStarts_.assign(1, 0);
  for (const auto& region : regions_) {
    for (const RegionLink& link : region->links) portalRules_.push_back(PortalRule::Of(link));
    portalRuleStarts_.push_back(static_cast<std::uint32_t>(portalRules_.size()));
  }
  // Filling links lead to the stand-in entry past the regions.
  const auto standIn = static_cast<std::int32_t>(regions_.size());
  portalGroups_.clear();
  portalGroupStarts_.assign(1, 0);
  for (std::size_t r = 0; r < regions_.size(); ++r) {
    for (std::uint32_t i = portalRuleStarts_[r]; i < portalRuleStarts_[r + 1];
         i += PortalGroup::kLanes) {
      PortalGroup group;
      for (std::size_t lane = 0; lane < PortalGroup::kLanes; ++lane) {
        group.neighbour[lane] = standIn;
        if (i + lane >= portalRuleStarts_[r + 1]) continue;
        const PortalRule& rule = portalRules_[i + lane];
        group.neighbour[lane] = rule.neighbour;
        group.low[2 * lane] = rule.lowX;
        group.low[2 * lane + 1] = rule.lowY;
        group.high[2 * lane] = rule.highX;
        group.high[2 * lane + 1] = rule.highY;
      }
      portalGroups_.push_back(group);
    }
    portalGroupStarts_.push_back(static_cast<std::uint32_t>(portalGroups_.size()));
  }
  searchStates_.assign(regions_.size() + 1, RegionSearchState{});
  // No step is cheaper than minus infinity or has fewer hops than the least.
  searchStates_.back() = {-std::numeric_limits<double>::infinity(),
                          std::numeric_limits<std::int32_t>::min(), 0};
  // All states are fresh now, so the next search has none to put back.
  searchTouched_ = 0;
}

// The grid and the links hold bare pointers to the regions, and cached routes are keyed by the old
// map's block ids, so all of them go together.
void NewGameModel::FreePathGraph() {
  portalRules_.clear();
  portalRuleStarts_.clear();
  portalGroups_.clear();
  portalGroupStarts_.clear();
  regions_.clear();
  blocked_.clear();
  coarseBlocked_.clear();
  blockIds_.clear();
  regionGrid_.clear();
  routes_.clear();
  recency_.clear();
}

// This comes first for a map: cells are marked blocked next, and then BuildRegionGraph turns the
// marks into regions. Until then every cell has neither a block id nor a region.
void NewGameModel::AllocatePathGrids(std::int32_t w, std::int32_t h) {
  FreePathGraph();
  // A map file gives at most 255 cells a side; the route search keeps
  // cells in 16 bits.
  pathWidth_ = std::clamp(w, 0, 32767);
  pathHeight_ = std::clamp(h, 0, 32767);
  const std::size_t count =
      static_cast<std::size_t>(pathWidth_) * static_cast<std::size_t>(pathHeight_);
  blocked_.assign(count, 0);
  nearCells_.Resize(count);
  blockIds_.assign(count, Unset);
  regionGrid_.assign(count, nullptr);
  // The coarse grid has one cell for every 2 x 2 cells, rounded up so that an odd last row or
  // column is covered: 255 gives 128.
  coarseWidth_ = static_cast<std::int32_t>(std::ceil(pathWidth_ * 0.5));
  coarseHeight_ = static_cast<std::int32_t>(std::ceil(pathHeight_ * 0.5));
  coarseBlocked_.assign(
      static_cast<std::size_t>(coarseWidth_) * static_cast<std::size_t>(coarseHeight_), 0);
}

// The row comes first here, unlike in RegionAt and BlockIdAt. One blocked cell blocks its whole
// coarse cell, so column 5, row 3 also marks coarse column 2, row 1. Marks outside the map are
// ignored.
void NewGameModel::MarkBlockedCell(std::int32_t row, std::int32_t column) {
  if (column < 0 || row < 0 || column >= pathWidth_ || row >= pathHeight_) return;
  blocked_[static_cast<std::size_t>(row) * static_cast<std::size_t>(pathWidth_) +
           static_cast<std::size_t>(column)] = 1;
  coarseBlocked_[static_cast<std::size_t>(row / 2) * static_cast<std::size_t>(coarseWidth_) +
                 static_cast<std::size_t>(column / 2)] = 1;
}

// A cell outside the map counts as not blocked, so this does not tell whether a cell exists.
bool NewGameModel::IsBlockedCell(std::int32_t row, std::int32_t column) const {
  if (column < 0 || row < 0 || column >= pathWidth_ || row >= pathHeight_) return false;
  return blocked_[static_cast<std::size_t>(row) * static_cast<std::size_t>(pathWidth_) +
                  static_cast<std::size_t>(column)] != 0;
}

// Null means either outside the map or blocked.
Region* NewGameModel::RegionAt(std::int32_t column, std::int32_t row) const {
  if (column < 0 || row < 0 || column >= pathWidth_ || row >= pathHeight_) return nullptr;
  return regionGrid_[static_cast<std::size_t>(row) * static_cast<std::size_t>(pathWidth_) +
                     static_cast<std::size_t>(column)];
}

std::int32_t NewGameModel::BlockIdAt(std::int32_t column, std::int32_t row) const {
  if (column < 0 || row < 0 || column >= pathWidth_ || row >= pathHeight_) return Unset;
  return blockIds_[static_cast<std::size_t>(row) * static_cast<std::size_t>(pathWidth_) +
                   static_cast<std::size_t>(column)];
}

void NewGameModel::BuildRegionGraph() {
  regions_.clear();
  // With no regions yet this empties the tables, so that the early return below leaves nothing
  // from an earlier graph in them.
  BuildPortalRules();
  std::fill(regionGrid_.begin(), regionGrid_.end(), nullptr);
  if (pathWidth_ <= 0 || pathHeight_ <= 0) return;
  // Block ids are written here, before merging, and do not change afterwards; a merged region
  // therefore covers the ids of all the squares it came from.
  const RegionMap decomposed = Decompose(blocked_, pathWidth_, pathHeight_, blockIds_);
  RegionMap byRows = Merge(decomposed, 0);
  RegionMap byColumns = Merge(decomposed, 1);
  // Fewer regions win, and a tie goes to rows first. On the free 3 x 2 map, rows first finds no
  // equal spans and ends with two regions, while columns first joins the two single cells and then
  // the square, leaving one.
  const RegionMap& kept = byColumns.size() < byRows.size() ? byColumns : byRows;
  for (const auto& entry : kept) {
    auto region = std::make_unique<Region>(entry.second);
    region->index = static_cast<std::int32_t>(regions_.size());
    regions_.push_back(std::move(region));
  }
  for (const auto& region : regions_) {
    // The grid must be filled before linking, which finds neighbours by looking up the cells just
    // across each edge.
    for (std::int32_t row = region->top; row < region->bottom; ++row) {
      for (std::int32_t column = region->left; column < region->right; ++column) {
        regionGrid_[static_cast<std::size_t>(row) * static_cast<std::size_t>(pathWidth_) +
                    static_cast<std::size_t>(column)] = region.get();
      }
    }
  }
  // Links: every region with the regions along its four sides. Linking
  // each region with every other in key order would give each region its
  // neighbours in key order; the edge scan finds the same pairs in time
  // proportional to the regions' outlines.
  for (const auto& region : regions_) {
    std::vector<Region*> found;
    auto look = [&](std::int32_t column, std::int32_t row) {
      Region* other = RegionAt(column, row);
      if (other != nullptr && other != region.get()) found.push_back(other);
    };
    for (std::int32_t column = region->left; column < region->right; ++column) {
      look(column, region->top - 1);
      look(column, region->bottom);
    }
    for (std::int32_t row = region->top; row < region->bottom; ++row) {
      look(region->left - 1, row);
      look(region->right, row);
    }
    // A neighbour is found once for every cell of the shared edge. Sorting by id brings the
    // repeats together so that they can be dropped.
    std::sort(found.begin(), found.end(),
              [](const Region* a, const Region* b) { return a->id < b->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (Region* other : found) {
      // Link makes both directions, so each pair is made only from the region with the smaller id.
      if (other->id > region->id) Region::Link(region.get(), other);
    }
  }
  // Link(t, v) gives t its neighbours in the order the pairs are made; make
  // that the key order on both sides.
  for (const auto& region : regions_) {
    // Neighbours and links are parallel lists, so both are rearranged by the same order.
    std::vector<std::size_t> order(region->neighbours.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return region->neighbours[a]->id < region->neighbours[b]->id;
    });
    std::vector<Region*> neighbours;
    std::vector<RegionLink> links;
    for (std::size_t i : order) {
      neighbours.push_back(region->neighbours[i]);
      links.push_back(region->links[i]);
    }
    region->neighbours = std::move(neighbours);
    region->links = std::move(links);
  }
  // The route search keeps its tables in list order and reaches a region's
  // neighbours from it: listing regions along a curve through their centres
  // keeps neighbours' entries near each other in memory. (The links keep
  // their key order; nothing else reads the list's order.)
  std::vector<std::pair<std::uint64_t, std::int32_t>> places;
  for (const auto& region : regions_) {
    // The centre cell lies inside its own region, so no two regions share one.
    const auto cx = static_cast<std::uint32_t>((region->left + region->right) / 2);
    const auto cy = static_cast<std::uint32_t>((region->top + region->bottom) / 2);
    places.emplace_back(HilbertPlace(cx, cy), region->id);
  }
  std::sort(places.begin(), places.end());
  std::map<std::int32_t, std::size_t> byId;
  for (std::size_t i = 0; i < places.size(); ++i) byId[places[i].second] = i;
  std::vector<std::unique_ptr<Region>> listed(regions_.size());
  // Only the owning pointers move, not the regions, so the grid and the links stay valid. The
  // index given earlier is replaced and again equals the position in the list.
  for (auto& region : regions_) {
    const std::size_t place = byId[region->id];
    region->index = static_cast<std::int32_t>(place);
    listed[place] = std::move(region);
  }
  regions_ = std::move(listed);
  // The rules hold indices, so they can be built only once the final order stands.
  BuildPortalRules();
}
