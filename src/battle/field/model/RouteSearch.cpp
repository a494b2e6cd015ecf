// Route search over the path graph, with the route cache keyed by the 2 x 2
// blocks of both ends.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "battle/field/FieldActors.h"
#include "battle/field/FieldGeometry.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/Unset.h"
#include "core/WorkMeter.h"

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

// A cell in 16 bits each way: x low, y high.
std::uint32_t PackCell(std::int32_t x, std::int32_t y) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
         (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16);
}

// The mark on an entry cell of a region taken off the queue with the cost
// and hops it still has (cells are below 32768 each way: the bit is free).
constexpr std::uint32_t kSettled = 0x80000000u;

// Steps through links to a neighbour whose search entry is `target`: the
// way costs `newCost` and crosses to `cell`. A step counts when its cost is
// at most `bound`; the neighbour takes its cost and cell when cheaper, and
// the least of its hops and `hops` when the step counts; a changed
// neighbour loses its settled mark. Written without branches: whether a
// step changes its neighbour is as good as random. True when cheaper.
template <typename State>
bool StepTo(State& target, double newCost, std::uint32_t cell, double bound, std::int32_t hops) {
  const State old = target;
  const bool within = newCost <= bound;
  const bool cheaper = within & (newCost < old.cost);
  const bool fewerHops = within & (hops < old.hops);
  // Selections by mask, so that the compiler cannot make them branches.
  const std::uint64_t costBits = std::bit_cast<std::uint64_t>(old.cost);
  const std::uint64_t cheaperMask = 0 - static_cast<std::uint64_t>(cheaper);
  target.cost = std::bit_cast<double>(
      costBits ^ ((costBits ^ std::bit_cast<std::uint64_t>(newCost)) & cheaperMask));
  const std::int32_t fewerMask = 0 - static_cast<std::int32_t>(fewerHops);
  target.hops = old.hops ^ ((old.hops ^ hops) & fewerMask);
  target.entry = (old.entry ^ ((old.entry ^ cell) & static_cast<std::uint32_t>(cheaperMask))) &
                 ~(kSettled & static_cast<std::uint32_t>(fewerMask));
  return cheaper;
}

