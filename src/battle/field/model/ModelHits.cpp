// What missiles meet: first hit, all hits and intercepted missiles.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/field/FieldActors.h"
#include "battle/field/FieldGeometry.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/Random.h"
#include "core/view/Chara.h"

namespace {

using field::Overlaps;

using field::kDirX;
using field::kDirY;

// Both settings are needed: a "swing" skill with another centre is sliced about the middle of its
// box like the rest.
bool IsSwungFromEnd(const FieldMissile& missile) {
  return missile.SkillMoveType() == "swing" && missile.SkillCenter() == "end";
}

}  // namespace

// Covers a long, turning missile with a row of upright squares, so that the callers can test plain
// rectangles against it. For example, a box 32 wide and 160 high gives a ratio of 5 and a side of
// 32; at angle 0 with no adjustment the centres lie at -64, -32, 0, 32 and 64 from the middle of
// the box. A missile that does not turn, or one less than twice as long as wide and not swung from
// its end, keeps its box as the single slice.
std::vector<IntRect> NewGameModel::Slices(const FieldMissile& missile) const {
  const IntRect box = missile.Box();
  if (!missile.TurnsWithFlight()) return {box};
  // In 64 bits: a box may span the whole 32-bit range.
  const std::int64_t bw = std::int64_t{box.right} - box.left;
  const std::int64_t bh = std::int64_t{box.bottom} - box.top;
  // The floor of 32 keeps a zero side out of the division below, and the absolute value lets a box
  // with swapped edges count by its size.
  const std::int64_t w = std::max<std::int64_t>(std::abs(bw), 32);
  const std::int64_t h = std::max<std::int64_t>(std::abs(bh), 32);
  const std::int64_t longSide = std::max(w, h);
  const std::int64_t shortSide = std::min(w, h);
  const std::int64_t ratio = longSide / shortSide;
  const bool swungFromEnd = IsSwungFromEnd(missile);
  if (ratio < 2 && !swungFromEnd) return {box};
  // The cap bounds the number of squares but not their size: the side below still comes from the
  // uncapped ratio.
  const std::int64_t n = std::min<std::int64_t>(std::max<std::int64_t>(ratio, 1), 100);
  const std::int64_t side = longSide / std::max<std::int64_t>(ratio, 1);
  const std::int64_t half = side / 2;
  double cx = static_cast<double>(box.left + bw / 2);
  double cy = static_cast<double>(box.top + bh / 2);
  std::int32_t divisor = 2;
  // A swing from the end pivots on the middle of the bottom edge. When the height is the long side
  // the row reaches its whole length from there; otherwise it reaches half its length to either
  // side.
  if (swungFromEnd) {
    cy = box.bottom;
    divisor = longSide == h ? 1 : 2;
  }
  const double length = static_cast<double>(longSide) / divisor;
  double a = kHalfPi + missile.Angle() + missile.SkillAngleAdjust() * kDegree;
  // The row follows the long side, so a wide box needs a quarter turn more than a high one.
  if (longSide != h) a += kHalfPi;
  // The row starts at p0, found from the pivot in direction a, and steps the opposite way, half a
  // turn on. Sine grows upwards while y grows downwards, hence the changed sign in both y lines.
  const std::int64_t p0x = field::SaturateTrunc(cx + std::trunc(std::cos(a) * length));
  const std::int64_t p0y = field::SaturateTrunc(cy - std::trunc(std::sin(a) * length));
  const std::int64_t stepX = field::SaturateTrunc(std::trunc(std::cos(a + kPi) * side));
  const std::int64_t stepY = field::SaturateTrunc(std::trunc(-(std::sin(a + kPi) * side)));
  std::vector<IntRect> slices;
  slices.reserve(static_cast<std::size_t>(n));
  for (std::int64_t k = 0; k < n; ++k) {
    // Half a step moves the first centre in from the end of the row; without it the first square
    // would stick out past p0.
    const std::int64_t x = p0x + stepX / 2 + k * stepX;
    const std::int64_t y = p0y + stepY / 2 + k * stepY;
    slices.push_back({field::Saturate(x - half), field::Saturate(y - half),
                      field::Saturate(x + half), field::Saturate(y + half)});
  }
  return slices;
}

