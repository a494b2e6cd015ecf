/*
 * Finds where a unit can stand by walking outward from a start point in fixed steps, and skips
 * searches whose outcome is already known. FreeGround::Place picks the start, asks KindOf whether
 * the unit's result can serve others, and then fails at once on a set known to be full, goes on
 * with the shared search from the fallback point, or runs a search of its own. FreeGroundSearch
 * hands out points and knows nothing of units; Place tests the fit. What is remembered holds while
 * units are added but not moved or removed, so a FreeGround must not outlive one such placing.
 */
#include "battle/units/FreeGroundSearch.h"

#include <algorithm>
#include <limits>

#include "battle/field/FieldGeometry.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitWorld.h"
#include "flow/GameEvent.h"

namespace {

// A dense class keeps a bit for each step of its box: at most this many
// for each point it holds; a sparser one keeps the points' keys.
constexpr std::uint64_t kMostBitsPerPoint = 64;

// The remainder in 0 to spacing - 1 for negative coordinates too: for -5 and 16, % gives -5, and
// adding 16 gives 11.
std::int32_t Residue(std::int32_t v, std::int32_t spacing) {
  return (v % spacing + spacing) % spacing;
}

// The point's steps from the origin of its class.
IntPoint StepsOf(IntPoint p, std::int32_t spacing) {
  // Taking the residue off first makes the division exact, so it rounds down on both sides of
  // zero: -5 with spacing 16 becomes (-5 - 11) / 16 = -1.
  return {(p.x - Residue(p.x, spacing)) / spacing, (p.y - Residue(p.y, spacing)) / spacing};
}

// Undoes FreeGroundSearch::Key: x is the low 32 bits and y the high ones, and the signed shift
// brings a negative y back.
IntPoint PointOfKey(std::int64_t key) {
  return {static_cast<std::int32_t>(static_cast<std::uint32_t>(key)),
          static_cast<std::int32_t>(key >> 32)};
}

}  // namespace

// The start is queued without asking Inside, so Next gives it even when it lies off the field or
// stage.
FreeGroundSearch::FreeGroundSearch(IntPoint start, std::int32_t direction, bool grid,
                                   const IntRect& field, const NewGameStage* stage)
    : direction_(direction),
      grid_(grid),
      field_(field),
      stage_(stage),
      visited_{Key(start)},
      queue_{start} {}

bool FreeGroundSearch::Inside(IntPoint p, bool grid, const IntRect& field,
                              const NewGameStage* stage) {
  // The grid search is bounded by the field rectangle; the other asks the stage, and without a
  // stage it has no edges, which leaves kSearchLimit to end it.
  if (grid) return field::Contains(field, p);
  return stage == nullptr || stage->IsPointVisible(0, p);
}

void FreeGroundSearch::Expand(IntPoint p) {
  const std::int32_t spacing = grid_ ? 32 : 16;
  for (std::int32_t offset : field::kAroundOffsets) {
    const std::int32_t d = field::Wrap8(direction_ - 4 + offset);
    const IntPoint next{p.x + field::kDirX[d] * spacing, p.y + field::kDirY[d] * spacing};
    // Points are marked when queued, not when given, so a point reached from several neighbours
    // enters the queue once.
    if (!Inside(next, grid_, field_, stage_) || !visited_.insert(Key(next)).second) continue;
    queue_.push_back(next);
  }
}

std::optional<IntPoint> FreeGroundSearch::Next() {
  // The search gives up after a bounded number of points even on a field
  // without edges.
  if (queue_.empty() || visited_.size() > kSearchLimit) return std::nullopt;
  const IntPoint p = queue_.front();
  queue_.pop_front();
  ++probed_;
  // Whether the unit fits at p or not, the points after it are the same.
  Expand(p);
  return p;
}

bool FreeGround::FullClass::Holds(IntPoint step) const {
  if (step.x < box.left || step.x >= box.right || step.y < box.top || step.y >= box.bottom) {
    return false;
  }
  // Empty bits mark the sparse form. A remembered set holds at least its start, so a dense one has
  // at least one word.
  if (bits.empty()) {
    return std::binary_search(sorted.begin(), sorted.end(), FreeGroundSearch::Key(step));
  }
  // The edges may be negative; unsigned 64-bit subtraction still gives the true difference, as 3 -
  // (-2) = 5. RememberFull must number the bits in the same way.
  const std::uint64_t width = static_cast<std::uint64_t>(box.right) - box.left;
  const std::uint64_t i = (static_cast<std::uint64_t>(step.y) - box.top) * width +
                          (static_cast<std::uint64_t>(step.x) - box.left);
  return ((bits[i / 64] >> (i % 64)) & 1) != 0;
}

