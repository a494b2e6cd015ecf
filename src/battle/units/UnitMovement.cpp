// A battle unit's movement: routes through the battle model, the steering
// step that slides around units and walls, and what follows every step.
// The per-frame motion plans and knock-backs live in UnitMotionPlans.cpp.

#include <algorithm>
#include <cmath>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/SkillEffects.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitCombat.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "battle/units/UnitText.h"
#include "core/Random.h"
#include "core/loop/GameWindow.h"
#include "flow/GameEvent.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

namespace {

using units::AngleToward;
using units::CircularDistance;
using units::DirectionOfAngle;
using units::DirectionToward;
using units::DistanceBetween;
using units::RoundHalf;

// The side-search tables and how many entries each number of failed tries
// searches (below 2, 2, 3, 4 or more): the first and the count.
constexpr std::int32_t kMoveSideTables[2][6] = {{-1, 1, -2, 2, -3, 3}, {1, -1, 2, -2, 3, -3}};

}  // namespace

// ---- Routes ----

void Unit::MoveTo(std::int32_t x, std::int32_t y, bool routeOption, bool keepTarget) {
  // The route is the model's waypoints followed by the exact destination, so it is never empty
  // afterwards, even without a model.
  route.clear();
  if (model != nullptr) {
    const std::vector<IntPoint>& waypoints =
        model->FindRoute(routeOption, this, footX, footY, x, y);
    route.assign(waypoints.begin(), waypoints.end());
  }
  route.push_back({x, y});
  // A kept target still comes first: StepAlongRoute heads for a set target or evade point and
  // turns to the route only when both are unset.
  if (keepTarget) return;
  targetUnit = nullptr;
  targetX = targetY = Unset;
  evadeX = evadeY = Unset;
  facing = DirectionToward(MapPoint(), {x, y}, facing);
  if (IsPlayerControlled()) destinationMark.Hide();
}

// Unlike MoveTo, this can refuse: retreating or frightened units ignore it, as do player units
// that are confused or whose side is in mode 5, and other units with a castleTarget.
void Unit::OrderMove(std::int32_t x, std::int32_t y, bool clearTarget) {
  const bool afraid = HasStatus(Status::Fear);
  if (IsPlayerControlled()) {
    const bool forcedAuto = side != nullptr && side->GetMode() == 5;
    if (retreating || forcedAuto || HasStatus(Status::Confusion) || afraid) return;
  } else if (retreating || afraid || castleTarget != nullptr) {
    return;
  }
  // A garrison unit standing on an occupied tile holds its place, so the order turns into a stop.
  if (IsOnOccupiedTile()) {
    PopWaypoint(true);
    ClearTarget();
    return;
  }
  route.clear();
  if (model != nullptr) {
    const std::vector<IntPoint>& waypoints = model->FindRoute(false, this, footX, footY, x, y);
    route.assign(waypoints.begin(), waypoints.end());
  }
  route.push_back({x, y});
  if (clearTarget) {
    targetUnit = nullptr;
    targetX = targetY = Unset;
    evadeX = evadeY = Unset;
  }
  facing = DirectionToward(MapPoint(), {x, y}, facing);
  if (!IsPlayerControlled()) {
    if (attackStyle != 0) {
      KeepDistance();
    } else if (cavalryRange != 0) {
      CavalryStop();
    }
    return;
  }
  // A player's unit reacts at once instead of waiting for its next step. During a lunge this would
  // call BeginMove, which cancels the slide and its follow-up skill, and a knock-back has to run
  // out first.
  if (!(IsPlanRunning() && isSlide) && knockDistance == 0) StepAlongRoute();
  // Makes StepToward steer strictly even in commandMode 2. It is set after the step above because
  // StepAlongRoute zeroes it on arrival.
  orderHold = 2;
  ShowDestinationAtRouteEnd();
}

void Unit::ShowDestinationAtRouteEnd() {
  if (route.empty()) return;
  destinationMark.Hide();
  destinationMark.Show(route.back().x, route.back().y);
}

void Unit::PopWaypoint(bool all) {
  if (all) {
    route.clear();
  } else if (!route.empty()) {
    route.erase(route.begin());
  }
  if (IsPlayerControlled() && route.empty()) destinationMark.Hide();
}

// Clears every goal but not the motion plan, so a step already begun plays to its end.
void Unit::StopMoving() {
  PopWaypoint(true);
  ClearTarget();
  evadeX = evadeY = Unset;
}

void Unit::ClearTarget() {
  targetUnit = nullptr;
  targetX = targetY = Unset;
}

// An estimate that looks at every fourth waypoint and then the destination. With 10 points it
// measures from the start to entries 3, 7 and 9; with fewer than 4 it takes the straight line.
std::int32_t Unit::GetRouteLength(IntPoint from) const {
  if (route.empty()) return 0;
  if (route.size() < 4) return static_cast<std::int32_t>(DistanceBetween(from, route.back()));
  double length = 0;
  IntPoint at = from;
  for (std::size_t i = 3; i < route.size(); i += 4) {
    length += DistanceBetween(at, route[i]);
    at = route[i];
  }
  length += DistanceBetween(at, route.back());
  return static_cast<std::int32_t>(length);
}

