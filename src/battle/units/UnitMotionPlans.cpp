// A battle unit's per-frame motion plans: starting a walk or a lunge, the
// slide of a push, the plan's advance each frame, and the knock-back step.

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
using units::DirectionOfAngle;
using units::DistanceBetween;
using units::RoundHalf;

}  // namespace

// Fills the plan buffers with one foot point and altitude per frame, which AdvancePlan plays back.
// Any lunge under way is dropped along with its follow-up skill, so callers check for a running
// slide first if it must finish. The call to WalkingSpeed also changes runUp. It returns false,
// leaving planStep and planLength as they were, when the terrain is impassable or the speed is not
// above zero.
bool Unit::BeginMove(IntPoint from, IntPoint to) {
  isSlide = false;
  slideSkill = slideEffect = nullptr;
  double v = 0;
  if (WalkingSpeed(v) == 0 || !(v > 0)) return false;
  const double distance = DistanceBetween(from, to);
  std::int32_t endAltitude = altitude;
  if (stage != nullptr) {
    if (const FieldCell* cell = stage->GetCell(to.x, to.y)) endAltitude = cell->altitude;
  }
  // Only a climb can lengthen the plan; going down costs nothing extra. A climb of 10 at speed 2
  // rises 1.5 a frame and needs trunc(6.67 + 0.5) = 7 steps, even if the flat distance needs
  // fewer. At a rise of 1 or less, each unit of height takes a step.
  const std::int32_t climb = endAltitude - altitude;
  std::int32_t climbSteps = 0;
  if (climb > 0) {
    const double f = 0.75 * v;
    climbSteps = f > 1 ? static_cast<std::int32_t>(std::trunc(climb / f + 0.5)) : climb;
  }
  // The quotient is capped while still a double, because converting an out-of-range double to an
  // integer is undefined. A distance of 20 at speed 3 gives trunc(7.17) = 7 steps.
  std::int64_t steps = static_cast<std::int64_t>(std::trunc(std::min(distance / v + 0.5, 1e9)));
  steps = std::max<std::int64_t>(steps, climbSteps);
  const std::int32_t n =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(steps, 1, kWalkPlanMax));
  // The buffers only grow, so entries past planLength are left over from longer plans and must not
  // be read.
  if (planPoints.size() < static_cast<std::size_t>(n)) {
    planPoints.resize(n);
    planAltitudes.resize(n);
  }
  // Entry 0 is already one step along, not the starting point, so the first AdvancePlan visibly
  // moves the unit.
  for (std::int32_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i + 1) / n;
    planPoints[i] = {from.x + RoundHalf((to.x - from.x) * t),
                     from.y + RoundHalf((to.y - from.y) * t)};
    planAltitudes[i] = altitude + RoundHalf(climb * t);
  }
  planPoints[n - 1] = to;
  planAltitudes[n - 1] = endAltitude;
  planStep = 0;
  planLength = n;
  return true;
}

// Plans a lunge out and back, with followUp fired at the turning point by AdvancePlan. It writes
// no altitudes, since a slide is drawn at the unit's current altitude and its real foot position
// stays put.
void Unit::BeginSlide(IntPoint from, IntPoint to, double strength, SkillData* skill,
                      SkillData* followUp) {
  if (skill == nullptr) return;
  slideSkill = followUp;
  isSlide = true;
  slideTargetX = to.x;
  slideTargetY = to.y;
  planStep = 0;
  slideStamp = skill->slideStamp;
  slideAimAtTarget = skill->homing != 0;

  const bool sword = skill->func == SkillKind::Sword;
  const bool charge = skill->func == SkillKind::Charge;
  double reach = DistanceBetween(from, to) * strength;
  // Sword and charge lunges are capped by body size, and a strength above 1 then stretches the
  // capped reach again. With radius 16, distance 40 and strength 2, a sword goes 80, capped to 24,
  // then 48.
  if (sword || charge) {
    reach = std::min(reach, static_cast<double>(sword ? radius + radius / 2 : 2 * radius));
    if (strength > 1) reach *= strength;
  }
  const double v = SlideSpeed(*skill, reach);
  const std::int32_t delay = std::max(skill->slideDelay, 0);
  // A lunge of no reach (or no speed) takes no steps beyond its delay.
  const double travel = v > 0 ? std::ceil(reach / v) : 0;
  // One half of the plan, the delay included. A delay of 3 and a reach of 30 at speed 4 give 3 + 8
  // = 11 frames, so the whole plan has 22.
  const std::int32_t half = static_cast<std::int32_t>(
      std::clamp(delay + std::min(travel, 1e6), static_cast<double>(delay + 1),
                 static_cast<double>(kSlideHalfMax)));
  planLength = 2 * half;
  if (planPoints.size() < static_cast<std::size_t>(planLength)) {
    planPoints.resize(planLength);
    planAltitudes.resize(planLength);
  }
  // Angles count from straight up the map: angle 0 yields the direction (0, -1). Equal points have
  // no direction, so both parts are zero.
  const double angle = AngleToward(from, to);
  const double dx = from == to ? 0 : std::cos(angle + kHalfPi);
  const double dy = from == to ? 0 : -std::sin(angle + kHalfPi);
  const std::int32_t moving = std::max(half - delay, 1);
  planPoints[0] = from;
  for (std::int32_t i = 1; i < half; ++i) {
    if (i < delay) {
      planPoints[i] = from;
    } else {
      const double r = reach * std::min(i - delay + 1, moving) / moving;
      planPoints[i] = {from.x + RoundHalf(dx * r), from.y + RoundHalf(dy * r)};
    }
  }
  // The way back mirrors the way out. With half = 11, entries 10 and 11 are both the far point and
  // entry 21 is the start again, delay frames included.
  for (std::int32_t i = 0; i < half; ++i) planPoints[planLength - 1 - i] = planPoints[i];
}