// Whole steps leave both residues unchanged, so a search stays in one class. With spacing 16, (35,
// -5) has residues 3 and 11 and gets 11 * 16 + 3 = 179.
std::size_t FreeGround::ClassOf(IntPoint p, std::int32_t spacing) {
  return static_cast<std::size_t>(Residue(p.y, spacing)) * spacing + Residue(p.x, spacing);
}

std::optional<std::size_t> FreeGround::KindOf(Unit& unit, NewGameModel* model, bool grid) {
  if (model == nullptr) return std::nullopt;
  Kind kind;
  if (grid) {
    // A cell is free or taken whoever asks, and placing a simple unit only
    // takes its cell.
    if (!unit.isSimple) return std::nullopt;
  } else {
    // A unit standing already would not meet itself where the others of
    // its kind meet it.
    if (model->Files(unit)) return std::nullopt;
    kind = model->ProfileOf(unit);
  }
  // Kinds are numbered in order of first sight, and fallbackNext_ grows with them, so the number
  // indexes it. In grid mode the default Kind stands for every simple unit.
  const auto [it, added] = kinds_.try_emplace(kind, kinds_.size());
  if (added) fallbackNext_.push_back(0);
  return it->second;
}

const FreeGround::FullClass* FreeGround::FullFor(std::size_t kind, IntPoint start,
                                                 std::int32_t spacing) const {
  const auto it = full_.find({kind, ClassOf(start, spacing)});
  if (it == full_.end()) return nullptr;
  const IntPoint step = StepsOf(start, spacing);
  // Equal residues alone do not prove that one point can be reached from the other, so the start
  // must be in a set that was really searched.
  for (const FullClass& full : it->second) {
    if (full.Holds(step)) return &full;
  }
  return nullptr;
}

