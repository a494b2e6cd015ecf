// The flight kinds of a missile: arcs and throws, drops, stationary
// effects, and the straight, homing, wave, following and circling motion
// of moving missiles; and their resizing.

#include <algorithm>
#include <cmath>

#include "battle/combat/Missile.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitSide.h"
#include "battle/units/UnitWorld.h"
#include "core/Random.h"
#include "core/loop/GameWindow.h"
#include "flow/GameEvent.h"
#include "world/skill/SkillData.h"

namespace {

using units::AngleToward;
using units::DistanceBetween;

constexpr double kFlightTwoPi = 2 * kPi;

double Wrap(double angle) {
  angle = std::fmod(angle, kFlightTwoPi);
  return angle < 0 ? angle + kFlightTwoPi : angle;
}

double FlightTrunc(double value) {
  return std::trunc(value);
}

}  // namespace

// ---- Placement ----

void Missile::MoveCentreTo(std::int32_t x, std::int32_t y) {
  if (owner != nullptr && !simulated) {
    owner->SetCharaCenter(this, x, y, true);
  } else {
    SetCenter(x, y);
  }
}

void Missile::MoveCentreBy(std::int32_t dx, std::int32_t dy) {
  const IntPoint centre = Centre();
  MoveCentreTo(centre.x + dx, centre.y + dy);
}

IntPoint Missile::Anchor() const {
  return centred ? Centre() : IntPoint{rect.left + Width() / 2, rect.bottom};
}

void Missile::MoveAnchorTo(IntPoint point) {
  const IntPoint anchor = Anchor();
  MoveCentreBy(point.x - anchor.x, point.y - anchor.y);
}

void Missile::FaceAlong(double angle) {
  facing = units::DirectionOfAngle(angle);
  if (skill->rotate == 0) imageAngle = angle;
}

// ---- Resizing ----

void Missile::Resize(const Frame&, bool reverse) {
  const SkillData& s = *skill;
  double sign = 1;
  // With resizeReverse 10 the sign is positive in frames 0 to 9, negative in 10 to 19, and so on;
  // it also turns the alpha and speed changes below.
  if (reverse && s.resizeReverse != 0 && (frameCount / s.resizeReverse) % 2 != 0) sign = -1;
  const IntPoint centre = Centre();
  bool resized = false;
  std::int32_t w = std::abs(Width());
  std::int32_t h = std::abs(Height());
  if (s.resizeX != 0 && frameCount > s.resizeXStart) {
    // Rounded to a whole pixel every frame, so no fraction carries over. If the maximum is below
    // the minimum, the minimum is used for both limits.
    w = std::clamp(static_cast<std::int32_t>(FlightTrunc(w + sign * s.resizeX + 0.5)), s.resizeXMin,
                   std::max(s.resizeXMin, s.resizeXMax));
    resized = true;
  }
  if (s.resizeY != 0 && frameCount > s.resizeYStart) {
    h = std::clamp(static_cast<std::int32_t>(FlightTrunc(h + sign * s.resizeY + 0.5)), s.resizeYMin,
                   std::max(s.resizeYMin, s.resizeYMax));
    resized = true;
  }
  if (resized) {
    ResizeCentered(w, h);
    MoveCentreTo(centre.x, centre.y);
  }
  if (reverse && s.resizeA != 0 && frameCount > s.resizeAStart) {
    alpha = std::clamp(alpha + static_cast<std::int32_t>(sign) * s.resizeA, s.resizeAMin,
                       std::max(s.resizeAMin, s.resizeAMax));
  }
  if (s.resizeS != 0 && frameCount > s.resizeSStart) {
    speed = std::max(std::min(speed + sign * s.resizeS, s.resizeSMax), s.resizeSMin);
  }
}

// ---- Arcs and throws ----

