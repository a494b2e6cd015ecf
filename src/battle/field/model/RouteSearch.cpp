// Route search over the path graph, with the route cache keyed by the 2 x 2
// blocks of both ends.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "battle/field/FieldActors.h"
#include "battle/field/FieldGeometry.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/Unset.h"

namespace {

// The eight-way direction of a step (dx, dy), y growing downward.
std::int32_t StepDirection(double dx, double dy) {
  const double a = std::atan2(dx, dy) + kPi + kEighthPi;
  const auto d = static_cast<std::int32_t>(std::floor(a / kQuarterPi));
  return field::Wrap8(d);
}

using field::kAroundOffsets;
using field::kDirX;
using field::kDirY;

double CellDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  const double dx = static_cast<double>(x1) - x0;
  const double dy = static_cast<double>(y1) - y0;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

std::size_t NewGameModel::RouteKeyHash::operator()(const RouteKey& key) const {
  const std::uint64_t packed =
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.startBlock)) << 32) ^
      static_cast<std::uint32_t>(key.endBlock) ^ (key.quick ? 0x9E3779B97F4A7C15ull : 0);
  return std::hash<std::uint64_t>()(packed);
}

bool NewGameModel::IsRouteCached(std::int32_t startBlock, std::int32_t endBlock, bool quick) const {
  return routes_.count(RouteKey{startBlock, endBlock, quick}) != 0;
}

bool NewGameModel::IsStraightWayClear(IntPoint start, IntPoint end, std::int32_t count,
                                      bool fine) const {
  std::int32_t w = pathWidth_, h = pathHeight_;
  const std::vector<std::uint8_t>* grid = &blocked_;
  if (!fine) {
    start = {start.x / 2, start.y / 2};
    end = {end.x / 2, end.y / 2};
    w = coarseWidth_;
    h = coarseHeight_;
    grid = &coarseBlocked_;
  }
  if (CellDistance(start.x, start.y, end.x, end.y) > count + count / 2) return false;
  IntPoint current = start;
  for (std::int32_t steps = 0;; ++steps) {
    if (current == end) return true;
    if (steps >= count) return false;
    const std::int32_t d = StepDirection(end.x - current.x, end.y - current.y);
    current.x += kDirX[d];
    current.y += kDirY[d];
    if (current.x < 0 || current.y < 0 || current.x >= w || current.y >= h) return false;
    if ((*grid)[static_cast<std::size_t>(current.y) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(current.x)] != 0) {
      return false;
    }
  }
}

std::optional<IntPoint> NewGameModel::FindNearestRegionCell(std::int32_t x, std::int32_t y,
                                                            std::int32_t direction) const {
  if (pathWidth_ <= 0 || pathHeight_ <= 0 || regions_.empty()) return std::nullopt;
  x = std::clamp(x, 0, pathWidth_ - 1);
  y = std::clamp(y, 0, pathHeight_ - 1);
  if (RegionAt(x, y) != nullptr) return IntPoint{x, y};
  nearCells_.Begin();
  auto mark = [&](std::int32_t cx, std::int32_t cy) -> bool {
    return nearCells_.Mark(static_cast<std::size_t>(cy) * static_cast<std::size_t>(pathWidth_) +
                           static_cast<std::size_t>(cx));
  };
  // First in, first out: a vector read from its front.
  std::vector<IntPoint>& queue = nearQueue_;
  queue.clear();
  queue.push_back({x, y});
  mark(x, y);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const IntPoint cell = queue[head];
    if (RegionAt(cell.x, cell.y) != nullptr) return cell;
    for (std::int32_t offset : kAroundOffsets) {
      const std::int32_t d = field::Wrap8(direction + offset);
      const std::int32_t nx = cell.x + kDirX[d], ny = cell.y + kDirY[d];
      if (nx < 0 || ny < 0 || nx >= pathWidth_ || ny >= pathHeight_) continue;
      if (mark(nx, ny)) queue.push_back({nx, ny});
    }
  }
  return std::nullopt;
}