// Decides by shooter first, then by camp. A missile that may hit its shooter accepts it whatever
// its side or camp, so this test must come before the others. The callers here pass a candidate
// that is not null.
bool NewGameModel::UnitQualifies(const FieldMissile& missile, FieldUnit* shooter,
                                 std::int32_t targetCamp, FieldUnit* candidate) const {
  if (missile.MayHitShooter() && candidate == shooter) return true;
  if (missile.ShooterOnly()) return false;
  // A shooter that may be hit was accepted above, so there is nobody left to exclude.
  const FieldUnit* excluded = missile.MayHitShooter() ? nullptr : shooter;
  if (candidate == excluded || candidate->Side() == nullptr) return false;
  // HitsEveryone lifts the camp test alone: the shooter and units without a side have already been
  // refused.
  return CampOfSide(candidate->Side()->SideNumber()) == targetCamp || missile.HitsEveryone();
}

// Expects the caller to have checked the overlap, because a call may draw a random number.
bool NewGameModel::ObjectBlocks(const FieldMissile&, FieldUnit* shooter, Chara* object,
                                bool obstacles) {
  if (!obstacles || object->battleFlags[BattleFlag::BlocksMissiles] == 0) return false;
  if (object->battleFlags[BattleFlag::BlocksByChance] == 0) return true;
  // The defending side's missiles always pass objects that block by chance.
  if (shooter == nullptr || shooter->Side() == nullptr || !shooter->Side()->IsAttacker())
    return false;
  // A Rand() of 16384 gives a roll of 50: the object blocks when QueryObstacle(0) is 50 and lets
  // the missile pass when it is 51, so a higher value lets more missiles through.
  const auto roll = static_cast<std::int32_t>(std::floor(Rand() / 32768.0 * 100));
  return roll >= object->QueryObstacle(0);
}

// Lists without repeats the buckets that probes meet in the rectangle widened by 64 on each side,
// rows first. The list is a member that the next call overwrites, so a caller must finish its loop
// before asking again. Buckets may lie wholly outside the rectangle; exact tests are left to the
// caller.
const std::vector<std::size_t>& NewGameModel::BucketsAround(const IntRect& rect, std::int32_t step,
                                                            bool raise) {
  bucketsAround_.clear();
  // Raising moves probes only in the quarter view.
  raise = raise && stage != nullptr && stage->IsQuarter();
  // Units and map objects stand on the field (without a stage, in the
  // world). A probe farther from it than a bucket, a step and the highest
  // raise of the ground meets a bucket that holds none of them, or, before
  // the world's first row or column, the bucket that every probe there
  // meets: the walk keeps to the field and that margin, and takes the
  // nearest probe beyond them for all the others.
  const std::int32_t world = bucketsPerSide * kBucketSize;
  const IntRect fieldRect = stage != nullptr ? stage->stageRect : IntRect{0, 0, world, world};
  // The sum is made in 64 bits, like the widened edges below, so that rectangles near the ends of
  // the 32-bit range do not wrap.
  const std::int64_t reach = kBucketSize + step + (raise ? NewGameStage::kAltitudeLimit : 0);
  const field::ProbeSpan ys =
      field::ClampProbes(std::int64_t{rect.top} - 64, std::int64_t{rect.bottom} + 64, step,
                         fieldRect.top - reach, fieldRect.bottom + reach);
  const field::ProbeSpan xs =
      field::ClampProbes(std::int64_t{rect.left} - 64, std::int64_t{rect.right} + 64, step,
                         fieldRect.left - reach, fieldRect.right + reach);
  if (!raise) {
    // Unraised, a probe's bucket is its row's and its column's, each
    // clamped to the world: the buckets first met are the distinct rows
    // times the distinct columns.
    const std::vector<std::int32_t> rows = ProbedCells(ys.first, ys.last, step);
    const std::vector<std::int32_t> columns = ProbedCells(xs.first, xs.last, step);
    bucketsAround_.reserve(rows.size() * columns.size());
    for (const std::int32_t row : rows) {
      for (const std::int32_t column : columns) {
        bucketsAround_.push_back(static_cast<std::size_t>(row) *
                                     static_cast<std::size_t>(bucketsPerSide) +
                                 static_cast<std::size_t>(column));
      }
    }
    return bucketsAround_;
  }
  bucketMarks_.Begin();
  // ElevatePoint works on both coordinates together, so rows and columns can no longer be listed
  // apart. Each probe is looked up, and the marks keep a bucket from being listed twice.
  for (std::int64_t y = ys.first; y <= ys.last; y += step) {
    for (std::int64_t x = xs.first; x <= xs.last; x += step) {
      const IntPoint p =
          stage->ElevatePoint(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), true);
      const std::size_t bucket = BucketIndex(p.x, p.y);
      if (bucketMarks_.Mark(bucket)) bucketsAround_.push_back(bucket);
    }
  }
  return bucketsAround_;
}

