// The flight kinds' set-up of a fresh missile: the circle, the arc or
// throw, and the drop.

#include "battle/combat/SkillFlightSetUp.h"

#include <algorithm>
#include <cmath>

#include "battle/combat/Missile.h"
#include "battle/combat/SkillLaunch.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "core/Random.h"
#include "world/skill/SkillData.h"

namespace launch {

namespace {

using units::AngleToward;

constexpr double kTwoPi = 2 * kPi;

std::int32_t Yorozu(const SkillData& skill, const char* key, std::int32_t fallback) {
  const auto found = skill.yorozu.find(key);
  return found != skill.yorozu.end() ? found->second : fallback;
}

bool HasYorozu(const SkillData& skill, const char* key) {
  return skill.yorozu.count(key) != 0;
}

// Advances an arc or a throw by the frame the image is turned along.
void AdvanceOneArcFrame(Missile& m, const SkillData& s) {
  const IntPoint before = m.Centre();
  if (s.throwPath) {
    if (m.arcRadius > 0) {
      // A throw's speed is a length along the circle: speed 10 on radius 100 turns about 5.7
      // degrees. A plain arc adds its speed as degrees. The radius test avoids dividing by zero.
      m.arcAngle = std::min(m.arcAngle + m.speed / (kTwoPi * m.arcRadius) * 360, 180.0);
    }
  } else {
    m.arcAngle += m.speed;
  }
  const double t = m.arcAngle * kDegree;
  // The path runs u forward and v sideways. At 90 degrees u is the radius and v the full
  // arcHeight; at 180 u is twice the radius and v is 0, which is the full length.
  const double u = m.arcRadius - m.arcRadius * std::cos(t);
  const double v = m.arcHeight * std::sin(t);
  const double phi = m.direction + kHalfPi;
  m.SetCenter(
      m.originX + static_cast<std::int32_t>(std::trunc(std::cos(phi) * u - std::sin(phi) * v)),
      m.originY - static_cast<std::int32_t>(std::trunc(std::sin(phi) * u + std::cos(phi) * v)));
  const IntPoint after = m.Centre();
  // Without movement there is no angle to take, and the image keeps its old one.
  if (after != before) m.imageAngle = AngleToward(before, after);
}

}  // namespace

void SetUpCircle(Missile& m, const LaunchRequest& request, const Aim& a) {
  const SkillData& s = *request.skill;
  // Adding 3600 keeps the remainder positive: -90 degrees becomes 3510 and then 270.
  m.arcAngle = std::fmod(std::trunc(m.direction / kDegree) + 3600, 360);
  m.arcRadius = 32;
  m.originX = a.sourceCentre.x;
  m.originY = a.sourceCentre.y;
  m.arcHeight = s.height;
  m.waveSign = RandInt(0, 100) < 50 ? 1 : -1;
  if (HasYorozu(s, "radius")) m.arcRadius = Yorozu(s, "radius", 32);
  switch (Yorozu(s, "type", 0)) {
    case 1:
      m.waveSign = 1;
      break;
    case 2:
      m.waveSign = -1;
      break;
    case 3:
      // Shots of one use alternate: 0, 1, 2 turn with 1, -1, 1.
      m.waveSign = request.shot % 2 == 0 ? 1 : -1;
      break;
    default:
      break;
  }
  if (s.swing) {
    if (s.centerAtEnd) {
      m.arcRadius = 0;
      m.SetBottomCenter(m.originX, m.originY);
    } else {
      m.arcRadius = std::abs(m.Height()) / 2.0;
    }
    if (m.mirrored) m.speed = -m.speed;
  }
  m.fixedQuad = false;
}

void SetUpArc(Missile& m, const LaunchRequest& request, const Aim& a, bool simulated) {
  const SkillData& s = *request.skill;
  m.originX = a.sourceCentre.x;
  m.originY = a.sourceCentre.y;
  // A missile without speed starts at the end of its arc, as it would never advance.
  m.arcAngle = m.speed == 0 ? 180 : 0;
  m.arcRadius = a.length / 2;
  if (s.throwPath) {
    // The height is a percentage of the radius: radius 100 and height 80 give 80, and height 0
    // gives half the radius, 50.
    m.arcHeight = s.height == 0 ? m.arcRadius * 0.5 : m.arcRadius * s.height * 0.01;
    m.arcHeight = std::min(m.arcHeight, static_cast<double>(Yorozu(s, "thm", 160)));
    const double d = m.direction;
    const bool upOrDown =
        d < kQuarterPi || d > 7 * kQuarterPi || (d > 3 * kQuarterPi && d < 5 * kQuarterPi);
    // The sign picks the side the path bends to. Nearly vertical throws draw it at random; for the
    // others it is negated on the left half, so that throws to either side bend upward on the
    // screen.
    if (upOrDown) {
      if (RandInt(0, 2) == 0) m.arcHeight = -m.arcHeight;
    } else if (d < kPi) {
      m.arcHeight = -m.arcHeight;
    }
  } else {
    m.arcHeight = s.height + 64 + RandInt(0, 64);
    // The height is already random, so its parity serves as the coin toss for straight up or down.
    const bool odd = static_cast<std::int32_t>(m.arcHeight) % 2 != 0;
    if (m.facing == 0 || m.facing == 4) {
      if (odd) m.arcHeight = -m.arcHeight;
    } else if (m.facing < 4) {
      m.arcHeight = -m.arcHeight;
    }
  }
  // SimpleMissile::Act never moves an arc, so it has to stand at the aim from the start.
  if (simulated) m.SetCenter(a.aim.x, a.aim.y);
  m.fixedQuad = false;
  m.rayOn = false;
  m.rayAnchorX = a.aim.x;
  m.rayAnchorY = a.aim.y;
  if (s.d360 && !simulated) AdvanceOneArcFrame(m, s);
}

void SetUpDrop(Missile& m, const LaunchRequest& request, bool simulated) {
  const SkillData& s = *request.skill;
  // Height 0 makes a drop without speed land at once; SimpleMissile::Act would otherwise take 0
  // off the height forever.
  m.arcHeight = m.speed == 0 ? 0 : s.height;
  m.fixedQuad = false;
  m.rayOn = false;
  if (simulated) return;
  const double fall = s.dropDegree2 != 0 ? RandDouble(s.dropDegree, s.dropDegree2) : s.dropDegree;
  std::int32_t axis = request.source.Centre().x;
  if (HasYorozu(s, "user_axis") && request.source.shooter != nullptr) {
    const Unit& shooter = *request.source.shooter;
    axis = shooter.rect.left + shooter.Width() / 2;
  }
  const IntPoint centre = m.Centre();
  const bool axisRight = axis > centre.x;
  if (m.speed >= 0) {
    // The fall angle is in radians: height 100 at 0.5 lifts the missile 88 up and 48 aside, toward
    // the side where the axis lies.
    std::int32_t dx = static_cast<std::int32_t>(std::trunc(std::sin(fall) * m.arcHeight + 0.5));
    const std::int32_t dy =
        static_cast<std::int32_t>(std::trunc(std::cos(fall) * m.arcHeight + 0.5));
    if (axisRight) dx = -dx;
    const IntPoint anchor = m.Anchor();
    const IntPoint lifted{anchor.x - dx, anchor.y - dy};
    m.Offset(lifted.x - anchor.x, lifted.y - anchor.y);
    if (lifted != IntPoint{m.targetX, m.targetY}) {
      m.imageAngle = AngleToward(lifted, {m.targetX, m.targetY});
    }
  } else {
    // For a rising drop arcRadius holds an angle, not a radius: the fall angle turned by half a
    // circle and mirrored when the axis is to the right.
    m.arcRadius = fall + kPi;
    if (axisRight) m.arcRadius = -m.arcRadius;
    m.imageAngle = m.arcRadius;
  }
}

}  // namespace launch