const std::vector<IntPoint>& NewGameModel::FindRoute(bool quick, FieldUnit* unit, std::int32_t x0,
                                                     std::int32_t y0, std::int32_t x1,
                                                     std::int32_t y1) {
  noRoute_.clear();
  if (regions_.empty()) return noRoute_;
  IntPoint p0{x0, y0}, p1{x1, y1};
  if (stage != nullptr) {
    p0 = stage->ToScreen(p0);
    p1 = stage->ToScreen(p1);
  }
  // Cells by truncation toward zero; clamped into the map by the search.
  const IntPoint s{p0.x / 32, p0.y / 32};
  const IntPoint e{p1.x / 32, p1.y / 32};
  const std::int32_t dir = StepDirection(e.x - s.x, e.y - s.y);
  const std::optional<IntPoint> s2 = FindNearestRegionCell(s.x, s.y, dir);
  const std::optional<IntPoint> e2 = FindNearestRegionCell(e.x, e.y, (dir + 4) % 8);
  if (!s2 || !e2) return noRoute_;
  Region* startRegion = RegionAt(s2->x, s2->y);
  Region* endRegion = RegionAt(e2->x, e2->y);
  if (startRegion == endRegion) return noRoute_;
  const bool player = unit != nullptr && unit->IsPlayerControlled();
  if (IsStraightWayClear(s, e, player ? 30 : 15, player)) return noRoute_;

  RouteKey key{BlockIdAt(s2->x, s2->y), BlockIdAt(e2->x, e2->y), false};
  auto it = routes_.find(key);
  if (it == routes_.end() && quick) {
    key.quick = true;
    it = routes_.find(key);
  }
  if (it != routes_.end()) {
    // Recency is kept only once the cache is nearly full.
    if (recency_.size() > 8000 && recency_.front() != key) {
      recency_.splice(recency_.begin(), recency_, it->second.recency);
    }
    return it->second.points;
  }
  CachedRoute route;
  route.points = SearchRegions(startRegion, endRegion, s, quick);
  recency_.push_front(key);
  route.recency = recency_.begin();
  auto stored = routes_.emplace(key, std::move(route)).first;
  if (recency_.size() >= kRouteCacheLimit) {
    const RouteKey oldest = recency_.back();
    recency_.pop_back();
    routes_.erase(oldest);
    if (oldest == key) return noRoute_;
  }
  return stored->second.points;
}

