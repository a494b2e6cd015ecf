// Filing of units and map objects, collision depth and contact.

#include "battle/field/model/NewGameModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/field/FieldActors.h"
#include "battle/field/FieldGeometry.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/Random.h"
#include "core/WorkMeter.h"
#include "core/view/Chara.h"

namespace {

using field::Distance;
using field::kDirX;
using field::kDirY;
using field::Nearest;

}  // namespace

// The extra bucket keeps a coordinate equal to the extent in range. An extent of 16320 gives 16320
// / 64 + 1 = 256 buckets a side, and 16320 itself falls in the last one, 255.
NewGameModel::NewGameModel(std::int32_t worldExtent)
    : GameModel(worldExtent / 128 + 1), bucketsPerSide(worldExtent / kBucketSize + 1) {
  buckets_.resize(static_cast<std::size_t>(bucketsPerSide) *
                  static_cast<std::size_t>(bucketsPerSide));
  bucketMarks_.Resize(buckets_.size());
  cellTable_.assign(static_cast<std::size_t>(kGridCells) * kGridCells, nullptr);
}

NewGameModel::~NewGameModel() = default;

// Points outside the world are clamped to the outermost buckets: x = -5 gives column 0 and x = 130
// gives column 2. The index is therefore valid for any point, but probes near the edge can meet
// the same bucket more than once.
std::size_t NewGameModel::BucketIndex(std::int32_t x, std::int32_t y) const {
  const std::int32_t column = std::min(std::max(x, 0) >> kBucketShift, bucketsPerSide - 1);
  const std::int32_t row = std::min(std::max(y, 0) >> kBucketShift, bucketsPerSide - 1);
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(bucketsPerSide) +
         static_cast<std::size_t>(column);
}

const std::vector<Chara*>& NewGameModel::BucketAt(std::int32_t x, std::int32_t y) const {
  return buckets_[BucketIndex(x, y)];
}

bool NewGameModel::GridCellExists(std::int32_t column, std::int32_t row) const {
  // The table holds the largest map a file can describe; a larger field
  // has no cells beyond it.
  return column >= 0 && row >= 0 && column < width && row < height && column < kGridCells &&
         row < kGridCells;
}

Chara*& NewGameModel::GridCell(std::int32_t column, std::int32_t row) {
  return cellTable_[static_cast<std::size_t>(row) * kGridCells + static_cast<std::size_t>(column)];
}

Chara* NewGameModel::GridOccupant(std::int32_t column, std::int32_t row) const {
  if (!GridCellExists(column, row)) return nullptr;
  return cellTable_[static_cast<std::size_t>(row) * kGridCells + static_cast<std::size_t>(column)];
}

// Camps are 0 and 1, so 1 - camp is the opposing one; a missing unit or side counts as camp 0.
// Only a confused unit draws a random number, and it draws anew on every call, so a caller should
// keep the answer for the length of one decision.
std::int32_t NewGameModel::CampOf(FieldUnit* unit) {
  if (unit == nullptr || unit->Side() == nullptr) return 0;
  std::int32_t camp = CampOfSide(unit->Side()->SideNumber());
  if (unit->Confusion() < 0) {
    const auto roll = static_cast<std::int32_t>(std::floor(Rand() / 32768.0 * 100));
    if (roll < confusionMissPercent) camp = 1 - camp;
  }
  return camp;
}

// Binding drops the flow, so the flow has to be set after this call. The units' own model
// positions are left as they were.
void NewGameModel::BindStage(bool grid, NewGameStage* boundStage) {
  stage = boundStage;
  flow = nullptr;
  gridMode = grid;
  width = height = 0;
  if (stage != nullptr) {
    width = std::abs(stage->stageRect.right - stage->stageRect.left);
    height = std::abs(stage->stageRect.bottom - stage->stageRect.top);
    // From here on width and height count cells, not pixels, and a partial cell at the edge is
    // dropped: 1000 pixels give 31 cells.
    if (gridMode) {
      width /= 32;
      height /= 32;
    }
  }
  // The 65,536 buckets and the grid table are walked only when something
  // was filed since they were last cleared.
  if (!filed_) return;
  for (auto& bucket : buckets_) bucket.clear();
  std::fill(cellTable_.begin(), cellTable_.end(), nullptr);
  filed_ = false;
}

void NewGameModel::AddObject(Chara* chara) {
  if (chara == nullptr) return;
  filed_ = true;
  FieldUnit* unit = AsFieldUnit(chara);
  IntPoint position;
  if (unit != nullptr) {
    position = unit->modelPosition;
  } else if (auto* block = dynamic_cast<Block*>(chara)) {
    // A block stands at its foot, the same point GetCollisionDepth measures its distance to.
    position = {block->centreX, block->footY};
  } else {
    position = {chara->rect.left + chara->Width() / 2, chara->rect.top + chara->Height() / 2};
  }
  if (gridMode) {
    if (unit == nullptr && chara->battleFlags[BattleFlag::MapObject] == 0) return;
    const std::int32_t column = position.x / 32, row = position.y / 32;
    // A cell has one occupant, so whatever is filed last replaces what was there.
    if (GridCellExists(column, row)) GridCell(column, row) = chara;
    return;
  }
  buckets_[BucketIndex(position.x, position.y)].push_back(chara);
}

