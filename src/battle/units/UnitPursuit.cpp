// A battle unit's pursuit in its decision ticks: the search for a target,
// the chase, and keeping its distance from the enemy.

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/SkillModes.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitCombat.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "core/Random.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

namespace {

using units::AngleToward;
using units::DistanceBetween;

}  // namespace

// ---- Target search ----

void Unit::FindTargets() {
  // The full search waits until searchTimer reaches UnitSearchBdr. On the ticks between, only an
  // enemy in contact refreshes the target and its distance; otherwise nearestObject, chaseTarget
  // and nearestDistance keep the values of the last search.
  if (searchTimer < UnitSearchBdr) {
    if (contactEnemy != nullptr) {
      nearestObject = chaseTarget = contactEnemy;
      nearestDistance = DistanceBetween(MapPoint(), contactEnemy->MapPoint());
    }
    return;
  }
  RestartSearchTimer();
  if (contactEnemy != nullptr) {
    nearestObject = chaseTarget = contactEnemy;
    nearestDistance = DistanceBetween(MapPoint(), contactEnemy->MapPoint());
  } else if (side != nullptr) {
    UnitSide* searched = side->Opponent();
    // A confused unit may search its own side, so the nearest object and the chase target can then
    // be comrades.
    if (HasStatus(Status::Confusion) && RandInt(0, 100) < UnitConfusionMiss) searched = side;
    if (searched != nullptr) {
      const NearestUnit found = searched->FindNearestUnit(*this);
      nearestObject = found.nearest;
      chaseTarget = found.preferred;
      nearestDistance = found.distance;
    }
  }
  // The heal list makes its own confusion roll, separate from the one above, so a confused healer
  // may search one side for a target and the other for patients. The result is copied because the
  // returned list belongs to the query, not to this unit.
  if (hasHeal && side != nullptr) {
    UnitSide* healed = side;
    if (HasStatus(Status::Confusion) && RandInt(0, 100) < UnitConfusionMiss)
      healed = side->Opponent();
    healList.clear();
    if (healed != nullptr) {
      const std::vector<UnitDistance>& list = healed->ListUnitsByDistance(*this);
      healList.assign(list.begin(), list.end());
    }
  }
  // The distance is compared with the larger of the two ranges: with escapeRange 50 and
  // attackRange 120, a nearest object at 100 raises hitCount from 0 to 1.
  if (hitCount == 0 && std::max(escapeRange, attackRange) >= nearestDistance) hitCount = 1;
  if (HasStatus(Status::Poison)) {
    // Poison takes a share of the maximum, but never the last point's life:
    // at 0 the unit still stands until something else hits it.
    const std::int32_t loss = static_cast<std::int32_t>(std::ceil(maxHp * UnitPoisonPer));
    // The loss was rounded up, so a share of 6.5 points costs 7. The inner max keeps a negative
    // share from adding life.
    hp = std::max(hp - std::max(loss, 0), 0);
    UpdateLifeBar(true);
  }
  // A unit of side 1 that has been stuck 8 times or more asks for a new route to the same end
  // point. Units with a direct target or an evade point are left alone, since they are not
  // following the route. The end point is copied first, so it stays valid if MoveTo rewrites the
  // route.
  if (SideNumber() == 1 && !isSimple && stuckCount >= 8 && commandMode != 2 &&
      (side == nullptr || side->GetMode() != 5) && !route.empty() && targetX == Unset &&
      evadeX == Unset) {
    const IntPoint last = route.back();
    MoveTo(last.x, last.y, false, true);
  }
}

// ---- Chase and keeping distance ----

