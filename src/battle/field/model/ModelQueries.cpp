// Free ground, allies ahead, and the rectangle and distance queries.

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>

#include "battle/field/FieldActors.h"
#include "battle/field/FieldGeometry.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/WorkMeter.h"
#include "core/view/Chara.h"

namespace {

using field::Contains;
using field::Distance;
using field::kAroundOffsets;
using field::kDirX;
using field::kDirY;
using field::Nearest;
using field::Overlaps;

// The side number is used as bits: side 2 matches masks 2 and 3 but not 1. A unit without a side
// matches no mask.
bool InMask(FieldUnit* unit, std::int32_t mask) {
  return unit->Side() != nullptr && (unit->Side()->SideNumber() & mask) != 0;
}

}  // namespace

// Searches breadth first from the start, so a place fewer steps away wins. Among equals the facing
// decides, since neighbours are tried in the order of kAroundOffsets turned by it. Occupied places
// are still expanded, which lets the search get past a crowd. Nothing is returned when the start
// lies outside the field or no place within maxDistance is free.
std::optional<IntPoint> NewGameModel::SearchFree(FieldUnit* unit, std::int32_t x, std::int32_t y,
                                                 std::int32_t facing, std::int32_t limit,
                                                 std::int32_t maxDistance) {
  facing = field::Wrap8(facing);
  if (gridMode) {
    // Grid mode ignores unit and limit: a cell is free when it has no occupant, so the unit's own
    // cell counts as taken. The answer is the middle of the cell; column 3, row 2 gives (112, 80).
    const std::int32_t startColumn = x / 32, startRow = y / 32;
    if (!GridCellExists(startColumn, startRow)) return std::nullopt;
    std::vector<std::uint8_t> visited(static_cast<std::size_t>(kGridCells) * kGridCells, 0);
    std::deque<IntPoint> queue{{startColumn, startRow}};
    visited[static_cast<std::size_t>(startRow) * kGridCells +
            static_cast<std::size_t>(startColumn)] = 1;
    while (!queue.empty()) {
      const IntPoint cell = queue.front();
      queue.pop_front();
      if (GridOccupant(cell.x, cell.y) == nullptr)
        return IntPoint{cell.x * 32 + 16, cell.y * 32 + 16};
      for (std::int32_t offset : kAroundOffsets) {
        const std::int32_t d = field::Wrap8(facing + offset);
        const std::int32_t c = cell.x + kDirX[d], r = cell.y + kDirY[d];
        if (!GridCellExists(c, r)) continue;
        std::uint8_t& seen =
            visited[static_cast<std::size_t>(r) * kGridCells + static_cast<std::size_t>(c)];
        if (seen != 0) continue;
        // Distance is counted in cells along the longer axis, so a diagonal neighbour is 1 away.
        if (std::max(std::abs(c - startColumn), std::abs(r - startRow)) > maxDistance) continue;
        // Cells are marked when queued, not when taken out, so that two neighbours cannot queue
        // the same cell.
        seen = 1;
        queue.push_back({c, r});
      }
    }
    return std::nullopt;
  }
  auto inside = [this](IntPoint p) {
    if (stage == nullptr) return true;
    return Contains(stage->stageRect, stage->ToScreen(p));
  };
  if (!inside({x, y})) return std::nullopt;
  auto key = [](IntPoint p) {
    // The unsigned cast keeps a negative x in the lower half. With its sign extended, an x of -1
    // would fill the upper half too and give the same key for any y.
    return (static_cast<std::int64_t>(p.y) << 32) | static_cast<std::uint32_t>(p.x);
  };
  std::unordered_set<std::int64_t> visited{key({x, y})};
  std::deque<IntPoint> queue{{x, y}};
  while (!queue.empty()) {
    const IntPoint p = queue.front();
    queue.pop_front();
    // Outside grid mode a place is free when its collision depth is below the limit, so a slight
    // overlap is accepted. Places are tried on a lattice of 16 from the start.
    if (GetCollisionDepth(unit, p.x, p.y, limit) < limit) return p;
    for (std::int32_t offset : kAroundOffsets) {
      const std::int32_t d = field::Wrap8(facing + offset);
      const IntPoint next{p.x + kDirX[d] * 16, p.y + kDirY[d] * 16};
      if (!inside(next) || Distance(next, {x, y}) > maxDistance) continue;
      if (!visited.insert(key(next)).second) continue;
      queue.push_back(next);
    }
  }
  return std::nullopt;
}