// The model position is written together with the filing because RemoveUnit and Files look the
// unit up by it. In grid mode a cell outside the field files nothing and leaves the old position
// in place.
void NewGameModel::AddUnit(FieldUnit* unit, std::int32_t x, std::int32_t y) {
  if (unit == nullptr) return;
  filed_ = true;
  if (gridMode) {
    const std::int32_t column = x / 32, row = y / 32;
    if (!GridCellExists(column, row)) return;
    GridCell(column, row) = &unit->AsChara();
    unit->modelPosition = {x, y};
    return;
  }
  buckets_[BucketIndex(x, y)].push_back(&unit->AsChara());
  unit->modelPosition = {x, y};
}

// The unit is sought only under its model position. Changing that position directly while the unit
// is filed would leave its old entry behind; MoveUnit keeps the two in step.
void NewGameModel::RemoveUnit(FieldUnit* unit) {
  if (unit == nullptr) return;
  Chara* chara = &unit->AsChara();
  if (gridMode) {
    const std::int32_t column = unit->modelPosition.x / 32, row = unit->modelPosition.y / 32;
    // Another object may have been filed over this unit since, and its entry must survive.
    if (GridCellExists(column, row) && GridCell(column, row) == chara)
      GridCell(column, row) = nullptr;
    return;
  }
  auto& bucket = buckets_[BucketIndex(unit->modelPosition.x, unit->modelPosition.y)];
  const auto it = std::find(bucket.begin(), bucket.end(), chara);
  if (it != bucket.end()) bucket.erase(it);
}

void NewGameModel::MoveUnit(FieldUnit* unit, std::int32_t x, std::int32_t y) {
  if (unit == nullptr) return;
  if (gridMode) {
    RemoveUnit(unit);
    AddUnit(unit, x, y);
    return;
  }
  // The mask clears the low six bits, so 70 and 100 both become 64 and only the position changes,
  // while a step from 127 to 128 refiles the unit at the end of its new bucket.
  if ((x & kBucketMask) == (unit->modelPosition.x & kBucketMask) &&
      (y & kBucketMask) == (unit->modelPosition.y & kBucketMask)) {
    unit->modelPosition = {x, y};
    return;
  }
  RemoveUnit(unit);
  AddUnit(unit, x, y);
}

NewGameModel::CollisionProfile NewGameModel::ProfileOf(const FieldUnit& unit) const {
  CollisionProfile profile;
  profile.own = unit.CollisionRadius();
  profile.ally = unit.AllyRadius();
  profile.side = unit.Side();
  // Only a side that is not attacking passes gates, and then only a unit that retreats, falls back
  // to the castle, or has a target farther than gateThrough without being held in place.
  profile.passesGates = profile.side != nullptr && !profile.side->IsAttacker() &&
                        (unit.IsRetreating() || unit.IsFallingBackToCastle() ||
                         (unit.DistanceToTarget() > gateThrough && !unit.IsHeldInPlace()));
  return profile;
}

bool NewGameModel::Files(FieldUnit& unit) const {
  const IntPoint at = unit.modelPosition;
  Chara* chara = &unit.AsChara();
  if (gridMode) return GridOccupant(at.x / 32, at.y / 32) == chara;
  const std::vector<Chara*>& bucket = BucketAt(at.x, at.y);
  return std::find(bucket.begin(), bucket.end(), chara) != bucket.end();
}