bool Unit::IsOnOccupiedTile() const {
  if (!isGarrison || gameEvent == nullptr) return false;
  if (side != nullptr && side->GetMode() == 3) return false;
  return gameEvent->IsTileOccupied(footX, footY);
}

// Without data the rating is 5, which WalkingSpeed turns into a factor of 5 * 0.2 = 1, leaving the
// unit's own speed unchanged.
std::int32_t Unit::GetTerrainRating() {
  if (terrainRatings.empty() || data == nullptr || data->movetype.empty() || stage == nullptr)
    return 5;
  const FieldCell* cell = stage->GetCell(footX, footY);
  if (cell == nullptr) return 5;
  const auto rating = terrainRatings.find(cell->attribute);
  return rating != terrainRatings.end() ? rating->second : 5;
}

// ---- Walking ----

void Unit::TakeFormationFacing() {
  // The selection's facing wins over the troop's; a unit with neither keeps its own.
  if (selected) {
    facing = DirectionOfAngle(TheUnitLinks().SelectionFacing());
  } else if (troop != nullptr) {
    facing = DirectionOfAngle(troop->facing);
  }
}

void Unit::StepAlongRoute() {
  // A slow factor of zero has to be caught here, because WalkingSpeed raises the result to its
  // minimum and the unit would still creep.
  if (IsImmobilised() || (slowTimer > 0 && speedFactor <= 0)) {
    runUp = squeezeFrames = 0;
    return;
  }
  if (route.empty() && targetX == Unset && evadeX == Unset) {
    if (runUp > 0) --runUp;
    squeezeFrames = 0;
    return;
  }
  if (move == 0) return;
  const IntPoint here = MapPoint();
  IntPoint goal;
  if (targetX == Unset && evadeX == Unset) {
    // How near counts as reached. The last point needs 4, but the next waypoint on the way is
    // given more room the longer the unit is stuck: 32 at stuckCount 0, 48 at 4, 96 at 16. Once
    // one has been dropped, further ones need 16.
    std::int32_t reach = isSimple ? 32 : (route.size() < 2 ? 4 : 16 * (stuckCount / 4 + 2));
    while (DistanceBetween(here, route.front()) <= reach) {
      route.erase(route.begin());
      if (route.empty()) {
        orderHold = 0;
        TakeFormationFacing();
        if (IsPlayerControlled()) destinationMark.Hide();
        return;
      }
      reach = isSimple ? 32 : (route.size() < 2 ? 4 : 16);
    }
    goal = route.front();
  } else {
    // An evade point goes before the target, which is then left as it is and taken up again once
    // the evade point is reached.
    const bool evading = evadeX != Unset;
    // A target unit may have moved since the last step, so its position is read afresh.
    if (!evading && targetUnit != nullptr) {
      targetX = targetUnit->footX;
      targetY = targetUnit->footY;
    }
    goal = evading ? IntPoint{evadeX, evadeY} : IntPoint{targetX, targetY};
    if (DistanceBetween(here, goal) <= 32) {
      if (evading) {
        evadeX = evadeY = Unset;
      } else {
        ClearTarget();
      }
      return;
    }
  }
  const IntPoint offset = StepToward(goal.x, goal.y);
  // A zero offset means that steering is waiting or found no free way, so the run-up decays.
  if (offset.x == 0 && offset.y == 0) {
    if (runUp > 0) --runUp;
    return;
  }
  ++runUp;
  const IntPoint to = units::Add(here, offset);
  if (BeginMove(here, to)) {
    // The model gets the end point at once, while footX and footY follow frame by frame as
    // AdvancePlan plays the plan.
    if (model != nullptr) model->MoveUnit(this, to.x, to.y);
    AfterStep(to);
  }
}

// Tests a step of the given length and accepts the part that is free. Length 16 with depth 5
// leaves 11 and passes a minimum of 4; depth 13 leaves 3 and fails. Success turns the unit, resets
// blockedTries and writes offset; failure changes nothing.
bool Unit::Probe(double angle, std::int32_t length, std::int32_t limit, std::int32_t minimumFree,
                 IntPoint& offset) {
  const IntPoint probe = units::StepAlong(MapPoint(), angle, length);
  const std::int32_t depth =
      model != nullptr ? model->GetCollisionDepth(this, probe.x, probe.y, limit) : 0;
  const std::int32_t free = length - depth;
  if (free < minimumFree) return false;
  blockedTries = 0;
  facing = DirectionOfAngle(angle);
  offset = PointFromAngle(angle, free);
  return true;
}

bool Unit::StartSteering(std::int32_t& stuck) {
  if (waitSteps > 0) {
    --waitSteps;
    return false;
  }
  if (squeezeFrames > 0) --squeezeFrames;
  // The old count is handed to the caller and the field zeroed, so only the full failure at the
  // end of StepToward stores a higher one. It never exceeds 17.
  stuck = stuckCount > 16 ? 16 : stuckCount + 1;
  stuckCount = 0;
  return true;
}