bool Missile::ArcStep(Frame& frame) {
  // arcAngle is in degrees: 0 is the origin and 180 the landing point, so the ray shows for the
  // last quarter. Each step in the air returns false, so hits wait for Linger.
  rayOn = arcAngle > 135;
  if (arcAngle >= 180) return Linger(frame);
  const IntPoint before = Centre();
  if (skill->throwPath) {
    // A throw of no length lands at once.
    arcAngle = arcRadius > 0 ? std::min(arcAngle + speed / (kFlightTwoPi * arcRadius) * 360, 180.0)
                             : 180.0;
    // A throw slows toward the top and speeds up after it. A launch speed of 200 loses 2 a frame,
    // down to 20 at the least, then gains 4; below 50 the rounded loss is 0.
    if (arcAngle < 90) {
      speed = std::max(speed - FlightTrunc(0.01 * launchSpeed + 0.5),
                       FlightTrunc(0.1 * launchSpeed + 0.5));
    } else {
      speed += FlightTrunc(0.02 * launchSpeed + 0.5);
    }
  } else {
    arcAngle += speed;
  }
  const double a = arcAngle * kDegree;
  // u runs along the heading and v bulges to its side: arcRadius and arcHeight at 90 degrees,
  // twice the radius and 0 at 180. Angle 0 points up the screen, hence the added quarter turn and
  // the subtracted y.
  const double u = arcRadius - arcRadius * std::cos(a);
  const double v = arcHeight * std::sin(a);
  const double phi = direction + kHalfPi;
  MoveCentreTo(
      originX + static_cast<std::int32_t>(FlightTrunc(std::cos(phi) * u - std::sin(phi) * v)),
      originY - static_cast<std::int32_t>(FlightTrunc(std::sin(phi) * u + std::cos(phi) * v)));
  if (!skill->throwPath) {
    // rise goes from 0 to 90 at the top and back. With height 50 the factor is 2, so z reaches
    // -180 halfway.
    const double rise = 90 - std::abs(FlightTrunc(arcAngle) - 90);
    z = -static_cast<std::int32_t>(FlightTrunc(rise * (skill->height * 0.02 + 1) + 0.5));
  }
  const IntPoint after = Centre();
  if (after != before) FaceAlong(AngleToward(before, after));
  GameEvent* flow = TheUnitWorld().flow;
  // On a dungeon floor an obstacle that is no unit can end the flight. One flagged BlocksByChance
  // stops only an attacker's missile, and a missile without a side counts as no attacker's.
  if (flow != nullptr && flow->dungeonFloor && model != nullptr && !simulated) {
    Chara* object = model->FindFirstHit(*this);
    if (object != nullptr && AsFieldUnit(object) == nullptr &&
        object->battleFlags[BattleFlag::BlocksMissiles] != 0 && object->QueryObstacle(1) == 0) {
      UnitSide* own = OwnSide();
      const bool attacking = own != nullptr && own->IsAttacker();
      if (attacking || object->battleFlags[BattleFlag::BlocksByChance] == 0) {
        End();
        return false;
      }
    }
  }
  return false;
}

// ---- Drops ----

