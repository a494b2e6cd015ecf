// A troop's formation: row lengths, the slots of a move in formation, the
// placement of its members at deployment, its extent and whether it still
// holds together.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/field/model/NewGameModel.h"
#include "battle/units/FreeGroundSearch.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitWorld.h"
#include "core/WorkMeter.h"

namespace {

// Whether the model of the battle files units in 32-pixel cells.
bool IsGridMode() {
  // Without a model the answer is false, and the spacing then follows the units' radii.
  const NewGameModel* model = TheUnitWorld().model;
  return model != nullptr && model->gridMode;
}

// The row-by-row walk shared by the slots of a move and the placement at
// deployment: for each unit in order, where it stands relative to the
// formation's centre (lateral x, depth y0 behind it).
template <class Spacing, class Visit>
void WalkRows(const std::vector<Unit*>& units, std::int32_t rowLength, std::int32_t oddOffset,
              bool grid, Spacing spacing, Visit visit) {
  const std::int32_t n = static_cast<std::int32_t>(units.size());
  std::int32_t placed = 0;
  std::int32_t depth = 0;
  // Each pass fills one row, so rowLength must be at least 1 or the loop would not advance;
  // RowLength guarantees that.
  while (placed < n) {
    const std::int32_t remaining = n - placed;
    std::int32_t x = 0;
    bool alternate = false;
    // A short last row whose gap is odd starts half a step aside, which keeps it centred under the
    // full rows. With rows of 3 on the grid a full row stands at 0, 32, -32 and a last row of 2 at
    // 16, -16.
    if (remaining < rowLength && (rowLength - remaining) % 2 == 1) {
      alternate = true;
      x = grid ? 16 : oddOffset;
    }
    std::int32_t rowDepth = 0;
    for (std::int32_t i = 0; i < rowLength && placed < n; ++i, ++placed) {
      Unit* unit = units[placed];
      visit(unit, x, depth);
      const std::int32_t step = grid ? 32 : spacing(*unit);
      rowDepth = std::max(rowDepth, step);
      // The sign flips from unit to unit and the distance grows on every second one: 0, 32, -32,
      // 64, -64 from the middle, or 16, -16, 48, -48 when the row starts aside.
      x = alternate ? -x : -x + step;
      alternate = !alternate;
    }
    // Off the grid the next row lies behind the largest step of this one, so one big unit pushes
    // the whole following row back.
    depth += grid ? 32 : rowDepth;
  }
}

// The offset (x, -y0) turned by the angle, its y negated again, in single
// precision.
IntPoint Turned(std::int32_t x, std::int32_t y0, double angle) {
  // At angle 0 the offset comes out unchanged, (32, 64) as (32, 64), so the rows extend toward
  // growing y. The casts cut toward zero.
  const float c = std::cos(static_cast<float>(angle));
  const float s = std::sin(static_cast<float>(angle));
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y0);
  return {static_cast<std::int32_t>(fx * c + fy * s), static_cast<std::int32_t>(fy * c - fx * s)};
}

}  // namespace

std::int32_t Troop::RowLength(std::int32_t n) const {
  if (n <= 0) return 1;
  // For 10 units the square side is 4. Mode 1 with a breastWidth of 15 gives one row of 10, and
  // mode 2 gives 0.66 * 4 + 0.5 = 3.14, cut to 3.
  const std::int32_t square =
      static_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
  switch (formationMode) {
    case 1:
      return std::clamp(n, 1, std::max(breastWidth, 1));
    case 2:
      return std::max(static_cast<std::int32_t>(std::trunc(0.66 * square + 0.5)), 1);
    default:
      return square;
  }
}

std::vector<Unit*> Troop::SortedLiving() const {
  std::vector<Unit*> living;
  for (Unit* unit : members) {
    if (!unit->dead) living.push_back(unit);
  }
  // The stable sort keeps members with equal troop_sort in their joining order, so slots do not
  // swap between calls.
  std::stable_sort(living.begin(), living.end(), CompareMemberTroopSort);
  return living;
}

