// The skill launcher: the aim point, launch direction, start rectangle and
// flight set-up of one shot, shared by the watched and the unwatched
// battle.

#include "battle/combat/SkillLaunch.h"

#include <algorithm>
#include <cmath>

#include "battle/combat/CombatPools.h"
#include "battle/combat/Missile.h"
#include "battle/combat/RushMissile.h"
#include "battle/combat/SimpleMissile.h"
#include "battle/combat/SkillFlightSetUp.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "battle/units/UnitWorld.h"
#include "core/Random.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "flow/GameEvent.h"
#include "world/skill/SkillData.h"

namespace {

using launch::Aim;
using launch::SetUpArc;
using launch::SetUpCircle;
using launch::SetUpDrop;
using units::AngleToward;
using units::DistanceBetween;
using units::StepAlong;

constexpr double kLaunchTwoPi = 2 * kPi;

// fmod keeps the sign of its first argument, so a negative angle gets one turn added: -pi/2
// becomes 3 pi/2.
double LaunchWrap(double angle) {
  angle = std::fmod(angle, kLaunchTwoPi);
  return angle < 0 ? angle + kLaunchTwoPi : angle;
}

// Half the size is added to the left and top edges, so an odd size rounds toward them: left 10 and
// right 15 give x 12.
IntPoint LaunchCentreOf(const IntRect& r) {
  return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

IntPoint FootOf(const IntRect& r) {
  return {r.left + (r.right - r.left) / 2, r.bottom};
}

// The steps build on each other: the spread moves the aim point, the direction is read from the
// moved point, and the clamp of step 8 uses that direction. The skill must not be null, which
// Launch tests first.
Aim MakeAim(const LaunchRequest& request) {
  const SkillData& s = *request.skill;
  const SkillSource& source = request.source;
  Aim a;
  // Step 1: a centred launch starts from the source's centre, any other
  // from its foot.
  a.centred = s.center || s.arc || s.circle || s.d360;
  a.sourceCentre = source.Centre();
  a.sourceFoot = source.Foot();
  a.origin = a.centred ? a.sourceCentre : a.sourceFoot;
  // Step 2: a placed missile appears at its aim point instead of flying
  // there; the reach.
  a.placed = s.drop || s.swing || (!s.arc && !s.circle && s.speed == 0);
  // A swing's reach of 0 makes step 8 pull its aim back to the origin, unless a spread has raised
  // the allowed distance in between.
  a.reach = s.swing ? 0 : s.range;
  const IntPoint o = a.origin;
  auto targetPoint = [&](const Unit& unit) {
    return a.centred ? LaunchCentreOf(unit.rect) : FootOf(unit.rect);
  };
  // Step 3: the aim point.
  if (request.direction && !a.placed) {
    // The direction decides where the shot goes, and a point or target only says how far: a target
    // 120 pixels off to the side still gives an aim point 120 pixels along the direction. With
    // neither, the shot aims at its full reach.
    double d = a.reach;
    if (request.point) {
      d = DistanceBetween(o, *request.point);
    } else if (request.target != nullptr) {
      d = DistanceBetween(o, LaunchCentreOf(request.target->rect));
    }
    a.aim = StepAlong(o, *request.direction, d);
  } else if (request.direction) {
    // A placed missile does not fly along the direction, so a point or target fixes the place, and
    // the direction does so only when both are missing.
    if (request.point) {
      a.aim = *request.point;
    } else if (request.target != nullptr) {
      a.aim = targetPoint(*request.target);
    } else {
      a.aim = StepAlong(o, *request.direction, a.reach);
    }
  } else if (request.point) {
    a.aim = *request.point;
  } else if (request.target != nullptr) {
    a.aim = targetPoint(*request.target);
  } else {
    a.aim = a.centred ? a.sourceCentre : a.sourceFoot;
  }
  // Step 4: a shot at its own origin.
  if (s.origin && !a.placed) a.aim = o;
  // Step 5: the spread, which also sets how far the shot may go.
  a.allowed = a.reach;
  // The aim is first cut to the reach, so the scatter is laid around a reachable point. The
  // allowed distance then follows the scattered point, or step 8 could undo the spread: with reach
  // 100 and a target at 250 the aim moves in to 100, and an offset of 20 straight outwards makes
  // the allowed distance 120.
  if (s.randomSpace > 0) {
    if (DistanceBetween(o, a.aim) > a.reach) {
      a.aim = StepAlong(o, AngleToward(o, a.aim), a.reach);
    }
    const double angle = RandDouble(0, kLaunchTwoPi);
    const std::int32_t r = RandInt(s.randomSpaceMin, s.randomSpace);
    const IntPoint offset = PointFromAngle(angle, r);
    a.aim = units::Add(a.aim, offset);
    a.allowed = DistanceBetween(o, a.aim);
    // The start rectangle of an origin skill is built from the source points and not from the aim,
    // so the offset has to reach them too.
    if (s.origin && a.placed) {
      a.sourceCentre = units::Add(a.sourceCentre, offset);
      a.sourceFoot = units::Add(a.sourceFoot, offset);
      a.originMoved = true;
    }
  }
  if (s.drop) a.originMoved = true;
  // Step 6: the direction.
  if (request.direction && s.randomSpace == 0) {
    // A requested direction holds only without a spread, since a scattered aim point need not lie
    // on it.
    a.direction = *request.direction;
  } else if (a.aim == o) {
    // Two equal points have no bearing between them, so one is drawn at random.
    a.direction = RandDouble(0, kLaunchTwoPi);
  } else {
    a.direction = AngleToward(o, a.aim);
  }
  // Step 7: a placed joint skill lands at the full allowed distance.
  if (a.placed && s.jointSkill) a.aim = StepAlong(o, a.direction, a.allowed);
  // Step 8: never beyond the allowed distance; the final aim distance.
  if (DistanceBetween(o, a.aim) > a.allowed) a.aim = StepAlong(o, a.direction, a.allowed);
  a.length = DistanceBetween(o, a.aim);
  return a;
}

// Step 12: the start-degree rule.
double StartDirection(const LaunchRequest& request, double d, bool& mirrored) {
  // The degree is added straight to an angle that LaunchWrap folds at 2 pi, so it has to be in
  // radians by now. Only the minus branches of types 0 and 6 set mirrored; types 2 and 3 can turn
  // the same way without it.
  const SkillData& s = *request.skill;
  // Both keys must be 0 to leave the direction alone: type 4 with degree 0 still fires at the
  // absolute angle 0, and type 7 does not read the degree.
  if (s.startDegree == 0 && s.startDegreeType == 0) return d;
  const double sd = s.startDegree;
  switch (s.startDegreeType) {
    case 0:
      if (RandInt(0, 2) == 0) return d + sd;
      mirrored = true;
      return d - sd;
    case 1:
      return d + sd;
    case 2:
      return d - sd;
    case 3:
      return request.shot % 2 == 0 ? d + sd : d - sd;
    case 4:
      return sd;
    case 5:
      return d + RandDouble(-sd, sd);
    case 6: {
      const Unit* shooter = request.source.shooter;
      // Without a shooter the facing 8 lies outside 5 to 7, so the shot turns by plus sd,
      // unmirrored.
      const std::int32_t f = shooter != nullptr ? shooter->facing : 8;
      if (f >= 5 && f <= 7) {
        mirrored = true;
        return d - sd;
      }
      return d + sd;
    }
    case 7:
      return request.source.Facing() * kQuarterPi;
    default:
      return d;
  }
}

// The missile's fields are filled first, the flight kind's set-up then works on them, and
// registration comes last, when the missile is complete but for the d360 corners. Callers must
// expect null. The simulated flag swaps the pool and the registration, and leaves out the trail,
// the d360 shift and the sound.
Missile* Launch(const LaunchRequest& request, bool simulated) {
  if (request.skill == nullptr) return nullptr;
  const SkillData& s = *request.skill;
  const SkillSource& source = request.source;
  const Aim a = MakeAim(request);

  // Step 9: the start rectangle.
  IntRect start;
  if (a.placed && !s.origin) {
    // The far edges are the near edges plus the full size, so an odd size loses no pixel: s.w of
    // 33 runs from x - 16 to x + 17. An uncentred missile stands with its bottom edge on the
    // point.
    const std::int32_t top = a.centred ? a.aim.y - s.h / 2 : a.aim.y - s.h;
    start = {a.aim.x - s.w / 2, top, a.aim.x - s.w / 2 + s.w, top + s.h};
  } else {
    const std::int32_t top = a.centred ? a.sourceCentre.y - s.h / 2 : a.sourceFoot.y - s.h;
    start = {a.sourceCentre.x - s.w / 2, top, a.sourceCentre.x - s.w / 2 + s.w, top + s.h};
  }
  Missile* m = simulated ? CombatPool<SimpleMissile>().Acquire(source.owner, start)
                         : CombatPool<Missile>().Acquire(source.owner, start);
  if (m == nullptr) return nullptr;
  static std::uint32_t launches = 0;
  // Counted after the null test, so a refused launch uses up no number. Both battles share the
  // counter, and the first missile gets 1.
  m->launchNumber = ++launches;

  // Step 10: fog, the damage part, the hold offset.
  m->viewFilter = 1;
  m->rayLayer = nullptr;
  m->skill = request.skill;
  m->shooter = source.shooter;
  m->sideUnit = source.sideUnit;
  m->eventMissile = source.eventMissile;
  m->SetDamager(source.shooter, m, request.skill, false, true, !simulated);
  m->centred = a.centred;
  m->simulated = simulated;
  // The battle model of the source's window; none on another screen.
  m->model = source.owner != nullptr ? dynamic_cast<NewGameModel*>(source.owner->model)
                                     : TheUnitWorld().model;
  m->moveType = s.arc      ? (s.throwPath ? "throw" : "arc")
                : s.drop   ? "drop"
                : s.swing  ? "swing"
                : s.circle ? "circle"
                           : "";
  m->centreWord = s.centerAtEnd ? "end" : s.center ? "on" : "";
  const IntPoint centre = m->Centre();
  m->holdOffsetX = m->holdOffsetY = 0;
  // The missile's centre relative to the shooter's: 130 against 100 gives 30. It is measured on
  // the start rectangle, before the d360 shift below can move the sprite.
  if (source.shooter != nullptr) {
    const IntPoint own = LaunchCentreOf(source.shooter->rect);
    m->holdOffsetX = centre.x - own.x;
    m->holdOffsetY = centre.y - own.y;
  }

  // Step 11: the trail.
  m->rayOn = false;
  m->rayAnchorX = m->rayAnchorY = Unset;
  const Unit* shooter = source.shooter;
  const bool shown =
      s.forceRay ||
      (shooter != nullptr &&
       (shooter->selected || (shooter->troop != nullptr && shooter->troop->selected)));
  if (s.ray != 0 && shown && !simulated) {
    m->rayLayer = TheUnitLinks().RayLayer();
    m->rayOn = true;
    m->rayOriginX = a.sourceCentre.x;
    m->rayOriginY = a.sourceCentre.y;
  }

  // Steps 12 to 14: direction and the fresh state.
  m->mirrored = false;
  // StartDirection raises mirrored but does not lower it, so the flag has to be cleared
  // beforehand.
  m->direction = LaunchWrap(StartDirection(request, a.direction, m->mirrored));
  // The extra turn is centred on the direction: 0.4 draws 0 to 0.4 and takes off 0.2, so the shot
  // strays by up to 0.2 to either side.
  if (s.startRandomDegree != 0) {
    m->direction =
        LaunchWrap(m->direction + RandDouble(0, s.startRandomDegree) - s.startRandomDegree / 2);
  }
  m->imageAngle = m->direction;
  m->targetX = a.aim.x;
  m->targetY = a.aim.y;
  m->alpha = s.a;
  m->colour = static_cast<std::uint32_t>(s.color) & 0xFFFFFF;
  m->travelled = m->waveOffset = m->arcRadius = m->subX = m->subY = 0;
  m->arcAngle = m->arcHeight = 0;
  m->stopped = false;
  // The shooter stands in for a missing target; a source of nobody launched without a target
  // leaves this null.
  m->target = request.target != nullptr ? request.target : source.shooter;
  m->animCount = m->nextIndex = m->waitCount = m->lingerCount = m->frameCount = 0;
  m->homingLocked = false;
  m->waveSign = 1;
  m->leader = m->follower = nullptr;
  m->z = 0;
  m->facing = units::DirectionOfAngle(m->direction);
  m->speed = m->launchSpeed = s.speed;
  if (s.waitTime2 != 0) m->waitCount = RandInt(0, s.waitTime - s.waitTime2);
  // attackUs is a set of bits: 5 sets hitsOwnSide and hitsShooter, while 7 sets all three flags
  // and shooterOnly besides.
  m->hitsOwnSide = (s.attackUs & 1) != 0;
  m->hitsBothSides = (s.attackUs & 2) != 0;
  m->hitsShooter = (s.attackUs & 4) != 0;
  m->shooterOnly = s.attackUs == 7;

  // Step 15: the wave's side.
  if (s.waveMode != 0) {
    // waveOneSide is the percentage of shots bound to the sign of waveAngle; the rest toss a coin.
    // With 60 and a positive angle, 60 in 100 are bound to +1 and half of the other 40 join them,
    // 80 in all.
    if (RandInt(0, 100) < s.waveOneSide) {
      m->waveSign = s.waveAngle < 0 ? -1 : 1;
    } else {
      m->waveSign = RandInt(0, 2) == 0 ? 1 : -1;
    }
    if (s.waveMode == 1) {
      m->waveOffset = -m->waveSign * kHalfPi;
      if (s.waveFix > 0) m->waveOffset = 0;
    }
  }
  // Steps 16 to 20.
  m->fixedQuad = s.homing == 0 && s.homing2 == 0 && s.rotate == 0 && !s.waveRotate &&
                 s.follow == 0 && s.resizeX == 0 && s.resizeY == 0;
  // Successive shots of a volley start at successive entries: shot 5 with three entries starts at
  // index 2.
  if (!s.next2.empty()) m->nextIndex = request.shot % static_cast<std::int32_t>(s.next2.size());
  if (GameEvent* flow = TheUnitWorld().flow) {
    m->fieldBounds = flow->fieldRect;
    if (!simulated) m->fieldBounds.top -= 256;
  }
  // Moves the sprite forward by half its height, so that its rear end and not its middle sits on
  // the source's centre: a height of 64 moves it 32 pixels.
  if (s.d360 && !simulated && !a.originMoved && !(s.center && !s.centerAtEnd)) {
    const IntPoint at = StepAlong(a.sourceCentre, m->imageAngle, std::abs(m->Height()) / 2.0);
    m->SetCenter(at.x, at.y);
  }
  // Counts the unused part of the reach as already flown: reach 300 and an aim 120 away start at
  // 180, leaving 120. It has to follow the reset of travelled above.
  if (s.damage == -2 && s.nextLast) m->travelled = a.reach - a.length;

  // Step 21: the flight kind.
  if (s.circle) {
    SetUpCircle(*m, request, a);
  } else if (s.arc) {
    SetUpArc(*m, request, a, simulated);
  } else if (s.drop) {
    SetUpDrop(*m, request, simulated);
  } else if (s.speed == 0 && s.origin) {
    m->rayOn = false;
  }

  // Step 22: an illusioned unit shoots anywhere.
  const bool stationaryOrigin = s.speed == 0 && s.origin && !s.arc && !s.circle && !s.drop;
  // Only a source made from a unit has source.unit set, so shots that leave from a missile keep
  // their aim even when the shooter is illusioned.
  if (source.unit != nullptr && source.unit->HasStatus(Status::Illusion) && !stationaryOrigin) {
    m->direction = m->imageAngle = RandDouble(0, kLaunchTwoPi);
    m->facing = units::DirectionOfAngle(m->direction);
    // These kinds do not fly to a target, so a new direction alone would not displace them; the
    // sprite itself is moved. A size of 40 by 60 gives offsets below 50 pixels.
    if (s.drop || (s.speed == 0 && !s.arc && !s.circle)) {
      const std::int32_t spread = (std::abs(m->Width()) + std::abs(m->Height())) / 2;
      const IntPoint offset = PointFromAngle(m->direction, RandInt(0, spread));
      m->Offset(offset.x, offset.y);
    }
  }

  // Steps 23 to 25: registration.
  if (s.offsetOn) {
    if (Unit* unit = m->SideUnit(); unit != nullptr && unit->side != nullptr)
      unit->side->AddOffsetMissile(m);
  }
  if (simulated) {
    TheUnitLinks().AddSimulatedMissile(*m);
  } else {
    if (source.owner != nullptr) source.owner->AddChara(m);
    // A skill with a waitTime stays silent at launch.
    if (!s.sound.empty() && s.waitTime == 0) PlaySkillSound(s, source.owner, m->rect);
  }
  // The corners depend on the sprite's place and angle, so they are computed after the d360 shift,
  // the flight set-up and the illusion have had their turn.
  if (s.d360 && m->fixedQuad) m->ComputeQuadCorners();
  return m;
}

}  // namespace

// ---- Sources ----

SkillSource SkillSource::Of(Unit& unit) {
  SkillSource source;
  source.rect = unit.rect;
  source.owner = unit.owner;
  source.unit = &unit;
  source.shooter = &unit;
  source.sideUnit = &unit;
  source.eventMissile = unit.data != nullptr && unit.data->shot;
  source.direction = unit.facing * kQuarterPi;
  return source;
}

// The unit field stays null, which makes Facing fall back to the shooter and keeps Launch's
// illusion step away.
SkillSource SkillSource::Of(const Missile& missile) {
  SkillSource source;
  source.rect = missile.rect;
  source.owner = missile.owner;
  source.shooter = missile.shooter;
  source.sideUnit = missile.SideUnit();
  source.fromMissile = true;
  source.eventMissile = missile.eventMissile;
  source.direction = missile.direction;
  source.target = missile.target;
  return source;
}

// With no shooter, nobody is credited and the hold offset stays 0, while sideUnit still gives the
// shot a side to count from.
SkillSource SkillSource::Nobody(Unit& at) {
  SkillSource source;
  source.rect = at.rect;
  source.owner = at.owner;
  source.sideUnit = &at;
  return source;
}

std::int32_t SkillSource::Facing() const {
  if (unit != nullptr) return unit->facing & 7;
  if (shooter != nullptr) return shooter->facing & 7;
  return 0;
}

// ---- The launchers ----

Missile* LaunchSkill(const LaunchRequest& request) {
  return Launch(request, false);
}

Missile* ShootSkill(const LaunchRequest& request) {
  return Launch(request, true);
}

// Point and direction stay unset, so MakeAim goes by the target. With a null target the shot aims
// at its own origin, and its direction is random unless the caller sets one.
LaunchRequest ShotOf(SkillData* skill, Unit& user, Unit* target) {
  LaunchRequest request;
  request.skill = skill;
  request.source = SkillSource::Of(user);
  request.target = target;
  return request;
}

void LaunchAt(SkillData* skill, Unit* user, Unit* target, bool simulated, bool asVolley,
              std::optional<double> direction) {
  if (skill == nullptr || (user == nullptr && target == nullptr)) return;
  const SkillSource source =
      user != nullptr ? SkillSource::Of(*user) : SkillSource::Nobody(*target);
  // The simulated battle starts no volley here: a skill with a rush fires one shot there.
  if (asVolley && !simulated && skill->rush != 0) {
    RushRequest rush;
    rush.skill = skill;
    rush.source = source;
    rush.target = target;
    rush.direction = direction;
    StartRushMissile(rush);
    return;
  }
  LaunchRequest request;
  request.skill = skill;
  request.source = source;
  request.target = target;
  request.direction = direction;
  if (simulated) {
    ShootSkill(request);
  } else {
    LaunchSkill(request);
  }
}

void PlaySkillSound(const SkillData& skill, GameWindow* owner, const IntRect& rect) {
  if (skill.sound.empty() || owner == nullptr || owner->owner == nullptr) return;
  const auto count = static_cast<std::int32_t>(skill.sound.size());
  // The draw serves directly as an index, which relies on RandInt leaving out its upper bound.
  owner->owner->PlaySe(skill.sound[static_cast<std::size_t>(RandInt(0, count))], &rect);
}

void ShakeForSkill(const SkillData& skill, GameWindow* owner, IntPoint point) {
  if (skill.shake <= 0 || owner == nullptr || owner->view == nullptr) return;
  const IntRect view = owner->GetVisibleRect();
  // The right and bottom edges are outside: in a view from 0 to 800, x 799 shakes and x 800 does
  // not.
  if (point.x >= view.left && point.x < view.right && point.y >= view.top && point.y < view.bottom)
    owner->view->Shake(skill.shake, 2);
}