bool Missile::DropStep(Frame& frame) {
  const SkillData& s = *skill;
  // The sign of speed picks the way: zero or more falls toward the target, negative lingers and
  // then climbs. arcHeight is the distance still to go in both.
  if (speed >= 0) {
    if (arcHeight > 0) {
      const double step = std::min(std::abs(speed), arcHeight);
      arcHeight -= step;
      subY += step;
      // Only whole pixels are moved and the rest stays in subY: at speed 2.5 the steps are 2, then
      // 3.
      const double n = FlightTrunc(subY);
      subY -= n;
      const IntPoint anchor = Anchor();
      const IntPoint goal{targetX, targetY};
      if (anchor != goal) {
        const double angle = AngleToward(anchor, goal);
        MoveAnchorTo(units::StepAlong(anchor, angle, n));
        if (s.rotate == 0) imageAngle = angle;
      }
      if (s.anime > 0 && s.time != 0) animCount = 0;
      if (s.height < 64) rayOn = true;
      return false;
    }
    if (lingerCount <= s.time) {
      if (s.anime > 0) animCount = std::max(animCount, s.animeInterval);
      rayOn = true;
    }
    return Linger(frame);
  }
  // Rising: it lingers where it was placed, then goes back up.
  if (lingerCount <= s.time) {
    ++lingerCount;
    if (s.nextInterval != 0) {
      NextInterval(lingerCount);
    } else if (lingerCount == 1 && s.nextLast) {
      SpawnFollowUps(nullptr);
    }
    // lingerCount runs from 1 to time + 1 here, so damage 0 ticks on the first lingering frame,
    // and a damage above time adds no tick.
    frame.hitTick = frame.hitTick || lingerCount == s.damage + 1;
    return true;
  }
  if (arcHeight <= 0) {
    End();
    return false;
  }
  const double step = std::min(std::abs(speed), arcHeight);
  arcHeight -= step;
  subY -= step;
  // n is zero or negative, and arcRadius holds a heading here rather than a length, so the missile
  // backs away along it.
  const double n = FlightTrunc(subY);
  subY -= n;
  MoveAnchorTo(units::StepAlong(Anchor(), arcRadius, n));
  if (s.rotate == 0) imageAngle = arcRadius;
  if (s.anime > 0 && s.time != 0) animCount = (s.anime - 1) * std::max(s.animeInterval, 1);
  if (s.height - arcHeight > 64) rayOn = false;
  return false;
}

// ---- Stationary effects ----

bool Missile::StationaryStep(Frame& frame) {
  const SkillData& s = *skill;
  // A nonzero homing ties the effect to its shooter, whose body gives the position anew each
  // frame. Its size selects the offset: 20 pi or more turns it with the shooter's facing, above 10
  // pi keeps it fixed, less adds none.
  if (s.homing != 0 && shooter != nullptr) {
    const IntRect& body = shooter->rect;
    const std::int32_t baseX = body.left + shooter->Width() / 2;
    const std::int32_t baseY =
        s.center && !s.centerAtEnd ? body.top + shooter->Height() / 2 : body.bottom;
    if (s.centerAtEnd) {
      const IntPoint centre =
          units::StepAlong({baseX, baseY}, imageAngle, std::abs(Height()) / 2.0);
      MoveCentreTo(centre.x, centre.y);
    } else if (s.center) {
      MoveCentreTo(baseX, baseY);
    } else {
      const IntPoint anchor{rect.left + Width() / 2, rect.bottom};
      MoveCentreBy(baseX - anchor.x, baseY - anchor.y);
    }
    if (s.homing >= 20 * kPi) {
      const double length = std::sqrt(static_cast<double>(holdOffsetX) * holdOffsetX +
                                      static_cast<double>(holdOffsetY) * holdOffsetY);
      const IntPoint offset = DirectionVector(shooter->facing & 7, length);
      MoveCentreBy(offset.x, offset.y);
      imageAngle = (shooter->facing & 7) * kQuarterPi;
    } else if (s.homing > 10 * kPi) {
      MoveCentreBy(holdOffsetX, holdOffsetY);
    }
  }
  return Linger(frame);
}

// ---- Moving missiles ----