const std::vector<IntPoint>& Troop::ComputeFormationSlots(std::int32_t x, std::int32_t y,
                                                          bool sameSpot, double newFacing) {
  // The facing is stored even when nobody is alive to take a slot. Slot i belongs to the i-th unit
  // of SortedLiving, so a caller must pair them in that order.
  facing = newFacing;
  slots_.clear();
  const std::vector<Unit*> sorted = SortedLiving();
  if (sorted.empty()) return slots_;
  const Unit* leader = GetLeader();
  const std::int32_t oddOffset = leader != nullptr ? leader->GetFormationRadius() : 16;
  WalkRows(
      sorted, RowLength(static_cast<std::int32_t>(sorted.size())), oddOffset, IsGridMode(),
      [](const Unit& unit) {
        // Moving troops stand slightly looser than deployed ones: a radius of 16 gives 34 here and
        // 32 in ArrangeFormation.
        return static_cast<std::int32_t>(std::trunc(2.1 * unit.GetFormationRadius() + 0.5));
      },
      [&](Unit*, std::int32_t lateral, std::int32_t depth) {
        if (sameSpot) {
          slots_.push_back({x, y});
        } else {
          slots_.push_back(units::Add({x, y}, Turned(lateral, depth, newFacing)));
        }
      });
  return slots_;
}

std::uint64_t Troop::ArrangeFormation(std::int32_t x, std::int32_t y, double newFacing) {
  facing = newFacing;
  if (members.empty()) return 0;
  const Unit* leader = GetLeader();
  const std::int32_t oddOffset = leader != nullptr ? leader->GetFormationRadius() : 16;
  const std::int32_t direction = units::DirectionOfAngle(newFacing);
  // Deployment takes the members in list order, unsorted and without leaving out the dead, unlike
  // the slots of a move. The copy keeps the walk independent of the list while units are placed.
  const std::vector<Unit*> order = members;
  // The troop is placed whole and a script pays for the points tried after
  // (WorkMeter): a stop never leaves a member nowhere.
  std::uint64_t probed = 0;
  // One search object serves the whole troop, so its placings can share known answers;
  // PlaceMemberAt passes none. The formation's centre is each member's fallback point.
  FreeGround ground;
  {
    const WorkMeter::Prepaid whole;
    WalkRows(
        order, RowLength(static_cast<std::int32_t>(order.size())), oddOffset, IsGridMode(),
        [](const Unit& unit) { return 2 * unit.GetFormationRadius(); },
        [&](Unit* unit, std::int32_t lateral, std::int32_t depth) {
          const IntPoint slot = units::Add({x, y}, Turned(lateral, depth, newFacing));
          probed += FreeGround::Place(&ground, *unit, slot.x, slot.y, direction, x, y);
        });
  }
  groundTests_ += ground.Tested();
  WorkMeter::ChargeEach(probed, kPlaceProbed);
  return probed;
}

std::uint64_t Troop::PlaceMemberAt(Unit* unit, std::int32_t x, std::int32_t y,
                                   std::int32_t direction, std::int32_t fallbackX,
                                   std::int32_t fallbackY) {
  if (unit == nullptr) return 0;
  return FreeGround::Place(nullptr, *unit, x, y, direction, fallbackX, fallbackY);
}

void Troop::UpdateExtent() {
  std::int32_t living = 0;
  std::int64_t diameters = 0;
  visits_ += members.size();
  for (const Unit* unit : members) {
    if (unit->dead) continue;
    ++living;
    diameters += 2 * unit->GetFormationRadius();
  }
  if (living == 0) {
    extent = 0;
    return;
  }
  // The extent is the mean diameter times the front length. Ten living units of radius 16 give 32
  // * 4 = 128, or 32 * 10 = 320 in mode 1 with a breastWidth of 15.
  const std::int32_t d = static_cast<std::int32_t>(diameters / living);
  if (formationMode == 1) {
    extent = (living < breastWidth ? living : breastWidth) * d;
  } else {
    extent = static_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<double>(living)))) * d;
  }
}

bool Troop::IsInFormation(double share) const {
  const Unit* reference = NextLivingMember(true);
  if (reference == nullptr) return true;
  // Nearness is the extent plus one diameter of the reference member: 128 + 32 = 160 for ten units
  // of radius 16.
  const double limit = extent + 2.0 * reference->GetFormationRadius();
  std::int32_t all = 0;
  std::int32_t near = 0;
  for (const Unit* unit : members) {
    if (unit == reference || unit->dead || unit->retreating) continue;
    ++all;
    if (units::DistanceBetween(unit->modelPosition, reference->modelPosition) <= limit) ++near;
  }
  // The reference itself is not counted, and a troop with no other fit member counts as formed,
  // which also avoids a division by zero.
  return all == 0 || static_cast<double>(near) / all >= share;
}