// Gives the distinct cells that probes from one end to the other land in, in rising order, which
// is why comparing with the last entry is enough to drop repeats. The step must be above zero.
// With a step of 16, a start at -100 is moved on by 96 to -4, and the loop's own step then reaches
// 12, the same probe a plain walk would meet.
std::vector<std::int32_t> NewGameModel::ProbedCells(std::int64_t from, std::int64_t to,
                                                    std::int32_t step) const {
  std::vector<std::int32_t> cells;
  const std::int64_t last = bucketsPerSide - 1;
  for (std::int64_t at = from; at <= to; at += step) {
    const std::int64_t cell = at < 0 ? 0 : std::min(at >> kBucketShift, last);
    if (cells.empty() || cells.back() != cell) cells.push_back(static_cast<std::int32_t>(cell));
    // Every later probe meets the last cell too.
    if (cell == last) break;
    // Every probe before the world meets the first cell: on to the last of
    // them.
    if (at < 0) at += (-1 - at) / step * step;
  }
  return cells;
}

// An object that is a unit is judged as a unit and never reaches the block test. In both cases the
// overlap is tested first, so a block that the slice misses costs no random roll.
bool NewGameModel::HitsSlice(const FieldMissile& missile, FieldUnit* shooter,
                             std::int32_t targetCamp, bool obstacles, const IntRect& slice,
                             Chara* object) {
  if (FieldUnit* unit = AsFieldUnit(object)) {
    return Overlaps(unit->HitRect(), slice) && UnitQualifies(missile, shooter, targetCamp, unit);
  }
  auto* block = dynamic_cast<Block*>(object);
  return block != nullptr && Overlaps(block->hitRect, slice) &&
         ObjectBlocks(missile, shooter, object, obstacles);
}

// Returns the first match in the order of the walk, which is not a search for the nearest: slices
// from p0 onwards, then their buckets, then the objects in a bucket. Null means nothing was hit.
Chara* NewGameModel::FindFirstHit(const FieldMissile& missile) {
  FieldUnit* shooter = missile.Owner();
  std::int32_t camp = CampOf(shooter);
  // Camps are taken as 0 and 1, so 1 - camp is the opposing one.
  const std::int32_t targetCamp = missile.IsFriendly() ? camp : 1 - camp;
  // A skill without speed passes all map objects, even those that always block.
  const bool obstacles = missile.SkillSpeed() != 0;
  const IntRect box = missile.Box();
  if (gridMode) {
    IntPoint point{field::Saturate(box.left + (std::int64_t{box.right} - box.left) / 2),
                   field::Saturate(box.top + (std::int64_t{box.bottom} - box.top) / 2)};
    // A dropping missile is placed by its lower edge, where it lands, instead of its middle.
    if (missile.SkillMoveType() == "drop") point.y = box.bottom;
    const std::int32_t column = point.x / 32, row = point.y / 32;
    // The missile's own cell comes first, at i = -1, then the neighbours from direction 7 down to
    // 0. At i = -1 d is 8, which is not used as an index. Only units are looked for in grid mode.
    for (std::int32_t i = -1; i < 8; ++i) {
      const std::int32_t d = 7 - i;
      const std::int32_t c = i < 0 ? column : column + kDirX[d];
      const std::int32_t r = i < 0 ? row : row + kDirY[d];
      FieldUnit* unit = AsFieldUnit(GridOccupant(c, r));
      if (unit != nullptr && Overlaps(unit->HitRect(), box) &&
          UnitQualifies(missile, shooter, targetCamp, unit)) {
        return &unit->AsChara();
      }
    }
    return nullptr;
  }
  for (const IntRect& slice : Slices(missile)) {
    for (std::size_t bucket : BucketsAround(slice, 16, true)) {
      for (Chara* object : buckets_[bucket]) {
        if (HitsSlice(missile, shooter, targetCamp, obstacles, slice, object)) return object;
      }
    }
  }
  return nullptr;
}

