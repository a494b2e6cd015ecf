/*
 * Spreads one skill use over time as a series of shots or summons. StartRushMissile takes a pooled
 * volley and hands it to Setup, which copies the source and settles the aim once, so later shots
 * keep it, and then adds it to the root's task list. Act counts frames and calls FireShot, which
 * makes one summon or one launch and keeps the count of shots. The volley ends through Finish
 * after its last shot or the first one that cannot be made.
 */
#include "battle/combat/RushMissile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/combat/CombatPools.h"
#include "battle/combat/Missile.h"
#include "battle/combat/Summon.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitWorld.h"
#include "core/Random.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "world/skill/SkillData.h"

namespace {

IntPoint CentreOf(const IntRect& r) {
  return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

}  // namespace

RushMissile* StartRushMissile(const RushRequest& request) {
  if (request.skill == nullptr) return nullptr;
  RushMissile* free = AcquireRushMissile();
  if (free == nullptr) return nullptr;
  GameMngBase* root = request.source.owner != nullptr ? request.source.owner->owner : nullptr;
  if (root == nullptr) root = TheUnitWorld().root;
  free->Setup(request, root);
  if (root != nullptr) root->task.AddTask(free);
  return free;
}

void RushMissile::Setup(const RushRequest& request, GameMngBase* root) {
  const SkillData& s = *request.skill;
  inUse = true;
  gameRoot = root;
  rushSkill = request.skill;
  source = request.source;
  rushTarget = request.target;
  shotsFired = 0;
  // Starting at the full interval makes the first Act fire at once: with an interval of 5 the
  // count becomes 6 and passes, then restarts at 0, so the next shot comes five calls later.
  intervalCount = s.rushInterval;
  previousShot = nullptr;
  fixedDirection = false;
  hasAim = false;
  fanStep = s.rushDegree * kDegree;
  pauseProof = source.eventMissile;
  aimDirection = source.direction;
  const IntPoint centre = source.Centre();
  const std::int32_t reach = s.range != 0 ? s.range : 96;
  if (s.func == SkillKind::Summon) {
    double angle = source.direction;
    double distance = reach;
    if (request.direction) {
      angle = *request.direction;
    } else if (request.point) {
      angle = units::AngleToward(centre, *request.point);
    }
    // The point gives the distance only up to the reach: a point 300 away with a reach of 96
    // summons 96 away in its direction.
    if (request.point)
      distance =
          std::min(units::DistanceBetween(centre, *request.point), static_cast<double>(reach));
    const IntPoint offset = PointFromAngle(angle, distance);
    aimX = centre.x + offset.x;
    // The offset is applied from the bottom edge, not the centre, so the summon point is measured
    // from the source's feet.
    aimY = source.rect.bottom + offset.y;
    hasAim = true;
  } else if (request.direction) {
    fixedDirection = true;
    aimDirection = *request.direction;
  } else if (request.point) {
    aimX = request.point->x;
    aimY = request.point->y;
    hasAim = true;
  } else if (request.target != nullptr) {
    // Neither hasAim nor fixedDirection is set here, so a plain shot carries only the target; the
    // direction serves the fan and the random spread.
    aimDirection = units::AngleToward(centre, CentreOf(request.target->rect));
  } else {
    const bool near = s.drop || s.speed == 0 || s.origin;
    const IntPoint aim = units::StepAlong(centre, source.direction, near ? 8 : s.range);
    aimX = aim.x;
    aimY = aim.y;
    hasAim = true;
  }
  // A fan or random spread turns around aimDirection, so it has to follow the aim point whenever
  // there is one.
  if (hasAim) aimDirection = units::AngleToward(centre, {aimX, aimY});
}

void RushMissile::Act() {
  if (!inUse || rushSkill == nullptr) return;
  ++intervalCount;
  if (intervalCount < rushSkill->rushInterval) return;
  intervalCount = 0;
  // With an interval of 0 the loop fires the whole volley in this call, until FireShot answers
  // false; otherwise it leaves after one shot.
  while (FireShot()) {
    if (rushSkill->rushInterval != 0) return;
  }
}

bool RushMissile::FireShot() {
  const SkillData& s = *rushSkill;
  // A shot the battle has no room for ends the volley: the shots after it
  // would find none either, in this frame or (for a saturated battle) the
  // next, and the volley would hold its place in the pool meanwhile.
  bool made = true;
  if (s.func == SkillKind::Summon) {
    SummonRequest summon;
    summon.skill = rushSkill;
    summon.summoner = source.unit != nullptr ? source.unit : source.shooter;
    summon.aim = IntPoint{aimX, aimY};
    summon.shot = shotsFired;
    summon.from = source.Foot();
    if (summon.summoner != nullptr) {
      made = !SideRefusesSummons(summon.summoner->side) && SummonUnits(summon);
    }
  } else {
    LaunchRequest request;
    request.skill = rushSkill;
    request.source = source;
    request.target = rushTarget;
    request.shot = shotsFired;
    if (s.rushDegree != 0) {
      // Wide: a degree and a rush near the 32-bit limit multiply past it.
      const std::int64_t spread = std::int64_t{s.rushDegree} * std::max(s.rush - 1, 0);
      // The fan is centred on the aim: rush 5 with 10 degrees gives a spread of 40, so the shots
      // lie at -20, -10, 0, 10 and 20 degrees.
      request.direction = aimDirection + shotsFired * fanStep -
                          std::trunc(static_cast<double>(spread) / 2.0) * kDegree;
    } else if (s.rushRandomDegree != 0) {
      const std::int32_t q = s.rushRandomDegree;
      request.direction =
          aimDirection + (std::trunc(Rand() * static_cast<double>(q) / 32768) - q / 2) * kDegree;
    } else if (fixedDirection) {
      request.direction = aimDirection;
    } else if (hasAim) {
      request.point = IntPoint{aimX, aimY};
    }
    Missile* shot = LaunchSkill(request);
    made = shot != nullptr;
    if (shot != nullptr && s.follow != 0) {
      // The previous shot may have ended, its slot taken by another launch.
      const bool alive = previousShot != nullptr && previousShot->inUse != 0 &&
                         previousShot->launchNumber == previousNumber;
      // Leader and follower are set as a pair; when the previous shot is gone, this one starts a
      // new chain without a leader.
      shot->leader = alive ? previousShot : nullptr;
      if (alive) previousShot->follower = shot;
      previousShot = shot;
      previousNumber = shot->launchNumber;
    }
  }
  ++shotsFired;
  if (!made || shotsFired >= ShotsOfUse(s.rush)) {
    Finish();
    return false;
  }
  return true;
}

void RushMissile::Finish() {
  // The task is removed before inUse is cleared, so the slot is not marked free while still
  // listed.
  if (gameRoot != nullptr) gameRoot->task.RemoveTask(this, false);
  inUse = false;
}
