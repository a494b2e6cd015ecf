#include "battle/units/FreeGroundSearch.h"

#include "battle/field/FieldGeometry.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitWorld.h"
#include "flow/GameEvent.h"

namespace {

// Points are told apart by both coordinates whole.
std::int64_t Key(IntPoint p) {
  return (static_cast<std::int64_t>(p.y) << 32) | static_cast<std::uint32_t>(p.x);
}

}  // namespace

FreeGroundSearch::FreeGroundSearch(IntPoint start, std::int32_t direction, bool grid,
                                   const IntRect& field, const NewGameStage* stage)
    : start_(start),
      direction_(direction),
      grid_(grid),
      field_(field),
      stage_(stage),
      visited_{Key(start)},
      queue_{start} {}

bool FreeGroundSearch::Inside(IntPoint p) const {
  if (grid_) return field::Contains(field_, p);
  return stage_ == nullptr || stage_->IsPointVisible(0, p);
}

void FreeGroundSearch::Expand(IntPoint p) {
  const std::int32_t spacing = grid_ ? 32 : 16;
  for (std::int32_t offset : field::kAroundOffsets) {
    const std::int32_t d = field::Wrap8(direction_ - 4 + offset);
    const IntPoint next{p.x + field::kDirX[d] * spacing, p.y + field::kDirY[d] * spacing};
    if (!Inside(next) || !visited_.insert(Key(next)).second) continue;
    queue_.push_back(next);
  }
}

std::optional<IntPoint> FreeGroundSearch::Next(Unit& unit, NewGameModel* model) {
  if (found_) {
    Expand(*found_);
    found_.reset();
  }
  // The search gives up after a bounded number of points even on a field
  // without edges.
  while (!queue_.empty() && visited_.size() <= kSearchLimit) {
    const IntPoint p = queue_.front();
    queue_.pop_front();
    ++probed_;
    ++tested_;
    const bool free = grid_ ? model->GetCollisionDepth(&unit, p.x, p.y, 0) == 1
                            : model == nullptr || model->GetCollisionDepth(&unit, p.x, p.y, 5) < 5;
    if (free) {
      found_ = p;
      return p;
    }
    Expand(p);
  }
  return std::nullopt;
}

std::size_t FreeGround::ClassOf(IntPoint p) {
  const auto within = [](std::int32_t v) { return static_cast<std::size_t>((v % 32 + 32) % 32); };
  return within(p.y) * 32 + within(p.x);
}

std::uint64_t FreeGround::Place(FreeGround* kept, Unit& unit, std::int32_t x, std::int32_t y,
                                std::int32_t direction, std::int32_t fallbackX,
                                std::int32_t fallbackY) {
  const UnitWorld& world = TheUnitWorld();
  const NewGameStage* stage = world.stage;
  NewGameModel* model = world.model;
  const bool grid = model != nullptr && model->gridMode;
  if (stage != nullptr && !stage->IsPointVisible(0, {x, y})) {
    x = fallbackX;
    y = fallbackY;
  }
  const IntPoint start{x, y};
  IntRect field = world.flow != nullptr ? world.flow->fieldRect : IntRect{};
  if (field.right <= field.left || field.bottom <= field.top) {
    field = stage != nullptr ? stage->stageRect : IntRect{0, 0, 0, 0};
  }
  auto place = [&](std::optional<IntPoint> p, std::uint64_t probed) {
    if (!p) {
      unit.MarkDead();
    } else if (grid) {
      unit.PlaceAt(p->x - p->x % 32 + 16, p->y - p->y % 32 + 31, direction, 0);
    } else {
      unit.PlaceAt(p->x, p->y, direction, 0);
    }
    return probed;
  };
  // What one search learns holds for the next only in grid mode and for a
  // simple unit, whose placing only takes its cell.
  if (kept == nullptr || !grid || !unit.isSimple) {
    FreeGroundSearch search(start, direction, grid, field, stage);
    const std::optional<IntPoint> p = search.Next(unit, model);
    if (kept != nullptr) kept->tested_ += search.Tested();
    return place(p, search.Probed());
  }
  const bool inField = field::Contains(field, start);
  const std::size_t cls = ClassOf(start);
  if (inField && kept->fullClasses_[cls] != 0) return place(std::nullopt, kept->fullClasses_[cls]);
  std::optional<FreeGroundSearch> own;
  FreeGroundSearch* search = nullptr;
  if (start.x == fallbackX && start.y == fallbackY) {
    if (!kept->fromFallback_) kept->fromFallback_.emplace(start, direction, grid, field, stage);
    search = &*kept->fromFallback_;
  } else {
    search = &own.emplace(start, direction, grid, field, stage);
  }
  const std::uint64_t before = search->Tested();
  const std::optional<IntPoint> p = search->Next(unit, model);
  kept->tested_ += search->Tested() - before;
  if (!p && inField && search->Exhausted()) kept->fullClasses_[cls] = search->Probed();
  return place(p, search->Probed());
}
