// Where the player's selected troops go when a move order is placed: all
// to one point, in two lines of troops side by side, in a grid of single
// units, or in the formation the player recorded; and the move order from
// the mini-map.

#include <algorithm>
#include <cmath>

#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/PlayerFormation.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitWorld.h"
#include "core/Directions.h"
#include "world/unit/UnitData.h"

namespace {

// Falls back to the unchanged point while no stage exists, so callers need no check of their own.
IntPoint Ground(std::int32_t x, std::int32_t y) {
  NewGameStage* stage = TheUnitWorld().stage;
  return stage != nullptr ? stage->ElevatePoint(x, y, true) : IntPoint{x, y};
}

IntPoint FormationFootPoint(const Unit& unit) {
  return {unit.rect.left + unit.Width() / 2, unit.rect.bottom};
}

double Distance(IntPoint a, IntPoint b) {
  return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

// One line of troops: ordered by how near their first living member
// stands to the reference point at the line's far end, each goes to its
// place along the line.
void PlaceLine(std::vector<Troop*> line, std::int32_t depth, IntPoint centre, double angle,
               bool spread) {
  // Besides saving work, this keeps the average below from dividing by zero.
  if (line.empty()) return;
  const auto n = static_cast<std::int32_t>(line.size());
  std::int32_t extentSum = 0;
  for (const Troop* troop : line) extentSum += troop->extent;
  // Integer average, fraction dropped: extents 90, 100 and 101 give 291 / 3 = 97, and every troop
  // of the line is then spaced by 97.
  const std::int32_t e = extentSum / n;
  // The reference lies far out on the side of positive offsets, where the first place is. The
  // troop nearest to it therefore takes place 0 and the others follow in the order they already
  // stand, which keeps their ways from crossing more than needed. Troops at equal distance keep
  // their order of selection. Every troop must have a living member here, since the comparison
  // dereferences it.
  const IntPoint reference = PlaceAtOffset(centre, 10000, -depth, angle);
  std::stable_sort(line.begin(), line.end(), [&](const Troop* a, const Troop* b) {
    return Distance(FormationFootPoint(*a->FirstLiving()), reference) <
           Distance(FormationFootPoint(*b->FirstLiving()), reference);
  });
  const std::int32_t first = FirstLineOffset(n, e);
  for (std::int32_t k = 0; k < n; ++k) {
    // Without spreading, each troop of the line gets offset 0 and they all gather at the line's
    // centre.
    const IntPoint p = PlaceAtOffset(centre, spread ? first - k * e : 0, -depth, angle);
    line[static_cast<std::size_t>(k)]->MoveInFormation(p.x, p.y, false, true, angle);
  }
}

}  // namespace

std::int32_t FirstLineOffset(std::int32_t count, std::int32_t extent) {
  // An even count has no middle troop, so the line shifts by half an extent. The half is cut to a
  // whole number: 2 troops of 75 start at 75 - 37 = 38, and the second stands at -37.
  return (count / 2) * extent - (count % 2 == 0 ? extent / 2 : 0);
}

IntPoint PlaceAtOffset(IntPoint centre, double dx, double dy, double angle) {
  // The offset turned about the z axis in single precision, as the
  // rotation matrices of the drawing do (a turn by pi keeps whole numbers
  // whole), then its y negated (map y grows downward).
  const float c = std::cos(static_cast<float>(angle)), s = std::sin(static_cast<float>(angle));
  const float x = static_cast<float>(dx) * c - static_cast<float>(dy) * s;
  const float y = static_cast<float>(dx) * s + static_cast<float>(dy) * c;
  // The conversion cuts toward zero instead of rounding. With centre (500, 300), offset (100, -50)
  // and angle 0 the result is (600, 350), so a negative dy lies further down the map.
  return {centre.x + static_cast<std::int32_t>(x), centre.y - static_cast<std::int32_t>(y)};
}

std::vector<IntPoint> GridOffsets(const std::vector<std::int32_t>& widths) {
  std::vector<IntPoint> offsets;
  const auto n = static_cast<std::int32_t>(widths.size());
  if (n == 0) return offsets;
  const auto perRow =
      std::max(1, static_cast<std::int32_t>(std::lround(std::sqrt(static_cast<double>(n)))));
  std::int32_t depth = 0;
  std::int32_t i = 0;
  while (i < n) {
    const std::int32_t remaining = n - i;
    const std::int32_t inRow = std::min(perRow, remaining);
    std::int32_t x = 0;
    bool flag = false;
    // A short last row that lacks an odd number of units starts off the centre line to stay
    // centred under the full rows. With widths of 20, a full row of three stands at 0, 40, -40 and
    // a last row of two at 20, -20.
    if (remaining < perRow && (perRow - remaining) % 2 != 0) {
      x = widths[static_cast<std::size_t>(i)];
      flag = true;
    }
    std::int32_t widest = 0;
    for (std::int32_t k = 0; k < inRow; ++k, ++i) {
      const std::int32_t w = widths[static_cast<std::size_t>(i)];
      widest = std::max(widest, w);
      offsets.push_back({x, -depth});
      // The flag says that the next place mirrors this one; otherwise the step goes outward by
      // twice the width of the unit just placed.
      x = flag ? -x : -x + 2 * w;
      flag = !flag;
    }
    depth += 2 * widest;
  }
  return offsets;
}

void Player::PlaceFormation(std::int32_t x, std::int32_t y, double angle) {
  if (selectedTroops.empty()) return;
  const IntPoint point = Ground(x, y);
  // Stored before the modes branch, because the recorded formation below turns its offsets by this
  // member.
  formationAngle = angle;

  if (formationMode == 0) {
    for (Troop* troop : selectedTroops) {
      if (!troop->ended) troop->MoveInFormation(point.x, point.y, false, true, angle);
    }
    return;
  }

  if (formationMode == 4) {
    const IntPoint centre{pathArrow.startX, pathArrow.startY};
    // The dead leave the recorded formation for good. The others keep their own offsets, so nobody
    // closes the gap.
    std::erase_if(formationOffsets, [](const FormationOffset& entry) { return entry.unit->dead; });
    for (const FormationOffset& entry : formationOffsets) {
      Unit* unit = entry.unit;
      Troop* troop = unit->troop;
      if (!unit->selected && (troop == nullptr || !troop->selected)) continue;
      // A unit without a troop can pass the test above by being selected itself; it is dropped
      // here before the troop is used.
      if (troop == nullptr || troop->IsLeaderAuto() || troop->IsLeaderUncontrollable()) continue;
      troop->facing = formationAngle;
      const IntPoint step = PointFromAngle(entry.angle + formationAngle, entry.distance);
      const IntPoint goal = Ground(centre.x + step.x, centre.y + step.y);
      unit->OrderMove(goal.x, goal.y, true);
    }
    return;
  }

  // Modes 1 to 3: a front line and a back line of troops.
  std::vector<Troop*> front, back;
  // A tail that rounds to less than 96 gives one line: 95.4 puts everyone in front, 95.5 allows a
  // back line.
  const bool shortTail = std::lround(pathArrow.tailLength) < 96;
  for (Troop* troop : selectedTroops) {
    // PlaceLine relies on this filter for a living member in every troop.
    if (troop->ended || !troop->HasMovableMember() || troop->FirstLiving() == nullptr) continue;
    const Unit* leader = troop->GetLeader();
    const bool frontLine = leader != nullptr && leader->data != nullptr && leader->data->frontLine;
    (frontLine || shortTail ? front : back).push_back(troop);
  }
  // With nobody in front, the back line moves up to the ordered point itself.
  const std::int32_t depth =
      front.empty() ? 0 : static_cast<std::int32_t>(std::lround(pathArrow.tailLength));

  if (formationMode == 3) {
    std::vector<Unit*> members;
    // The front troops are collected first, so their members fill the leading rows of the grid.
    for (const std::vector<Troop*>* line : {&front, &back}) {
      for (Troop* troop : *line) {
        troop->facing = angle;
        for (Unit* unit : troop->members) {
          if (!unit->dead) members.push_back(unit);
        }
      }
    }
    std::vector<std::int32_t> widths;
    for (const Unit* unit : members) widths.push_back(unit->GetFormationRadius());
    // Offsets come back in the order of the widths, one for each, so the same index serves members
    // and offsets below.
    const std::vector<IntPoint> offsets = GridOffsets(widths);
    for (std::size_t i = 0; i < members.size(); ++i) {
      const IntPoint p = PlaceAtOffset(point, offsets[i].x, offsets[i].y, angle);
      members[i]->OrderMove(p.x, p.y, true);
    }
    return;
  }

  PlaceLine(front, 0, point, angle, formationMode == 1);
  PlaceLine(back, depth, point, angle, formationMode == 1);
}

// A non-empty selectionTroop takes precedence over the selected troops. False means that no order
// was given.
bool Player::OrderMoveTo(std::int32_t x, std::int32_t y) {
  if (!selectionTroop.members.empty()) {
    const Unit* first = selectionTroop.FirstLiving();
    if (first == nullptr) return false;
    const IntPoint centre{first->rect.left + first->Width() / 2,
                          first->rect.top + first->Height() / 2};
    const double facing = FacingToward(kPi, {x, y}, centre);
    formationAngle = facing;
    selectionTroop.MoveInFormation(x, y, false, true, facing);
    return true;
  }
  if (selectedTroops.empty()) return false;
  const Unit* first = selectedTroops.front()->FirstLiving();
  // If the first troop has nobody living to measure from, the last formation angle is kept.
  const double facing =
      first != nullptr ? FacingToward(kPi, {x, y}, FormationFootPoint(*first)) : formationAngle;
  orderDragging = false;
  PlaceFormation(x, y, facing);
  return true;
}