std::int32_t NewGameModel::GetCollisionDepth(FieldUnit* unit, std::int32_t x, std::int32_t y,
                                             std::int32_t limit) {
  if (gridMode) {
    const std::int32_t column = x / 32, row = y / 32;
    return GridCellExists(column, row) && GridOccupant(column, row) == nullptr ? 1 : 0;
  }
  // While a flow is set but its battle is not running, units walk through each other; blocks and
  // the map edge still count.
  const bool unitsPass = flow != nullptr && !flow->IsBattleRunning();
  // What is read of the unit is read here, once (see ProfileOf).
  const CollisionProfile profile = unit != nullptr ? ProfileOf(*unit) : CollisionProfile{};
  const std::int32_t rOwn = profile.own;
  // Radii of any size: the sums are taken in 64 bits.
  std::int64_t depth = 0;
  if (stage != nullptr) {
    depth = stage->DistanceOutsideView(
        {field::Saturate(std::int64_t{x} - rOwn), field::Saturate(std::int64_t{y} - rOwn),
         field::Saturate(std::int64_t{x} + rOwn), field::Saturate(std::int64_t{y} + rOwn)});
  }
  // Without a unit there is nobody to overlap: the edge alone counts.
  if (depth >= limit || unit == nullptr) return static_cast<std::int32_t>(depth);
  // A running script pays for each object looked at (WorkMeter).
  std::int64_t looked = 1;
  // The nine buckets around the point are scanned. Anything two buckets away on an axis is at
  // least 65 pixels off. At the world's edge clamping repeats buckets, which cannot change a
  // maximum.
  for (std::int32_t dy = -kBucketSize; dy <= kBucketSize; dy += kBucketSize) {
    for (std::int32_t dx = -kBucketSize; dx <= kBucketSize; dx += kBucketSize) {
      for (Chara* object : buckets_[BucketIndex(x + dx, y + dy)]) {
        ++looked;
        std::int64_t sum = 0;
        IntPoint position;
        if (FieldUnit* other = AsFieldUnit(object)) {
          if (unitsPass || other == unit) continue;
          const bool same = other->Side() != nullptr && other->Side() == profile.side;
          // The ally radius applies only toward a mobile unit of the same side that has no enemy
          // in contact; everyone else is met with the full radius.
          const std::int32_t reach =
              (!other->IsStatic() && other->ContactEnemy() == nullptr && same) ? profile.ally
                                                                               : rOwn;
          sum = std::int64_t{other->CollisionRadius()} + reach;
          if (other->CollisionRadius() == 0 && same) sum = 8;
          // A fixed sum of 8 replaces the radii, so a gate that lets the unit through is felt only
          // within 8 pixels of its position.
          if (other->IsGate() && profile.passesGates) sum = 8;
          position = other->modelPosition;
        } else if (auto* block = dynamic_cast<Block*>(object)) {
          sum = std::int64_t{block->radius} + rOwn;
          position = {block->centreX, block->footY};
        } else {
          continue;
        }
        // Radii of 16 and 16 at 20 pixels apart overlap by 32 - 20 = 12. A gap comes out negative
        // and is dropped, since the deepest overlap is kept and overlaps are not added up.
        const std::int64_t overlap = sum - Nearest(Distance({x, y}, position));
        depth = std::max(depth, overlap);
        // The result is then at least the limit but not necessarily the deepest overlap, so it is
        // good only for comparing with that limit.
        if (depth >= limit) {
          WorkMeter::Charge(looked);
          return field::Saturate(depth);
        }
      }
    }
  }
  WorkMeter::Charge(looked);
  return field::Saturate(depth);
}

FieldUnit* NewGameModel::FindContactEnemy(FieldUnit* unit) {
  if (unit == nullptr) return nullptr;
  // The camp is rolled once for the whole search. A confused unit whose camp flips takes its own
  // side for the enemy throughout.
  const std::int32_t camp = CampOf(unit);
  const std::int32_t facing = field::Wrap8(unit->Facing());
  if (gridMode) {
    static constexpr std::int32_t kOrderA[8] = {0, -1, 1, -2, 2, -3, 3, 4};
    static constexpr std::int32_t kOrderB[8] = {0, 1, -1, 2, -2, 3, -3, 4};
    // The two tables mirror each other, so chance decides which side of the facing is looked at
    // first. For facing 0 the first gives 0, 7, 1, 6, 2, 5, 3, 4.
    const auto k = static_cast<std::int32_t>(std::floor(Rand() / 32768.0 * 2));
    const std::int32_t* order = k == 0 ? kOrderA : kOrderB;
    const std::int32_t column = unit->modelPosition.x / 32, row = unit->modelPosition.y / 32;
    for (int i = 0; i < 8; ++i) {
      const std::int32_t d = field::Wrap8(facing + order[i]);
      FieldUnit* other = AsFieldUnit(GridOccupant(column + kDirX[d], row + kDirY[d]));
      if (other != nullptr && other->Side() != nullptr &&
          CampOfSide(other->Side()->SideNumber()) != camp) {
        return other;
      }
    }
    return nullptr;
  }
  const IntPoint here = unit->CurrentPosition();
  static constexpr std::int32_t kAround[8] = {0, 1, -1, 2, -2, 3, -3, 4};
  // Round -1 looks in the unit's own bucket, then the eight around it follow from the facing
  // outward. The first enemy in contact is returned, which need not be the nearest.
  for (int i = -1; i < 8; ++i) {
    IntPoint probe = here;
    if (i >= 0) {
      const std::int32_t d = field::Wrap8(facing + kAround[i]);
      probe = {here.x + kDirX[d] * kBucketSize, here.y + kDirY[d] * kBucketSize};
    }
    for (Chara* object : buckets_[BucketIndex(probe.x, probe.y)]) {
      FieldUnit* other = AsFieldUnit(object);
      // The unit itself must be skipped, because after a flipped camp it would count as its own
      // enemy.
      if (other == nullptr || other == unit || other->Side() == nullptr) continue;
      if (CampOfSide(other->Side()->SideNumber()) == camp) continue;
      // Contact is strict: with radii of 16 and 16 and a reach of 8, an enemy 39 pixels away is in
      // contact and one at 40 is not.
      if (Nearest(Distance(other->CurrentPosition(), here)) <
          std::int64_t{other->CollisionRadius()} + unit->ContactReach() + unit->CollisionRadius()) {
        return other;
      }
    }
  }
  return nullptr;
}