// Gathers everything that FindFirstHit would stop at, using the same tests outside grid mode. The
// result is a member list, valid until the next call.
const std::vector<Chara*>& NewGameModel::CollectHits(const FieldMissile& missile) {
  hits_.clear();
  FieldUnit* shooter = missile.Owner();
  std::int32_t camp = CampOf(shooter);
  const std::int32_t targetCamp = missile.IsFriendly() ? camp : 1 - camp;
  const bool obstacles = missile.SkillSpeed() != 0;
  const IntRect box = missile.Box();
  seenObjects_.clear();
  // One object can turn up again in another slice, bucket or cell; the set keeps its first
  // appearance, so the list stays in the order of the walk. Other queries share seenObjects_, so
  // it is cleared before use.
  auto add = [this](Chara* object) {
    if (seenObjects_.insert(object).second) hits_.push_back(object);
  };
  if (gridMode) {
    // In grid mode all cells under the box are looked at, not just the middle one and its
    // neighbours as in FindFirstHit.
    const std::int32_t c0 = std::max(0, box.left / 32);
    const std::int32_t r0 = std::max(0, box.top / 32);
    const std::int32_t c1 = field::LastCellBefore(box.right, width);
    const std::int32_t r1 = field::LastCellBefore(box.bottom, height);
    for (std::int32_t r = r0; r <= r1; ++r) {
      for (std::int32_t c = c0; c <= c1; ++c) {
        FieldUnit* unit = AsFieldUnit(GridOccupant(c, r));
        if (unit != nullptr && Overlaps(unit->HitRect(), box) &&
            UnitQualifies(missile, shooter, targetCamp, unit)) {
          add(&unit->AsChara());
        }
      }
    }
    return hits_;
  }
  for (const IntRect& slice : Slices(missile)) {
    for (std::size_t bucket : BucketsAround(slice, 16, true)) {
      for (Chara* object : buckets_[bucket]) {
        if (HitsSlice(missile, shooter, targetCamp, obstacles, slice, object)) add(object);
      }
    }
  }
  return hits_;
}

// Returns the first candidate in list order whose attribute is among this missile's offsets and
// whose box meets a slice. Camps and shooters are not compared here, so the caller's list decides
// who can be intercepted.
FieldMissile* NewGameModel::FindInterceptedMissile(const FieldMissile& missile,
                                                   const std::vector<FieldMissile*>& candidates) {
  const std::vector<IntRect> slices = Slices(missile);
  const std::set<std::string>& offsets = missile.SkillOffsets();
  for (FieldMissile* candidate : candidates) {
    if (candidate == nullptr || !offsets.contains(candidate->SkillAttr())) continue;
    IntRect box = candidate->Box();
    // A turning candidate counts as the square of its shorter side about its middle: a box of 32
    // by 160 becomes 32 by 32, which does not depend on its angle.
    if (candidate->TurnsWithFlight()) {
      const std::int64_t w = std::int64_t{box.right} - box.left;
      const std::int64_t h = std::int64_t{box.bottom} - box.top;
      const std::int64_t half = std::min(std::abs(w), std::abs(h)) / 2;
      const std::int64_t cx = box.left + w / 2, cy = box.top + h / 2;
      box = {field::Saturate(cx - half), field::Saturate(cy - half), field::Saturate(cx + half),
             field::Saturate(cy + half)};
    }
    for (const IntRect& slice : slices) {
      if (Overlaps(box, slice)) return candidate;
    }
  }
  return nullptr;
}