// The reach depends on the mode because SearchFree counts it in cells on the grid and in field
// distance elsewhere. The limit of 5 has no effect on the grid.
std::optional<IntPoint> NewGameModel::FindFreeCell(FieldUnit* unit, std::int32_t x, std::int32_t y,
                                                   std::int32_t facing) {
  return SearchFree(unit, x, y, facing, 5, gridMode ? kFreeCellReach : kFreePlaceReach);
}

// Tolerates collision up to the unit's own radius, or 16 without a unit. maxDistance is passed on
// as it is, so the caller must give cells in grid mode and field distance otherwise.
std::optional<IntPoint> NewGameModel::FindFreeCellWithin(FieldUnit* unit, std::int32_t x,
                                                         std::int32_t y, std::int32_t facing,
                                                         std::int32_t maxDistance) {
  const std::int32_t limit = unit != nullptr ? unit->CollisionRadius() : 16;
  return SearchFree(unit, x, y, facing, limit, maxDistance);
}

// Tells whether a unit of the same side but another troop stands just ahead. Grid mode looks at
// the one cell in the unit's facing and ignores angle; otherwise angle sets the point that is
// tested.
bool NewGameModel::HasAllyAhead(FieldUnit* unit, double angle) {
  if (unit == nullptr) return false;
  auto isCoveringAlly = [unit](FieldUnit* other) {
    return other != nullptr && other != unit && !other->HasNoCover() &&
           other->Side() == unit->Side() && other->Troop() != unit->Troop();
  };
  if (gridMode) {
    const std::int32_t d = field::Wrap8(unit->Facing());
    const std::int32_t c = unit->modelPosition.x / 32 + kDirX[d];
    const std::int32_t r = unit->modelPosition.y / 32 + kDirY[d];
    return isCoveringAlly(AsFieldUnit(GridOccupant(c, r)));
  }
  const IntPoint here = unit->CurrentPosition();
  // A radius of any size: the point ahead and its neighbouring buckets are
  // worked out in 64 bits and held to the 32-bit range.
  const double reach = static_cast<double>(unit->CollisionRadius()) + 32;
  const IntPoint p{
      field::Saturate(here.x +
                      std::int64_t{field::SaturateTrunc(std::cos(kHalfPi + angle) * reach + 0.5)}),
      field::Saturate(here.y -
                      std::int64_t{field::SaturateTrunc(std::sin(kHalfPi + angle) * reach + 0.5)})};
  // Picks the nearer neighbour on an axis, so that four buckets are enough: 70 is 6 into its span
  // of 64 and gives 6, while 100 is 36 into it and gives 164. The double remainder keeps this
  // right for negative values.
  auto beside = [](std::int32_t v) {
    return field::Saturate(((v % 64) + 64) % 64 < 32 ? std::int64_t{v} - 64 : std::int64_t{v} + 64);
  };
  const std::int32_t otherX = beside(p.x);
  const std::int32_t otherY = beside(p.y);
  for (std::int32_t by : {p.y, otherY}) {
    for (std::int32_t bx : {p.x, otherX}) {
      for (Chara* object : buckets_[BucketIndex(bx, by)]) {
        FieldUnit* other = AsFieldUnit(object);
        // The other unit's radius decides, measured from the point ahead and not from the unit
        // itself.
        if (isCoveringAlly(other) &&
            Nearest(Distance(p, other->CurrentPosition())) < other->CollisionRadius()) {
          return true;
        }
      }
    }
  }
  return false;
}

// Works in two ways. Without out it returns the first match; with out it appends all matches, does
// not clear what was there, and returns null even when units were found.
FieldUnit* NewGameModel::FindUnitInRect(const IntRect& rect, std::int32_t sideMask,
                                        std::vector<FieldUnit*>* out) {
  seenObjects_.clear();
  auto consider = [&](FieldUnit* unit, bool skipStatic) -> bool {
    if (unit == nullptr || unit->IsDead() || !InMask(unit, sideMask)) return false;
    // Static units are passed over outside grid mode only; the grid branch asks for them to be
    // kept.
    if (skipStatic && unit->IsStatic()) return false;
    if (!Overlaps(unit->AsChara().rect, rect)) return false;
    // This comes after the other tests, so just the accepted units are remembered. A unit met
    // again through another cell or bucket is not reported twice.
    if (!seenObjects_.insert(&unit->AsChara()).second) return false;
    if (out == nullptr) return true;
    out->push_back(unit);
    return false;
  };
  if (gridMode) {
    const std::int32_t c0 = std::max(0, rect.left / 32), r0 = std::max(0, rect.top / 32);
    const std::int32_t c1 = field::LastCellBefore(rect.right, width);
    const std::int32_t r1 = field::LastCellBefore(rect.bottom, height);
    for (std::int32_t r = r0; r <= r1; ++r) {
      for (std::int32_t c = c0; c <= c1; ++c) {
        FieldUnit* unit = AsFieldUnit(GridOccupant(c, r));
        if (consider(unit, false)) return unit;
      }
    }
    return nullptr;
  }
  for (std::size_t bucket : BucketsAround(rect, 16, true)) {
    for (Chara* object : buckets_[bucket]) {
      FieldUnit* unit = AsFieldUnit(object);
      if (consider(unit, true)) return unit;
    }
  }
  return nullptr;
}