bool Missile::MovingStep(Frame& frame) {
  const SkillData& s = *skill;
  const bool reach = !s.swing || FlightTrunc(travelled) >= s.range;
  if (!(stopped && reach)) {
    // A circle that is no swing measures its range by radius: a growing one by the radius itself,
    // a shrinking one by range less radius, so it stops at radius 0.
    double d = FlightTrunc(travelled);
    if (s.circle && !s.swing)
      d = arcHeight >= 0 ? FlightTrunc(arcRadius) : FlightTrunc(s.range - arcRadius);
    if (d >= s.range) {
      // Started before stopped is set, so that they run once. They may end this missile, hence the
      // inUse test.
      if (s.nextLast && !stopped) SpawnFollowUps(nullptr);
      stopped = true;
      if (inUse == 0) return false;
    }
  }
  travelled += std::abs(speed);
  // Until frame damage the distance is thrown away, so the range counts only from then on.
  if (s.homing2 != 0 && frameCount < s.damage) travelled = 0;
  if (stopped && reach) {
    ++lingerCount;
    if (lingerCount >= s.time) {
      End();
      return false;
    }
  }
  NextInterval(frameCount);
  if (inUse == 0) return false;
  // Ticks fall on multiples of hard, not on steps from damage: hard 10 with damage 5 first ticks
  // at 10. A hard of 0 ticks every frame from damage on.
  frame.hitTick = (s.hard == 0 || frame.previous % s.hard == 0) && frame.previous >= s.damage;
  return true;
}

bool Missile::TurnToward(IntPoint goal, double step) {
  const IntPoint centre = Centre();
  if (centre == goal) return true;
  const double wanted = AngleToward(centre, goal);
  if (step >= kPi) {
    direction = wanted;
    return true;
  }
  const double d = wanted - direction;
  // m is the shorter way round. From 350 degrees to 10, d is -340 and m is 20, and the test below
  // then turns upward through zero.
  const double m = kPi - std::abs(std::abs(d) - kPi);
  const double turn = std::min(m, step);
  if ((d > 0 && d < kPi) || d <= -kPi) {
    direction = Wrap(direction + turn);
  } else {
    direction = Wrap(direction - turn + kFlightTwoPi);
  }
  return turn == m;
}

// Returns true on every path, and Move passes that straight on, so circles and swings skip the
// field bounds test.
bool Missile::CircleStep() {
  const SkillData& s = *skill;
  if (s.homing != 0 && shooter != nullptr) {
    const IntRect& body = shooter->rect;
    originX = body.left + shooter->Width() / 2;
    originY = s.center && !s.centerAtEnd ? body.top + shooter->Height() / 2
                                         : body.bottom - std::abs(Height()) / 2;
  }
  if (s.swing) {
    // A swing's speed is in degrees, so travelled and range are degrees too.
    if (FlightTrunc(travelled) < s.range) {
      arcAngle += speed;
      imageAngle = arcAngle * kDegree;
      facing = units::DirectionOfAngle(Wrap(imageAngle));
    }
    if (simulated) return true;
    if (s.centerAtEnd) {
      MoveCentreBy(originX - (rect.left + Width() / 2), originY - rect.bottom);
    } else {
      MoveCentreTo(originX, originY);
    }
    return true;
  }
  const IntPoint before = Centre();
  // arcHeight is the radius gained per frame in hundredths of a pixel: 50 adds 0.5, and the line
  // after the turn adds a further share that grows with the angle.
  const double g = arcHeight * 0.01;
  arcRadius += g;
  double a = arcAngle;
  // A circle of no radius turns on the spot.
  if (arcRadius > 0) {
    // The speed is a length along the circle: at radius 100 a speed of 10 turns about 5.7 degrees,
    // and a wider circle turns slower.
    const double turn = speed / (kFlightTwoPi * arcRadius) * 360;
    a = waveSign < 0 ? arcAngle - turn : arcAngle + turn;
  }
  arcRadius += g * std::abs(a / 360);
  arcAngle = std::fmod(a + 3600, 360);
  const double theta = arcAngle * kDegree + kHalfPi;
  MoveCentreTo(originX + static_cast<std::int32_t>(FlightTrunc(std::cos(theta) * arcRadius)),
               originY - static_cast<std::int32_t>(FlightTrunc(std::sin(theta) * arcRadius)));
  const IntPoint after = Centre();
  if (after != before) FaceAlong(AngleToward(before, after));
  return true;
}

