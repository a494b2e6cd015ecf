/*
 * Advances a missile of the simulated battle by one frame per Act: waiting, first follow-ups,
 * resizing, one flight step by kind, hit tests and, for a moving missile, the change of position.
 * Flight steps and follow-ups may end the missile, so Act tests inUse again before it goes on.
 * SpawnFollowUps turns the skill's next names into summons, heals or shots, and Cancel marks a
 * missile that lost a collision for the next Act to end.
 */
#include "battle/combat/SimpleMissile.h"

#include <algorithm>
#include <cmath>

#include "battle/combat/CombatPools.h"
#include "battle/combat/Damage.h"
#include "battle/combat/SkillLaunch.h"
#include "battle/combat/Summon.h"
#include "battle/field/FieldGeometry.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "core/Random.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

void SimpleMissile::End() {
  // A second call does nothing, so the steps can call End freely; the side and the links let go of
  // the missile before its slot is marked unused.
  if (inUse == 0) return;
  if (UnitSide* side = OwnSide()) side->RemoveMissile(this);
  TheUnitLinks().RemoveSimulatedMissile(*this);
  inUse = 0;
}

void SimpleMissile::Act() {
  if (inUse == 0 || skill == nullptr) return;
  const SkillData& s = *skill;
  if (stopped) {
    End();
    return;
  }
  if (waitCount < s.waitTime) {
    ++waitCount;
    return;
  }
  // The frame count is still 0 only on the first Act after the wait, so these follow-ups come
  // once.
  if (frameCount == 0 && s.nextFirst) {
    SpawnFollowUps(nullptr);
    if (inUse == 0) return;
  }
  Frame frame;
  frame.previous = frameCount;
  ++frameCount;
  // With hard 10 the ticks fall on frames 0, 10, 20; SimpleMovingStep replaces this value for a
  // moving missile.
  frame.hitTick = s.hard != 0 && frame.previous % s.hard == 0;
  if (s.resizeInterval != 0 && frameCount % s.resizeInterval == 0) Resize(frame, false);

  const bool moving = !s.arc && !s.drop && s.speed != 0;
  bool tests = false;
  if (s.arc) {
    // Only the angle advances, as SetUpArc already put a simulated arc at its aim. Nothing is hit
    // before 180 degrees; a speed of 0 starts there and lingers at once.
    if (arcAngle < 180) {
      arcAngle = std::min(arcAngle + speed, 180.0);
    } else {
      tests = Linger(frame);
    }
  } else if (s.drop) {
    // The height left runs down to exactly 0: height 20 at speed 8 gives 12, 4, 0, and the next
    // Act lingers. A negative speed lingers first and ends once lingerCount passes the skill's
    // time.
    if (speed >= 0 && arcHeight > 0) {
      arcHeight -= std::min(std::abs(speed), arcHeight);
    } else if (speed >= 0) {
      tests = Linger(frame);
    } else if (lingerCount <= s.time) {
      tests = Linger(frame);
    } else {
      End();
    }
  } else if (!moving) {
    tests = Linger(frame);
  } else {
    tests = SimpleMovingStep(frame);
  }
  if (inUse == 0) return;
  if (tests) HitTests(frame);
  if (inUse == 0) return;
  // Moving comes last, so this frame's hits are tested at the place the last step left it.
  if (moving) SimpleMove();
}

bool SimpleMissile::SimpleMovingStep(Frame& frame) {
  const SkillData& s = *skill;
  double d = std::trunc(travelled);
  // A circle measures its range by radius: growing, it ends when the radius reaches the range;
  // with a negative arcHeight, when the radius has shrunk to 0.
  if (s.circle && !s.swing) {
    d = arcHeight >= 0 ? std::trunc(arcRadius) : std::trunc(s.range - arcRadius);
  }
  if (d >= s.range) {
    if (s.nextLast) SpawnFollowUps(nullptr);
    End();
    return false;
  }
  travelled += std::abs(speed);
  // Travel starts counting only from the frame given by damage, so the homing phase before it uses
  // up no range.
  if (s.homing2 != 0 && frameCount < s.damage) travelled = 0;
  NextInterval(frameCount);
  if (inUse == 0) return false;
  // Hits also wait for that frame: with damage 3 and hard 2 the ticks are frames 4, 6, 8. A hard
  // of 0 ticks on every frame from there on.
  frame.hitTick = (s.hard == 0 || frame.previous % s.hard == 0) && frame.previous >= s.damage;
  return true;
}