std::vector<IntPoint> NewGameModel::SearchRegions(Region* start, Region* goal, IntPoint startCell,
                                                  bool quick) {
  const std::size_t count = regions_.size();
  RegionSearchState* const states = searchStates_.data();
  std::uint8_t* const settled = searchSettled_.data();
  // First in, first out: a table read from its front and written at its
  // tail (a step may write the slot past the tail; it counts only when the
  // step queues a region). Every region the last search reached is in its
  // queue: their entries are put back first.
  std::vector<std::int32_t>& queue = searchQueue_;
  for (std::size_t i = 0; i < searchTouched_; ++i) {
    const auto r = static_cast<std::size_t>(queue[i]);
    states[r] = RegionSearchState{};
    settled[r] = 0;
  }
  searchTouched_ = 0;
  const auto startIndex = static_cast<std::size_t>(start->index);
  const auto goalIndex = static_cast<std::size_t>(goal->index);
  states[startIndex].cost = 0;
  states[startIndex].hops = 0;
  double best = 2147483647.0;
  std::int32_t bestHops = 2147483647;
  bool found = false;
  if (queue.empty()) queue.resize(64);
  queue[0] = start->index;
  std::size_t tail = 1;
  for (std::size_t head = 0; head < tail; ++head) {
    const auto u = static_cast<std::size_t>(queue[head]);
    // Taken off before with the cost and hops it has now: every test below
    // would come out as it did then (costs, hops and the best only fall),
    // so this turn changes nothing.
    if (settled[u] != 0) continue;
    settled[u] = 1;
    const RegionSearchState su = states[u];
    const double cu = su.cost;
    const std::int32_t hu = su.hops;
    if (!(cu < best || (cu == best && hu < bestHops))) continue;
    if (u == goalIndex) {
      found = true;
      if (quick) break;
      best = std::min(best, cu);
      bestHops = std::min(bestHops, hu);
      continue;
    }
    // Nothing is cheaper than the start, so it is taken off once.
    const std::int32_t fromX = u == startIndex ? startCell.x : static_cast<std::int16_t>(su.entry);
    const std::int32_t fromY =
        u == startIndex ? startCell.y : static_cast<std::int16_t>(su.entry >> 16);
    const PortalRule* const rules = portalRules_.data() + portalRuleStarts_[u];
    const std::size_t links = portalRuleStarts_[u + 1] - portalRuleStarts_[u];
    if (tail + links > queue.size()) queue.resize(2 * (tail + links));
    std::int32_t* const slots = queue.data();
    const std::int32_t hv = hu + 1;
    // A step counts when its cost is below the best, or equal to it with no
    // more hops than the best's: at most the highest double below the best
    // or at most the best.
    const double bound =
        bestHops < hv ? std::nextafter(best, -std::numeric_limits<double>::infinity()) : best;
    // The steps of one turn do not see each other (each link leads to
    // another region). Whether a step changes its region is as good as
    // random, so it is not branched on: a step writes its findings into the
    // region's entry or into a scratch entry, chosen by index, and the queue
    // slot past the tail counts only when the step queues.
    for (std::size_t i = 0; i < links; ++i) {
      const PortalRule& rule = rules[i];
      std::int32_t px = 0, py = 0;
      rule.Point(fromX, fromY, px, py);
      const double newCost = cu + CellDistance(fromX, fromY, px, py);
      const auto v = static_cast<std::size_t>(rule.neighbour);
      const RegionSearchState sv = states[v];
      const bool within = newCost <= bound;
      const bool cheaper = within & (newCost < sv.cost);
      const bool changes = cheaper | (within & (hv < sv.hops));
      const std::uint32_t entry =
          static_cast<std::uint32_t>(static_cast<std::uint16_t>(px)) |
          (static_cast<std::uint32_t>(static_cast<std::uint16_t>(py)) << 16);
      // Selections by mask, so that the compiler cannot make them branches.
      const std::size_t target = count ^ ((v ^ count) & (std::size_t{0} - changes));
      const std::uint32_t keepEntry = sv.entry ^ ((sv.entry ^ entry) & (0u - cheaper));
      // Written to the region only when the step changes it, and then a
      // cheaper step is the lower cost.
      states[target] = {std::min(newCost, sv.cost), std::min(sv.hops, hv), keepEntry};
      settled[target] = 0;
      slots[tail] = rule.neighbour;
      tail += static_cast<std::size_t>(cheaper);
    }
  }
  searchTouched_ = tail;
  if (!found) return {};

  // The chain back from the goal along falling costs.
  std::vector<Region*> chain{goal};
  Region* current = goal;
  for (std::size_t guard = 0; current != start && guard <= count; ++guard) {
    const double cc = states[current->index].cost;
    const std::int32_t hc = states[current->index].hops;
    Region* next = nullptr;
    double nextCost = 0;
    for (Region* v : current->neighbours) {
      // A region not reached has an infinite cost: it never qualifies.
      const RegionSearchState& sv = states[v->index];
      const double cv = sv.cost;
      const std::int32_t hv = sv.hops;
      const bool qualifies = cv < cc || (cv == cc && hv >= 0 && hv < hc);
      if (qualifies && (next == nullptr || cv < nextCost)) {
        next = v;
        nextCost = cv;
      }
    }
    if (next == nullptr) return {};
    chain.push_back(next);
    current = next;
  }
  if (current != start) return {};
  std::reverse(chain.begin(), chain.end());

  struct Waypoint {
    IntPoint point;
    bool open;
  };
  std::vector<Waypoint> waypoints;
  std::int32_t prevX = startCell.x, prevY = startCell.y;
  auto toStage = [this](std::int32_t cx, std::int32_t cy) {
    const IntPoint map{cx * 32 + 16, cy * 32 + 16};
    return stage != nullptr ? stage->ToStage(map) : map;
  };
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    Region* a = chain[i];
    Region* b = chain[i + 1];
    std::int32_t exitX = 0, exitY = 0, entryX = 0, entryY = 0;
    a->GetPortalPoint(b, prevX, prevY, exitX, exitY);
    b->GetPortalPoint(a, exitX, exitY, entryX, entryY);
    prevX = entryX;
    prevY = entryY;
    const bool open = !a->touchesBlocked && !b->touchesBlocked;
    waypoints.push_back({toStage(exitX, exitY), open});
    waypoints.push_back({toStage(entryX, entryY), open});
  }
  std::vector<IntPoint> result;
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    result.push_back(waypoints[i].point);
    if (i + 1 >= waypoints.size()) break;
    if (waypoints[i].open && waypoints[i + 1].open) continue;
    const double dx = static_cast<double>(waypoints[i + 1].point.x) - waypoints[i].point.x;
    const double dy = static_cast<double>(waypoints[i + 1].point.y) - waypoints[i].point.y;
    const std::int32_t n = static_cast<std::int32_t>(std::sqrt(dx * dx + dy * dy)) / 64;
    for (std::int32_t k = 1; k < n; ++k) {
      result.push_back(
          {static_cast<std::int32_t>(std::trunc(waypoints[i].point.x + k * (dx / n) + 0.5)),
           static_cast<std::int32_t>(std::trunc(waypoints[i].point.y + k * (dy / n) + 0.5))});
    }
  }
  return result;
}