void Unit::ChaseTarget(bool freeChase, bool onTile) {
  if (IsImmobilised()) return;
  if (!freeChase && commandMode == 1) return;
  // Without a target only a dungeon floor gives something to do here: a player-controlled unit
  // heads for the exit, and a unit with neither troop nor centre wanders 800 in a random
  // direction. The others go on, because following a centre and free movement below need no
  // target.
  if (chaseTarget == nullptr) {
    ClearTarget();
    if (freeChase && gameEvent != nullptr && gameEvent->dungeonFloor) {
      if (IsPlayerControlled()) {
        if (const auto exit = TheUnitLinks().DungeonExit()) MoveTo(exit->x, exit->y, false, false);
        return;
      }
      if (troop == nullptr && !HasSatelliteCentre()) {
        const IntPoint wander = units::StepAlong(MapPoint(), RandDouble(0, 2 * kPi), 800);
        MoveTo(wander.x, wander.y, true, false);
        return;
      }
    }
  }
  if (StaysAsleep()) return;
  if (HasSatelliteCentre()) {
    const IntPoint centre = satelliteCentre->MapPoint();
    // The gap is signed: with satelliteDistance 100, a unit 300 from its centre gets 200, and one
    // at 60 gets -40, so the same formula serves a satellite that is too far and one that is too
    // near.
    const double gap = DistanceBetween(MapPoint(), centre) - satelliteDistance;
    const IntPoint point = units::StepAlong(MapPoint(), AngleToward(MapPoint(), centre), gap);
    if (isSimple && !TheUnitLinks().IsMazeBattle()) {
      targetX = point.x;
      targetY = point.y;
    } else {
      MoveTo(point.x, point.y, true, false);
    }
    return;
  }
  if (freeMove != 0 && nearestDistance > attackRange) {
    // The last digit of freeMove is the threshold for moving and the whole value is the range.
    // With 203, a roll of 3 or more wanders between 101 and 203, and a lower roll stays put. Both
    // cases return, so such a unit does not chase until the enemy is within attackRange.
    if (RandInt(0, 10) >= freeMove % 10) {
      const IntPoint wander =
          units::StepAlong(MapPoint(), RandDouble(0, 2 * kPi), RandInt(freeMove / 2, freeMove));
      MoveTo(wander.x, wander.y, true, false);
    }
    return;
  }
  if (chaseTarget == nullptr) return;
  // Outside a free chase the unit only goes for an enemy within attackRange, and only when its
  // current route is nearly done: at most 32 left under player control, 64 otherwise.
  if (!freeChase) {
    if (nearestDistance > attackRange) {
      ClearTarget();
      return;
    }
    if (GetRouteLength(MapPoint()) > (IsPlayerControlled() ? 32 : 64)) {
      ClearTarget();
      return;
    }
    PopWaypoint(true);
  }
  Unit* chased = chaseTarget;
  const std::int32_t mode = side != nullptr ? side->GetMode() : 100;
  // An automatic player unit goes for its troop's goal unit instead of its own target, unless the
  // side charges (mode 3) or the troop has a goal point set.
  if (isAuto && isPlayerUnit && mode != 3 && troop != nullptr && troop->goalUnit != nullptr &&
      troop->goalX == Unset) {
    chased = troop->goalUnit;
  }
  // The point is read before ClearTarget, so the new goal does not depend on anything that call
  // resets.
  const IntPoint point = chased->MapPoint();
  ClearTarget();
  // On a tile only a unit of attackStyle 0 with its nearest object closer than 96 goes on. Any
  // other stops here with its target already cleared.
  if (onTile && !(attackStyle == 0 && nearestDistance < 96)) return;
  // Simple units take a route only in a maze battle, others only in a free chase. In the remaining
  // cases the unit heads straight for the point and remembers whom it is after in targetUnit.
  const bool viaRoute = isSimple ? TheUnitLinks().IsMazeBattle() : freeChase;
  if (viaRoute) {
    MoveTo(point.x, point.y, IsPlayerControlled(), false);
  } else {
    targetX = point.x;
    targetY = point.y;
    targetUnit = chased;
  }
}

// Sets the evade point on the far side of this unit from its chase target, or clears it when no
// retreat is called for. The early returns for an immobilised, held, sleeping or satellite unit
// leave the evade point as it was.
void Unit::KeepDistance() {
  if (IsImmobilised()) return;
  const std::int32_t mode = side != nullptr ? side->GetMode() : 100;
  if (commandMode == 1 && mode != 5) return;
  if (chaseTarget == nullptr) {
    evadeX = evadeY = Unset;
    return;
  }
  if (StaysAsleep()) return;
  if ((isSimple || !IsPlayerControlled()) && HasSatelliteCentre()) return;
  const IntPoint here = MapPoint();
  // The angle runs from the enemy to this unit, so a step along it from here leads away from the
  // enemy.
  const double away = AngleToward(chaseTarget->MapPoint(), here);
  // Command mode 3 flees whatever the distance, so it is handled before the escapeRange test. It
  // uses a route of its own and therefore clears the evade point.
  if (commandMode == 3) {
    ClearTarget();
    evadeX = evadeY = Unset;
    const IntPoint point = units::StepAlong(here, away, 800);
    MoveTo(point.x, point.y, false, false);
    return;
  }
  if (DistanceBetween(here, chaseTarget->MapPoint()) > escapeRange) {
    evadeX = evadeY = Unset;
    return;
  }
  // A player-controlled unit with more than 32 of its route left keeps walking rather than backing
  // off. In command mode 2 or side mode 5 it skips this test and falls under the castle rule
  // below, like the computer's units.
  if (IsPlayerControlled() && commandMode != 2 && mode != 5) {
    if (GetRouteLength(here) > 32) {
      evadeX = evadeY = Unset;
      return;
    }
  } else if (gameEvent != nullptr && gameEvent->IsCastleBattle() &&
             GetRouteLength(here) > escapeRange) {
    evadeX = evadeY = Unset;
    return;
  }
  const IntPoint point = units::StepAlong(here, away, escapeRun);
  evadeX = point.x;
  evadeY = point.y;
}