// For sword and charge the speed is a share of the reach, so the reach cancels out in BeginSlide
// and a long lunge takes as many frames as a short one. For other kinds it is a plain distance per
// frame.
double Unit::SlideSpeed(const SkillData& skill, double reach) {
  const bool sword = skill.func == SkillKind::Sword;
  const bool charge = skill.func == SkillKind::Charge;
  if (skill.slideSpeed != 0) return sword || charge ? reach * skill.slideSpeed : skill.slideSpeed;
  if (sword) return reach * UnitSwordSlide;
  if (charge) return reach * UnitChargeSlide;
  return UnitMissileSlide;
}

// Shows the current entry and moves to the next. It returns false on the call that plays the last
// entry, as well as when no plan is running, so false does not mean that nothing moved.
bool Unit::AdvancePlan() {
  if (planStep == Unset) return false;
  const IntPoint entry = planPoints[std::clamp(planStep, 0, kWalkPlanMax - 1)];
  // A walk carries the unit's foot and altitude along; a slide moves only the drawn sprite.
  if (!isSlide) {
    footX = entry.x;
    footY = entry.y;
    altitude = planAltitudes[std::clamp(planStep, 0, kWalkPlanMax - 1)];
  }
  if (owner != nullptr) {
    owner->SetCharaFoot(this, entry.x, entry.y - altitude);
  } else {
    SetBottomCenter(entry.x, entry.y - altitude);
  }
  // This is the first entry of the way back, which repeats the far point, so the flash, the
  // follow-up skill and the landing all happen at full stretch.
  if (isSlide && planStep == planLength / 2) {
    if (slideEffect != nullptr) {
      if (slideEffect->time > 0) {
        ShowSkillFlash(owner, *slideEffect, rect.left + Width() / 2, rect.top + Height() / 2);
      }
      slideEffect = nullptr;
    }
    if (slideSkill != nullptr) {
      SkillShot shot;
      shot.skill = slideSkill;
      shot.user = this;
      if (slideAimAtTarget) {
        shot.point = IntPoint{slideTargetX, slideTargetY};
      } else {
        shot.direction = AngleToward(planPoints[0], FootPoint());
      }
      if (slideSkill->rush == 0) {
        TheUnitCombat().LaunchSkill(shot);
      } else {
        TheUnitCombat().StartRushMissile(shot);
      }
    }
    // A non-zero slideStamp lets the unit stay where it lunged. If the landing point is blocked, 1
    // gives up and the unit slides home, while a larger value is the range searched for a free
    // cell.
    if (slideStamp != 0) {
      IntPoint point = entry;
      if (stage != nullptr) point = stage->ElevatePoint(entry.x, entry.y, true);
      bool moved = false;
      if (model == nullptr || model->GetCollisionDepth(this, point.x, point.y, radius) < radius) {
        moved = true;
      } else if (slideStamp > 1) {
        if (const auto free =
                model->FindFreeCellWithin(this, point.x, point.y, facing, slideStamp)) {
          point = *free;
          moved = true;
        }
      }
      if (moved) {
        if (model != nullptr) model->MoveUnit(this, point.x, point.y);
        AfterStep(point);
        footX = point.x;
        footY = point.y;
        altitude = 0;
        if (stage != nullptr) {
          if (const FieldCell* cell = stage->GetCell(point.x, point.y)) altitude = cell->altitude;
        }
        if (owner != nullptr) owner->SetCharaFoot(this, footX, footY - altitude);
        // Ends the plan in this same call; otherwise the mirrored entries would draw the unit back
        // to its start.
        planStep = planLength;
      }
    }
  }
  ++planStep;
  if (planStep >= planLength) {
    slideSkill = slideEffect = nullptr;
    slideStamp = 0;
    slideAimAtTarget = false;
    isSlide = false;
    planStep = Unset;
    return false;
  }
  return true;
}

// One step of a knock-back, where a negative knockDistance pushes against knockAngle. With
// distance 50 and radius 16 the remainder runs 34, 18, 2, and the last step is the minimum of 4
// and ends it.
void Unit::KnockStep() {
  double angle = knockAngle;
  if (knockDistance < 0) angle += kPi;
  std::int32_t step = std::max(std::min(std::abs(knockDistance), radius), 4);
  const IntPoint here = MapPoint();
  const IntPoint probe = units::StepAlong(here, angle, step);
  const std::int32_t depth =
      model != nullptr ? model->GetCollisionDepth(this, probe.x, probe.y, step - 1) : 0;
  if (step - depth >= 1) {
    const IntPoint to = units::StepAlong(here, angle, step - depth);
    // Must run before knockDistance is reduced: WalkingSpeed uses knockSpeed only while the
    // distance is non-zero, so a final step planned later would go at walking pace.
    if (BeginMove(here, to)) {
      if (model != nullptr) model->MoveUnit(this, to.x, to.y);
      AfterStep(to);
    }
  } else if (step >= 8) {
    step /= 2;
  }
  runUp = std::max(runUp - 1, 0);
  if (std::abs(knockDistance) < step) {
    knockDistance = 0;
  } else {
    knockDistance += knockDistance > 0 ? -step : step;
  }
  if (IsPlanRunning()) AdvancePlan();
}