void FreeGround::RememberFull(std::size_t kind, IntPoint start, const FreeGroundSearch& search,
                              std::int32_t spacing) {
  FullClass full;
  full.probed = search.Probed();
  std::vector<IntPoint> steps;
  steps.reserve(search.Reached().size());
  // The box starts inside out so that the first step sets all four edges.
  full.box = {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
              std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
  for (const std::int64_t key : search.Reached()) {
    const IntPoint step = StepsOf(PointOfKey(key), spacing);
    steps.push_back(step);
    full.box.left = std::min(full.box.left, step.x);
    full.box.top = std::min(full.box.top, step.y);
    full.box.right = std::max(full.box.right, step.x + 1);
    full.box.bottom = std::max(full.box.bottom, step.y + 1);
  }
  const std::uint64_t width = static_cast<std::uint64_t>(full.box.right) - full.box.left;
  const std::uint64_t area = width * (static_cast<std::uint64_t>(full.box.bottom) - full.box.top);
  // With at most 64 bits a point, the bitmap takes no more words than the list would take keys:
  // 100 steps in an 80 by 80 box need 6400 bits, or 100 words.
  if (area <= kMostBitsPerPoint * steps.size()) {
    full.bits.assign((area + 63) / 64, 0);
    for (const IntPoint step : steps) {
      const std::uint64_t i = (static_cast<std::uint64_t>(step.y) - full.box.top) * width +
                              (static_cast<std::uint64_t>(step.x) - full.box.left);
      full.bits[i / 64] |= std::uint64_t{1} << (i % 64);
    }
  } else {
    for (const IntPoint step : steps) full.sorted.push_back(FreeGroundSearch::Key(step));
    std::sort(full.sorted.begin(), full.sorted.end());
  }
  full_[{kind, ClassOf(start, spacing)}].push_back(std::move(full));
}

std::uint64_t FreeGround::Place(FreeGround* kept, Unit& unit, std::int32_t x, std::int32_t y,
                                std::int32_t direction, std::int32_t fallbackX,
                                std::int32_t fallbackY) {
  const UnitWorld& world = TheUnitWorld();
  const NewGameStage* stage = world.stage;
  NewGameModel* model = world.model;
  const bool grid = model != nullptr && model->gridMode;
  // This test comes before start is fixed, so a member sent to the fallback point compares equal
  // to it below and can share that search.
  if (stage != nullptr && !stage->IsPointVisible(0, {x, y})) {
    x = fallbackX;
    y = fallbackY;
  }
  const IntPoint start{x, y};
  const IntPoint fallback{fallbackX, fallbackY};
  IntRect field = world.flow != nullptr ? world.flow->fieldRect : IntRect{};
  if (field.right <= field.left || field.bottom <= field.top) {
    field = stage != nullptr ? stage->stageRect : IntRect{0, 0, 0, 0};
  }
  std::uint64_t uncounted = 0;
  std::uint64_t& tested = kept != nullptr ? kept->tested_ : uncounted;
  const auto fits = [&](IntPoint p) {
    ++tested;
    // The two modes read the depth differently: a grid cell is free at exactly 1, other ground at
    // any depth below 5. Without a model every point fits.
    return grid ? model->GetCollisionDepth(&unit, p.x, p.y, 0) == 1
                : model == nullptr || model->GetCollisionDepth(&unit, p.x, p.y, 5) < 5;
  };
  const auto place = [&](std::optional<IntPoint> p, std::uint64_t probed) {
    if (!p) {
      unit.MarkDead();
    } else if (grid) {
      // Snaps to the bottom centre of the 32-pixel cell: (70, 40) becomes (80, 63).
      unit.PlaceAt(p->x - p->x % 32 + 16, p->y - p->y % 32 + 31, direction, 0);
    } else {
      unit.PlaceAt(p->x, p->y, direction, 0);
    }
    return probed;
  };
  const auto search = [&](FreeGroundSearch& from) -> std::optional<IntPoint> {
    while (const std::optional<IntPoint> p = from.Next()) {
      if (fits(*p)) return p;
    }
    return std::nullopt;
  };
  const std::optional<std::size_t> kind =
      kept != nullptr ? kept->KindOf(unit, model, grid) : std::nullopt;
  if (!kind) {
    FreeGroundSearch own(start, direction, grid, field, stage);
    const std::optional<IntPoint> p = search(own);
    return place(p, own.Probed());
  }
  const std::int32_t spacing = grid ? 32 : 16;
  const bool inside = FreeGroundSearch::Inside(start, grid, field, stage);
  if (inside) {
    // Steps run both ways, so any start inside a full set would reach the same points, and the
    // stored count is what its own search would have returned.
    if (const FullClass* full = kept->FullFor(*kind, start, spacing)) {
      return place(std::nullopt, full->probed);
    }
  }
  // One fallback search is kept, for the first start and direction that ask; another pair searches
  // on its own below, since direction changes the order of points.
  if (start == fallback && (!kept->fromFallback_ || (kept->fallbackStart_ == start &&
                                                     kept->fallbackDirection_ == direction))) {
    if (!kept->fromFallback_) {
      kept->fromFallback_.emplace(start, direction, grid, field, stage);
      kept->fallbackStart_ = start;
      kept->fallbackDirection_ = direction;
    }
    std::vector<IntPoint>& order = kept->fallbackOrder_;
    // The point its kind's last member took may take another of the kind.
    for (std::size_t& next = kept->fallbackNext_[*kind];; ++next) {
      if (next == order.size()) {
        const std::optional<IntPoint> p = kept->fromFallback_->Next();
        if (!p) break;
        order.push_back(*p);
      }
      // Returns the count from the start, not the tests made now: if a kind resumes at index 5 and
      // fits there, it reports 6 points after one test.
      if (fits(order[next])) return place(order[next], next + 1);
    }
    // A search stopped by kSearchLimit still has points queued and proves nothing about the rest,
    // so it is not remembered as full.
    if (inside && kept->fromFallback_->Exhausted()) {
      kept->RememberFull(*kind, start, *kept->fromFallback_, spacing);
    }
    return place(std::nullopt, order.size());
  }
  FreeGroundSearch own(start, direction, grid, field, stage);
  const std::optional<IntPoint> p = search(own);
  // A start outside is left out because searches from the other points would not reach it, which
  // would make both the set and its count differ.
  if (!p && inside && own.Exhausted()) kept->RememberFull(*kind, start, own, spacing);
  return place(p, own.Probed());
}