void SimpleMissile::SimpleMove() {
  if (skill->circle) {
    CircleStep();
  } else {
    double step = 0;
    const double heading = SteerHeading(step);
    UpdateWave();
    const auto dx = static_cast<std::int32_t>(std::ceil(std::cos(heading + kHalfPi) * step));
    const auto dy = static_cast<std::int32_t>(-std::ceil(std::sin(heading + kHalfPi) * step));
    Offset(dx, dy);
  }
  if (!field::Overlaps(rect, fieldBounds)) End();
}

void SimpleMissile::Cancel(Missile& other) {
  const SkillData* otherSkill = other.damageSkill != nullptr ? other.damageSkill : other.skill;
  // Only a strictly higher hard2 survives; on a tie this missile stops.
  if (otherSkill != nullptr && skill->hard2 > otherSkill->hard2) return;
  if (!skill->collision.empty() && skill->gameData != nullptr) {
    LaunchRequest request;
    request.skill = skill->gameData->GetSkill(skill->collision);
    request.source = SkillSource::Of(*this);
    ShootSkill(request);
  }
  stopped = true;
}

void SimpleMissile::SpawnFollowUps(Unit* hitUnit) {
  const SkillData& s = *skill;
  if (s.next.empty() && s.next2.empty() && s.next3.empty() && s.next4.empty()) return;
  GameData* data = s.gameData;
  if (data == nullptr) return;
  const std::size_t passes = std::max<std::size_t>(s.next3.size(), 1);
  // Once the pool refuses a shot, the later passes shoot nothing: the pool
  // stays full within the hit.
  bool room = true;
  for (std::size_t pass = 0; pass < passes; ++pass) {
    const std::string name = FollowUpName(hitUnit, pass);
    SkillData* next = data->GetSkill(name);
    // An unknown or empty name ends all remaining passes, not just this one.
    if (next == nullptr || name.empty()) return;
    const std::int32_t repeats = ShotsOfUse(next->rush);
    if (next->func == SkillKind::Summon) {
      const UnitSide* side = shooter != nullptr ? shooter->side : nullptr;
      for (std::int32_t i = 0; i < repeats && !SideRefusesSummons(side); ++i)
        SimpleSummonUnits(*this, *next);
      continue;
    }
    if (next->func == SkillKind::Heal) {
      if (hitUnit != nullptr && !hitUnit->isSimple && !hitUnit->isStatic) {
        // SetDamager overwrites the missile's own damage state with the heal's, so it is saved and
        // put back for its later hits.
        const Damager kept = *this;
        SetDamager(shooter, this, next, false, true, false);
        ApplyDamage(*this, *hitUnit);
        static_cast<Damager&>(*this) = kept;
      }
      continue;
    }
    const double handed = s.swing ? imageAngle : direction;
    Unit* aim = hitUnit;
    bool withDirection = true;
    // A homing follow-up gets this missile's target rather than the struck unit. With sendTarget
    // the direction is left out too, unless there is no target to aim at.
    if (next->homing != 0) {
      aim = target;
    } else if (s.sendTarget) {
      aim = target;
      if (aim != nullptr) withDirection = false;
    } else if (s.jointSkill) {
      aim = target;
    }
    for (std::int32_t i = 0; i < repeats && room; ++i) {
      LaunchRequest request;
      request.skill = next;
      request.source = SkillSource::Of(*this);
      request.target = aim;
      request.shot = i;
      if (withDirection) {
        double d = handed;
        if (next->rushDegree != 0) {
          // Wide: a degree and a rush near the 32-bit limit multiply past it.
          const std::int64_t r = next->rushDegree;
          const auto spread = static_cast<double>(r * (std::int64_t{next->rush} - 1));
          d = handed - std::trunc(spread / 2.0) * kDegree + static_cast<double>(i * r) * kDegree;
        } else if (next->rushRandomDegree != 0) {
          d = handed + std::trunc(RandDouble(0, 1) * next->rushRandomDegree) * kDegree;
        }
        request.direction = d;
      }
      room = ShootSkill(request) != nullptr;
    }
    // A follow-up may have ended this missile, and later passes must not shoot from it.
    if (inUse == 0) return;
  }
}