double Missile::SteerHeading(double& step) {
  const SkillData& s = *skill;
  step = speed;
  // Positive homing chases the target, negative returns to the shooter; its size is the largest
  // turn per frame in radians. The step is cut to the distance left, so the missile does not
  // overshoot.
  Unit* goalUnit = s.homing > 0 ? target : s.homing < 0 ? shooter : nullptr;
  if (s.homing != 0 && goalUnit != nullptr) {
    const IntPoint goal{goalUnit->rect.left + goalUnit->Width() / 2,
                        goalUnit->rect.top + goalUnit->Height() / 2};
    TurnToward(goal, std::abs(s.homing));
    FaceAlong(direction);
    step = std::min(speed, DistanceBetween(Centre(), goal));
  } else if (s.homing2 != 0 && frameCount >= s.startDegreeFix && !homingLocked) {
    // homing2 aims at a fixed point. Once the heading meets it the turning is locked, and the
    // missile flies straight on, even past the point.
    if (TurnToward({targetX, targetY}, std::abs(s.homing2))) homingLocked = true;
    FaceAlong(direction);
  }
  return direction + waveOffset;
}

void Missile::UpdateWave() {
  const SkillData& s = *skill;
  if (s.waveMode == 0 || leader != nullptr) return;
  // Set before the offset changes below, so the image shows the angle this frame's step was flown
  // at.
  if (s.waveRotate && s.rotate == 0) imageAngle = waveOffset + direction;
  double w = RandDouble(s.waveMin, s.waveMax);
  if (s.waveMode == 2) {
    waveOffset += (w + s.waveAngle) * (waveSign == 1 ? 1 : -1);
    // An interval of 0 tries to flip every frame. With waveHold 0 each try succeeds; higher values
    // make a flip rarer.
    if (s.waveInterval == 0 || frameCount % s.waveInterval == 0) {
      if (RandInt(0, 100) >= s.waveHold) waveSign = -waveSign;
    }
  } else {
    w += std::abs(s.waveAngle);
    if (waveSign == 1) {
      waveOffset += w;
      // When the turn is held the offset grows on past 90 degrees and tries again next frame; when
      // it succeeds the offset returns to the limit.
      if (waveOffset >= kHalfPi && RandInt(0, 100) >= s.waveHold) {
        waveSign = -1;
        waveOffset = kHalfPi;
      }
    } else {
      waveOffset -= w;
      if (waveOffset <= -kHalfPi && RandInt(0, 100) >= s.waveHold) {
        waveSign = 1;
        waveOffset = -kHalfPi;
      }
    }
  }
  // Comes last to override the changes above, so the flight does not wave before frame waveFix.
  if (frameCount < s.waveFix) waveOffset = 0;
}

bool Missile::Move() {
  const SkillData& s = *skill;
  if (s.circle) return CircleStep();
  if (leader != nullptr && leader->inUse == 0) leader = nullptr;
  if (leader != nullptr) {
    const IntPoint here = Centre();
    const IntPoint there = leader->Centre();
    direction = AngleToward(here, there);
    FaceAlong(direction);
    const double step = DistanceBetween(here, there) > s.follow ? speed : 0;
    subX += std::cos(direction + kHalfPi) * step;
    subY -= std::sin(direction + kHalfPi) * step;
  } else {
    double step = 0;
    const double heading = SteerHeading(step);
    subX += std::cos(heading + kHalfPi) * step;
    subY -= std::sin(heading + kHalfPi) * step;
  }
  UpdateWave();
  const double dx = FlightTrunc(subX);
  const double dy = FlightTrunc(subY);
  subX -= dx;
  subY -= dy;
  if (dx != 0 || dy != 0) {
    MoveCentreBy(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy));
  }
  const IntPoint centre = Centre();
  if (centre.x < fieldBounds.left || centre.x >= fieldBounds.right || centre.y < fieldBounds.top ||
      centre.y >= fieldBounds.bottom) {
    End();
    return false;
  }
  return true;
}