// Differs from FindUnitInRect in testing the unit's position, not its drawn rectangle, and in
// walking unraised buckets. The use of out is the same, but in grid mode nothing is searched and
// out stays as it was.
FieldUnit* NewGameModel::CollectUnitsInRect(const IntRect& rect, std::int32_t sideMask,
                                            std::vector<FieldUnit*>* out) {
  if (gridMode) return nullptr;
  std::unordered_set<const FieldUnit*> seen;
  for (std::size_t bucket : BucketsAround(rect, 64, false)) {
    // A running script's query pays for each bucket and each object in it.
    WorkMeter::Charge(1 + static_cast<std::int64_t>(buckets_[bucket].size()));
    for (Chara* object : buckets_[bucket]) {
      FieldUnit* unit = AsFieldUnit(object);
      if (unit == nullptr || unit->IsStatic() || unit->IsDead() || !InMask(unit, sideMask))
        continue;
      if (!Contains(rect, unit->CurrentPosition())) continue;
      if (!seen.insert(unit).second) continue;
      if (out == nullptr) return unit;
      out->push_back(unit);
    }
  }
  return nullptr;
}

// Returns the first living unit in the side's own order that is closer than distance, which need
// not be the closest. A sideKind of 2 means the enemy side and any other value the player's. A
// unit at exactly distance does not count.
FieldUnit* NewGameModel::FindUnitWithin(std::int32_t sideKind, std::int32_t x, std::int32_t y,
                                        const FieldUnit* excluded, double distance) {
  if (gridMode || flow == nullptr) return nullptr;
  FieldSide* side = sideKind == 2 ? flow->EnemySide() : flow->PlayerSide();
  if (side == nullptr) return nullptr;
  for (FieldUnit* unit : side->Units()) {
    if (unit == nullptr || unit->IsDead() || unit == excluded) continue;
    if (Distance(unit->CurrentPosition(), {x, y}) < distance) return unit;
  }
  return nullptr;
}

FieldUnit* NewGameModel::FindUnitNear(FieldUnit* unit, std::int32_t sideKind, double distance) {
  if (unit == nullptr) return nullptr;
  const IntPoint here = unit->CurrentPosition();
  // The unit is passed as excluded; otherwise it could find itself at distance 0.
  return FindUnitWithin(sideKind, here.x, here.y, unit, distance);
}

// Takes gates from all buckets the probes meet without testing them against the rectangle, so a
// gate somewhat outside it can be listed, and so can a dead one. The returned list is reused by
// the next call, and seenObjects_ is shared with the other queries.
const std::vector<FieldUnit*>& NewGameModel::CollectGatesNear(std::int32_t left, std::int32_t top,
                                                              std::int32_t right,
                                                              std::int32_t bottom) {
  gates_.clear();
  seenObjects_.clear();
  for (std::size_t bucket : BucketsAround({left, top, right, bottom}, 64, false)) {
    for (Chara* object : buckets_[bucket]) {
      FieldUnit* unit = AsFieldUnit(object);
      if (unit == nullptr || !unit->IsGate()) continue;
      if (seenObjects_.insert(object).second) gates_.push_back(unit);
    }
  }
  return gates_;
}

// Looks for map objects that are not units, measured to their foot point. A spacing of 40 gives a
// reach of 30, and the rounded distance must be below it.
bool NewGameModel::IsObjectNear(const FieldTroop& troop, std::int32_t x, std::int32_t y) {
  if (gridMode) return false;
  const std::int32_t reach = Nearest(0.75 * troop.Spacing());
  // Visits the point's own bucket and those around it. At the border of the world the same bucket
  // may come up again, which does no harm to a yes or no answer.
  for (std::int32_t dy = -kBucketSize; dy <= kBucketSize; dy += kBucketSize) {
    for (std::int32_t dx = -kBucketSize; dx <= kBucketSize; dx += kBucketSize) {
      for (Chara* object : buckets_[BucketIndex(x + dx, y + dy)]) {
        auto* block = dynamic_cast<Block*>(object);
        if (block == nullptr || AsFieldUnit(object) != nullptr) continue;
        if (Nearest(Distance({x, y}, {block->centreX, block->footY})) < reach) return true;
      }
    }
  }
  return false;
}
