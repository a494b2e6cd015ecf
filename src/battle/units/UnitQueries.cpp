// What a battle unit answers about itself while it fights: its radii, hit
// rectangle, side and camp, battle loss, heal candidacy, foot point and
// distance to its target.

#include "battle/units/Unit.h"

#include <cmath>

#include "battle/units/Troop.h"
#include "battle/units/UnitSide.h"
#include "flow/GameEvent.h"
#include "world/ContextSettings.h"
#include "world/spot/SpotData.h"

// The order of the tests decides: facing 8 comes before a castle target, whose fixed 8 comes
// before the cramming rules. pressRadius counts as the crammed value only while no enemy is in
// contact; contact brings radius back.
std::int32_t Unit::GetAllyRadius() const {
  if (facing == 8) return pressRadius;
  if (castleTarget != nullptr) return 8;
  const std::int32_t crammed = contactEnemy == nullptr ? pressRadius : radius;
  if (UnitBattleCram) return crammed;
  const bool castleBattle = gameEvent != nullptr && gameEvent->IsCastleBattle();
  // Without general cramming, these units use the crammed value only while squeezeFrames is above
  // 0.
  if ((isPlayerUnit && !isSimple) || (castleBattle && UnitCastleCram)) {
    return squeezeFrames > 0 ? crammed : radius;
  }
  return radius;
}

// A unit that cannot move and whose action meter is still below UnitActionBdr counts as having no
// size in the formation.
std::int32_t Unit::GetFormationRadius() const {
  if (move == 0 && speed == 0 && actionMeter < UnitActionBdr) return 0;
  return radius;
}

// With a hitRadius the result is a square standing on the bottom edge, centred across the width.
// For left 100, width 32, bottom 200 and hitRadius 10 it is 106, 180, 126, 200.
IntRect Unit::GetHitRect() const {
  if (hitRadius == 0) return rect;
  const std::int32_t cx = rect.left + Width() / 2;
  return {cx - hitRadius, rect.bottom - 2 * hitRadius, cx + hitRadius, rect.bottom};
}

bool Unit::IsInPlayerCamp() const {
  const std::int32_t number = SideNumber();
  return number == 1 || number == 4;
}

// A unit without a side answers 0, so it belongs to no camp and fails the comparisons with side
// numbers.
std::int32_t Unit::SideNumber() const {
  return side != nullptr ? side->SideNumber() : 0;
}

bool Unit::IsAttacking() const {
  return side != nullptr && side->IsAttacker();
}

UnitData::BattleLoss Unit::GetBattleLoss() const {
  UnitData::BattleLoss loss;
  loss.spared = isTemporary;
  // The troop leader's record is preferred; a unit without one is reported under its own record.
  loss.troopLeader = leaderData != nullptr ? leaderData : data;
  return loss;
}

HealCandidate Unit::MakeHealCandidate(double distance) const {
  HealCandidate candidate;
  candidate.unit = this;
  candidate.distance = distance;
  candidate.hp = hp;
  candidate.hpMax = maxHp;
  candidate.mp = mp;
  candidate.mpMax = maxMp;
  // Both stats and statuses are filled by position, so their order here must stay that of the
  // candidate's fields. The values are copies taken at the call and do not follow later changes of
  // the unit.
  candidate.stats = {attack, defense, magic, magdef, speed, dext, move, hprec, mprec};
  candidate.ceilings = abilityCap;
  candidate.healAllowance = healCap;
  candidate.statuses = {statusGauge[Status::Poison],   statusGauge[Status::Paralysis],
                        statusGauge[Status::Silence],  statusGauge[Status::Confusion],
                        statusGauge[Status::Illusion], statusGauge[Status::Stone],
                        statusGauge[Status::Fear]};
  return candidate;
}

IntPoint Unit::FootPoint() const {
  return {rect.left + Width() / 2, rect.bottom};
}

FieldSide* Unit::Side() const {
  return side;
}

const FieldTroop* Unit::Troop() const {
  return troop;
}

bool Unit::IsHeldInPlace() const {
  return commandMode == 1;
}

// Measures a straight line from the foot point, not the length of the route. A direct target comes
// before the route's last point, and 0 also means that there is no goal at all.
double Unit::DistanceToTarget() const {
  IntPoint goal;
  if (targetX != Unset) {
    goal = {targetX, targetY};
  } else if (!route.empty()) {
    goal = route.back();
  } else {
    return 0;
  }
  const double dx = static_cast<double>(goal.x) - footX;
  const double dy = static_cast<double>(goal.y) - footY;
  return std::sqrt(dx * dx + dy * dy);
}