// The steps through one group of four links from a region entered at
// `entry` (a cell in the map: x in the low 16 bits, y in the high) at cost
// `from`, each as StepTo. The lanes' neighbours differ (a filling lane's
// stand-in entry changes never). Returns by lane (bit i for lane i) the
// steps cheaper.
template <typename State>
unsigned StepGroup(const PortalGroup& group, std::uint32_t entry, double from, double bound,
                   std::int32_t hops, State* states) {
#if defined(__SSE2__)
  static_assert(sizeof(State) == 16 && offsetof(State, hops) == 8 && offsetof(State, entry) == 12);
  // Cells are 16-bit pairs: the clamp is a min and a max per half and the
  // squared distance one multiply-add, exact in integers; the costs two
  // lanes at a time, the same doubles as one at a time.
  const __m128i at = _mm_set1_epi32(static_cast<std::int32_t>(entry));
  const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(group.low));
  const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(group.high));
  const __m128i to = _mm_max_epi16(low, _mm_min_epi16(at, high));
  const __m128i d = _mm_sub_epi16(to, at);
  const __m128i squares = _mm_madd_epi16(d, d);
  const __m128d base = _mm_set1_pd(from);
  const __m128d cost01 = _mm_add_pd(base, _mm_sqrt_pd(_mm_cvtepi32_pd(squares)));
  const __m128d cost23 =
      _mm_add_pd(base, _mm_sqrt_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(squares, 0xEE))));
  // The four entries whole: cost, then hops and cell.
  __m128i* const at0 = reinterpret_cast<__m128i*>(states + group.neighbour[0]);
  __m128i* const at1 = reinterpret_cast<__m128i*>(states + group.neighbour[1]);
  __m128i* const at2 = reinterpret_cast<__m128i*>(states + group.neighbour[2]);
  __m128i* const at3 = reinterpret_cast<__m128i*>(states + group.neighbour[3]);
  const __m128i old0 = _mm_loadu_si128(at0), old1 = _mm_loadu_si128(at1);
  const __m128i old2 = _mm_loadu_si128(at2), old3 = _mm_loadu_si128(at3);
  const __m128d oldCost01 = _mm_castsi128_pd(_mm_unpacklo_epi64(old0, old1));
  const __m128d oldCost23 = _mm_castsi128_pd(_mm_unpacklo_epi64(old2, old3));
  const __m128 rest01 = _mm_castsi128_ps(_mm_unpackhi_epi64(old0, old1));
  const __m128 rest23 = _mm_castsi128_ps(_mm_unpackhi_epi64(old2, old3));
  const __m128i oldHops = _mm_castps_si128(_mm_shuffle_ps(rest01, rest23, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m128i oldCells =
      _mm_castps_si128(_mm_shuffle_ps(rest01, rest23, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m128d limit = _mm_set1_pd(bound);
  const __m128d within01 = _mm_cmple_pd(cost01, limit);
  const __m128d within23 = _mm_cmple_pd(cost23, limit);
  const __m128d cheaper01 = _mm_and_pd(within01, _mm_cmplt_pd(cost01, oldCost01));
  const __m128d cheaper23 = _mm_and_pd(within23, _mm_cmplt_pd(cost23, oldCost23));
  // The 64-bit lane masks as 32-bit ones.
  const auto narrow = [](__m128d a, __m128d b) {
    return _mm_castps_si128(
        _mm_shuffle_ps(_mm_castpd_ps(a), _mm_castpd_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
  };
  const __m128i within = narrow(within01, within23);
  const __m128i cheaper = narrow(cheaper01, cheaper23);
  const __m128i newHops = _mm_set1_epi32(hops);
  const __m128i fewerHops = _mm_and_si128(within, _mm_cmpgt_epi32(oldHops, newHops));
  const auto pick = [](__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  };
  const auto pickCost = [](__m128d mask, __m128d a, __m128d b) {
    return _mm_castpd_si128(_mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)));
  };
  const __m128i keptHops = pick(fewerHops, newHops, oldHops);
  const __m128i keptCells = pick(
      cheaper, to,
      _mm_andnot_si128(
          _mm_and_si128(fewerHops, _mm_set1_epi32(static_cast<std::int32_t>(kSettled))), oldCells));
  const __m128i keptCost01 = pickCost(cheaper01, cost01, oldCost01);
  const __m128i keptCost23 = pickCost(cheaper23, cost23, oldCost23);
  const __m128i kept01 = _mm_unpacklo_epi32(keptHops, keptCells);
  const __m128i kept23 = _mm_unpackhi_epi32(keptHops, keptCells);
  _mm_storeu_si128(at0, _mm_unpacklo_epi64(keptCost01, kept01));
  _mm_storeu_si128(at1, _mm_unpackhi_epi64(keptCost01, kept01));
  _mm_storeu_si128(at2, _mm_unpacklo_epi64(keptCost23, kept23));
  _mm_storeu_si128(at3, _mm_unpackhi_epi64(keptCost23, kept23));
  return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(cheaper)));
#else
  const std::int32_t x = static_cast<std::int16_t>(entry);
  const std::int32_t y = static_cast<std::int16_t>(entry >> 16);
  unsigned result = 0;
  for (std::size_t lane = 0; lane < PortalGroup::kLanes; ++lane) {
    const std::int32_t px = std::max<std::int32_t>(group.low[2 * lane],
                                                   std::min<std::int32_t>(x, group.high[2 * lane]));
    const std::int32_t py = std::max<std::int32_t>(
        group.low[2 * lane + 1], std::min<std::int32_t>(y, group.high[2 * lane + 1]));
    const double newCost =
        from + std::sqrt(static_cast<double>((px - x) * (px - x) + (py - y) * (py - y)));
    result |= static_cast<unsigned>(
                  StepTo(states[group.neighbour[lane]], newCost, PackCell(px, py), bound, hops))
              << lane;
  }
  return result;
#endif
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
    if (RegionAt(cell.x, cell.y) != nullptr) {
      // A running script pays for the cells queued (WorkMeter).
      WorkMeter::Charge(static_cast<std::int64_t>(queue.size()));
      return cell;
    }
    for (std::int32_t offset : kAroundOffsets) {
      const std::int32_t d = field::Wrap8(direction + offset);
      const std::int32_t nx = cell.x + kDirX[d], ny = cell.y + kDirY[d];
      if (nx < 0 || ny < 0 || nx >= pathWidth_ || ny >= pathHeight_) continue;
      if (mark(nx, ny)) queue.push_back({nx, ny});
    }
  }
  WorkMeter::Charge(static_cast<std::int64_t>(queue.size()));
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
  // First in, first out: a table read from its front and written at its
  // tail (a step may write the slot past the tail; it counts only when the
  // step queues a region). Every region the last search reached is in its
  // queue: their entries are put back first.
  std::vector<std::int32_t>& queue = searchQueue_;
  // (A search that reached many regions: all entries are put back at once,
  // but for the stand-in past them.)
  if (searchTouched_ > count / 4) {
    std::fill(states, states + count, RegionSearchState{});
  } else {
    for (std::size_t i = 0; i < searchTouched_; ++i) {
      const auto r = static_cast<std::size_t>(queue[i]);
      states[r] = RegionSearchState{};
    }
  }
  searchTouched_ = 0;
  const auto startIndex = static_cast<std::size_t>(start->index);
  const auto goalIndex = static_cast<std::size_t>(goal->index);
  states[startIndex].cost = 0;
  states[startIndex].hops = 0;
  double best = 2147483647.0;
  // The highest double below the best: the bound for a step with more hops
  // than the best's.
  double belowBest = std::nextafter(best, -std::numeric_limits<double>::infinity());
  std::int32_t bestHops = 2147483647;
  bool found = false;
  if (queue.empty()) queue.resize(64);
  queue[0] = start->index;
  std::size_t tail = 1;
  std::int32_t* slots = queue.data();
  std::size_t capacity = queue.size();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // (Held here: the entries are written through vector stores, after which
  // the compiler would read the members again.)
  const PortalGroup* const groups = portalGroups_.data();
  const std::uint32_t* const groupStarts = portalGroupStarts_.data();
  for (std::size_t head = 0; head < tail; ++head) {
    // The regions a few turns ahead: their entries and links are fetched
    // while this turn works.
    if (head + 8 < tail) {
      const auto ahead = static_cast<std::size_t>(slots[head + 8]);
      __builtin_prefetch(states + ahead);
      __builtin_prefetch(groupStarts + ahead);
    }
    if (head + 4 < tail) {
      __builtin_prefetch(groups + groupStarts[slots[head + 4]]);
    }
    const auto u = static_cast<std::size_t>(slots[head]);
    // Taken off before with the cost and hops it has now: every test below
    // would come out as it did then (costs, hops and the best only fall),
    // so this turn changes nothing.
    const RegionSearchState su = states[u];
    if ((su.entry & kSettled) != 0) continue;
    states[u].entry = su.entry | kSettled;
    const double cu = su.cost;
    const std::int32_t hu = su.hops;
    if (!(cu < best || (cu == best && hu < bestHops))) continue;
    if (u == goalIndex) {
      found = true;
      if (quick) break;
      best = std::min(best, cu);
      bestHops = std::min(bestHops, hu);
      belowBest = std::nextafter(best, -kInfinity);
      continue;
    }
    const PortalGroup* group = groups + groupStarts[u];
    const PortalGroup* const groupsEnd = groups + groupStarts[u + 1];
    // Every lane writes the slot past the tail.
    const std::size_t lanes = (groupStarts[u + 1] - groupStarts[u]) * PortalGroup::kLanes;
    if (tail + lanes > capacity) {
      queue.resize(2 * (tail + lanes));
      slots = queue.data();
      capacity = queue.size();
    }
    const std::int32_t hv = hu + 1;
    // A step counts when its cost is below the best, or equal to it with no
    // more hops than the best's.
    const double bound = bestHops < hv ? belowBest : best;
    if (u == startIndex) {
      // Nothing is cheaper than the start, so it is taken off once. Its
      // cell may lie outside the map: distances in doubles.
      const PortalRule* const rules = portalRules_.data() + portalRuleStarts_[u];
      const std::size_t links = portalRuleStarts_[u + 1] - portalRuleStarts_[u];
      for (std::size_t i = 0; i < links; ++i) {
        const PortalRule& rule = rules[i];
        const auto v = static_cast<std::size_t>(rule.neighbour);
        std::int32_t px = 0, py = 0;
        rule.Point(startCell.x, startCell.y, px, py);
        const bool cheaper = StepTo(states[v], cu + CellDistance(startCell.x, startCell.y, px, py),
                                    PackCell(px, py), bound, hv);
        slots[tail] = rule.neighbour;
        tail += static_cast<std::size_t>(cheaper);
      }
      continue;
    }
    // Entry cells lie in the map (16 bits each way): the squared distance is
    // an exact integer, as it is in doubles. Four links at a time; each
    // lane's neighbour goes into the slot past the tail, which counts when
    // the step is cheaper.
    static_assert(PortalGroup::kLanes == 4);
    for (; group != groupsEnd; ++group) {
      const unsigned steps = StepGroup(*group, su.entry, cu, bound, hv, states);
      const std::int32_t* const v = group->neighbour;
      slots[tail] = v[0];
      tail += steps & 1u;
      slots[tail] = v[1];
      tail += steps >> 1 & 1u;
      slots[tail] = v[2];
      tail += steps >> 2 & 1u;
      slots[tail] = v[3];
      tail += steps >> 3 & 1u;
    }
  }
  searchTouched_ = tail;
  // A running script pays for each region queued: taken off, its links
  // stepped, its entry put back by the next search (WorkMeter).
  WorkMeter::ChargeEach(1 + tail, 2);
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