// Picks the offset of the next step: straight at the goal, then the current facing, then
// directions to either side. An empty result means no step this time; the failures counted in
// blockedTries widen the search on later calls.
IntPoint Unit::StepToward(std::int32_t x, std::int32_t y) {
  std::int32_t stuck = 0;
  if (!StartSteering(stuck)) return {};
  const bool playerControlled = IsPlayerControlled();
  // Strict units start each side search from the nearest directions and never pause. Loose ones
  // may also turn away from the goal, while the rest stay within two eighths of a turn of it.
  const bool strict = playerControlled && (commandMode != 2 || orderHold > 0);
  const bool loose = !playerControlled && evadeX == Unset;

  const IntPoint here = MapPoint();
  // Never longer than the remaining distance, so a step cannot overshoot the goal.
  const std::int32_t length =
      std::min(RoundHalf(DistanceBetween(here, {x, y})), std::max(radius, 8));
  const double desired = AngleToward(here, {x, y});
  const std::int32_t d = DirectionOfAngle(desired);
  const std::int32_t f = facing & 7;
  // A step shorter than 4 could never leave 4 free, so it needs only 1.
  const std::int32_t otherLimit = length < 4 ? 0 : length - 3;
  const std::int32_t otherFree = length < 4 ? 1 : 4;
  IntPoint offset;

  if (keepFacingSteps == 0) {
    if (Probe(desired, length, length - 3, 4, offset)) return offset;
    // The first block costs just this step, since whatever stands in the way may move on.
    if (blockedTries < 1) {
      ++blockedTries;
      return {};
    }
    // On the next call the unit tries its current facing before the straight line, so it follows
    // an obstacle's edge instead of turning back into it.
    keepFacingSteps = strict ? 0 : 1;
    if (d != f && (loose || CircularDistance(d, f) < 3) &&
        Probe(f * kQuarterPi, length, otherLimit, otherFree, offset)) {
      return offset;
    }
  } else {
    --keepFacingSteps;
    if (Probe(f * kQuarterPi, length, otherLimit, otherFree, offset)) return offset;
  }

  // The random row decides which side is tried first. Facing 0 with offset -1 wraps to direction 7
  // through the mask.
  const std::int32_t* table = kMoveSideTables[RandInt(0, 2)];
  std::int32_t first = 0, last = 2;
  if (blockedTries == 2) {
    first = 2;
    last = 4;
  } else if (blockedTries == 3) {
    first = 4;
    last = 6;
  } else if (blockedTries >= 4) {
    last = 6;
  }
  if (strict) first = 0;
  ++blockedTries;
  for (std::int32_t i = first; i < last; ++i) {
    const std::int32_t candidate = (f + table[i]) & 7;
    if (candidate == d) continue;
    if (!loose && CircularDistance(candidate, d) >= 3) continue;
    if (Probe(candidate * kQuarterPi, length, otherLimit, otherFree, offset)) return offset;
  }
  if (blockedTries > 1) squeezeFrames = 8;
  // After repeated failures the unit pauses, counted down by StartSteering, instead of searching
  // on every call. Defenders in a castle battle pause four times as long.
  if (blockedTries > 4 && !strict) {
    const bool besieged = gameEvent != nullptr && gameEvent->IsCastleBattle() && side != nullptr &&
                          !side->IsAttacker();
    waitSteps = besieged ? 32 : 8;
  }
  stuckCount = stuck;
  return {};
}

// Gives the distance per frame, or returns 0 and leaves speedOut unset on impassable ground. It is
// no plain getter: good ground adds to runUp and poor ground resets it, so call it once per step.
std::int32_t Unit::WalkingSpeed(double& speedOut) {
  if (knockDistance != 0) {
    speedOut = knockSpeed;
    return 1;
  }
  const std::int32_t rating = GetTerrainRating();
  if (rating >= 8) ++runUp;
  if (rating <= 3) runUp = 0;
  if (rating == 0) return 0;
  double v = rating * 0.2 * move;
  if (slowTimer > 0) v *= speedFactor;
  v *= DungeonWalkingFactor();
  // Keeps walking between 0.5 and 20 a frame. With move 120, rating 5 and no dungeon effect the
  // result is 1.2; a slow factor of 0.25 gives 30, raised to 50, so 0.5.
  speedOut = std::clamp(v, 50.0, 2000.0) * 0.01;
  return 1;
}

void Unit::AfterStep(IntPoint point) {
  if (isSimple) return;
  UnitLinks& links = TheUnitLinks();
  links.MoveMiniMapDot(*this, point);
  // A player's unit sets the timer to 30, which still passes this test, so it reveals on every
  // step. Others set 100 and have to wait until the timer has dropped to 30.
  if (viewRange != 0 && fogTimer <= 30) {
    links.RevealFog(*this);
    fogTimer = IsPlayerControlled() ? 30 : 100;
  }
}
