// Using one skill in the unwatched battle: the same tests as the watched
// battle's uses, with strikes, shots, heals and summons made at once and
// without sounds, speech or bookkeeping beyond the use itself.

#include <algorithm>
#include <vector>

#include "battle/combat/CombatPools.h"
#include "battle/combat/Damage.h"
#include "battle/combat/SkillLaunch.h"
#include "battle/combat/SkillUse.h"
#include "battle/combat/Summon.h"
#include "battle/field/FieldGeometry.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitSide.h"
#include "core/Random.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/rules/SkillOrder.h"
#include "world/skill/SkillData.h"

namespace combat {
namespace {

using units::AngleToward;
using units::DistanceBetween;

IntPoint CentreOf(const Unit& unit) {
  return {unit.rect.left + unit.Width() / 2, unit.rect.top + unit.Height() / 2};
}

// Null stands for no effect here: callers skip the shot instead of failing.
SkillData* SkillNamed(const Unit& unit, const std::string& name) {
  if (name.empty() || unit.gameData == nullptr) return nullptr;
  return unit.gameData->GetSkill(name);
}

// Each call rolls anew: SimpleFireSkill rolls once for all its strikes, while the uses on all
// units and on the heal list roll for each unit in range.
bool IllusionMisses(const Unit& unit) {
  return unit.HasStatus(Status::Illusion) && RandInt(0, 100) < UnitIllusionMiss;
}

// Shoots the skill max(rush, 1) times at once (ShotsOfUse, up to the first
// shot the pool refuses): at the target, or along the direction toward it.
// False when the pool refused a shot.
bool ShootRepeatedly(Unit& unit, SkillData& skill, Unit* target, bool alongDirection) {
  const std::int32_t shots = ShotsOfUse(skill.rush);
  for (std::int32_t i = 0; i < shots; ++i) {
    LaunchRequest request = ShotOf(&skill, unit, alongDirection ? nullptr : target);
    request.shot = i;
    // Two equal map points give no angle, so such a shot goes out without a direction or a target.
    if (alongDirection && target != nullptr && target->MapPoint() != unit.MapPoint()) {
      request.direction = AngleToward(unit.MapPoint(), target->MapPoint());
    }
    if (ShootSkill(request) == nullptr) return false;
  }
  return true;
}

}  // namespace

// Sends the shots of one use at once, each a copy of the given request. Without a fan or a random
// spread the base goes unused and the request's own aim stands. It stops at the first shot the
// pool refuses.
void ShootFan(const LaunchRequest& shot, double base) {
  const SkillData& skill = *shot.skill;
  const std::int32_t shots = ShotsOfUse(skill.rush);
  for (std::int32_t i = 0; i < shots; ++i) {
    LaunchRequest request = shot;
    request.shot = i;
    if (skill.rushDegree != 0) {
      // Wide: a degree and a rush near the 32-bit limit multiply past it.
      const std::int64_t g = skill.rushDegree;
      // Half of rush times degree is taken off, not of rush less one as in RushMissile::FireShot:
      // 4 shots at 20 degrees lie at -40, -20, 0 and 20 from the base.
      request.direction = base + static_cast<double>(i * g - g * skill.rush / 2) * kDegree;
    } else if (skill.rushRandomDegree != 0) {
      // The spread runs from the base to one side only, in whole degrees.
      request.direction = base + RandInt(0, skill.rushRandomDegree) * kDegree;
    }
    if (ShootSkill(request) == nullptr) return;
  }
}

namespace {

// A shot volley at the target: a fan by rush_degree, a random spread by
// rush_random_degree, else aimed at the target.
void ShootVolley(Unit& unit, SkillData& skill, Unit& target) {
  const IntPoint here = CentreOf(unit);
  const IntPoint there = CentreOf(target);
  // Standing on the same point, the facing supplies the angle in eighths of a turn: facing 2 gives
  // 90 degrees.
  const double base = here == there ? (unit.facing & 7) * kQuarterPi : AngleToward(here, there);
  ShootFan(ShotOf(&skill, unit, &target), base);
}

bool IsDefender(const Unit& unit) {
  return unit.side != nullptr && !unit.side->IsAttacker();
}

}  // namespace

// Strikes the enemy in contact and adds the skill's effect shots to each strike. The mp, the
// run-up and the slide are spent even when Illusion makes the strike miss, and the answer is still
// true.
bool SimpleFireSkill(Unit& unit, SkillData& skill) {
  if (unit.HasStatus(Status::Paralysis)) return false;
  // Silence stops only skills that cost mp.
  if (skill.mp > 0 && (unit.HasStatus(Status::Silence) || unit.mp < skill.mp)) return false;
  Unit* enemy = unit.contactEnemy;
  if (enemy == nullptr) return false;
  const IntPoint a = unit.MapPoint();
  const IntPoint b = enemy->MapPoint();
  unit.facing = units::DirectionToward(a, b, unit.facing);
  unit.mp -= skill.mp;
  unit.runUp = 0;
  if (!IllusionMisses(unit)) {
    const std::int32_t strikes = ShotsOfUse(skill.rush);
    // Once the pool refuses an effect's shot, the later strikes of this
    // use only strike: the pool stays full within the use.
    bool room = true;
    // The enemy can die during the strikes, and the rest are then dropped.
    for (std::int32_t i = 0; i < strikes && !enemy->dead; ++i) {
      unit.SetDamager(&unit, nullptr, &skill, false, true, false);
      if (skill.damage >= 0 && skill.damageKind != DamageKind::None) CalcDamage(unit, *enemy);
      SkillData* effect = nullptr;
      if (!skill.next.empty()) {
        effect = SkillNamed(unit, skill.next);
      } else if (!skill.next2.empty()) {
        const auto n = static_cast<std::int32_t>(skill.next2.size());
        // In order, 3 names over 5 strikes give 0, 1, 2, 0, 1; otherwise each strike draws its own
        // name.
        const std::int32_t k = skill.nextOrder ? i % n : RandInt(0, n);
        effect = SkillNamed(unit, skill.next2[static_cast<std::size_t>(k)]);
      }
      if (effect != nullptr && room)
        room = ShootRepeatedly(unit, *effect, enemy, skill.homing == 0);
    }
  }
  unit.BeginSlide(a, b, 0.75, &skill, nullptr);
  return true;
}

// Strikes with the charge skill once ChargeIsReady agrees. That test must stay ahead of
// SpendRunUp, as the charge skill is dereferenced from there on.
bool SimpleChargeStrike(Unit& unit) {
  Unit* enemy = unit.contactEnemy;
  if (enemy == nullptr) return false;
  const IntPoint a = unit.MapPoint();
  const IntPoint b = enemy->MapPoint();
  if (!ChargeIsReady(unit, a, b)) return false;
  SkillData* charge = unit.chargeSkill;
  SpendRunUp(unit, *charge);
  // The blow falls on the nearest object when there is one, while the slide still follows the line
  // to the enemy in contact.
  Unit* target = unit.nearestObject != nullptr ? unit.nearestObject : enemy;
  unit.SetDamager(&unit, nullptr, charge, false, true, false);
  if (charge->damage >= 0 && charge->damageKind != DamageKind::None) CalcDamage(unit, *target);
  SkillData* effect = ChargeEffect(unit, *charge);
  if (effect != nullptr) {
    // Here the effect's own homing decides: without it the shots fly along the line to the enemy
    // in contact, with it they go for the struck target.
    if (effect->homing == 0) {
      ShootRepeatedly(unit, *effect, enemy, true);
    } else {
      ShootRepeatedly(unit, *effect, target, false);
    }
  }
  unit.BeginSlide(a, b, 0.9, charge, charge);
  return true;
}

// Shoots at the nearest object after testing contact, status, cooldown, distance, mp and allies in
// the way. Nothing is spent until all tests pass, so a refusal leaves mp untouched, though facing
// may already have turned.
bool SimpleUseSkill(Unit& unit, SkillData& skill) {
  if (unit.contactEnemy != nullptr && skill.rangeMin > 0) return false;
  if (skill.allfunc) return SimpleUseSkillOnAll(unit, skill);
  Unit* target = unit.nearestObject;
  if (target == nullptr || IsBlockedByStatus(unit, skill)) return false;
  if (skill.special > 0 && unit.mp < skill.mp) return false;
  if (IsCoolingDown(unit, skill)) return false;
  const double d = DistanceBetween(CentreOf(unit), CentreOf(*target));
  // Both limits are inclusive: with rangeMin 50 and check 200, distances from 50 to 200 pass.
  if (d > skill.check || d < skill.rangeMin) return false;
  // Too little mp can still answer true with nothing shot or spent: for a unit that has no arrow
  // and recovers mp. Special skills were already refused above.
  if (skill.mp > 0 && unit.mp < skill.mp) return !unit.hasArrow && unit.mprec > 0;
  const IntPoint a = unit.MapPoint();
  const IntPoint b = target->MapPoint();
  const double angle = a == b ? (unit.facing & 7) * kQuarterPi : AngleToward(a, b);
  if (skill.startDegreeType != 7) unit.facing = units::DirectionOfAngle(angle);
  GameEvent* flow = unit.gameEvent;
  const bool castleDefender =
      flow != nullptr && flow->IsCastleBattle() && IsDefender(unit) && UnitCastleForcefire;
  if (!skill.forceFire && !castleDefender) {
    // The state keeps the answer of the search for allies: 0 not yet asked, 1 clear, 2 blocked.
    // HasAllyAhead is thus asked only once until the state returns to 0, even if the target
    // changes meanwhile; without a model the way counts as clear.
    if (unit.allyAheadState == 2) return false;
    if (unit.allyAheadState == 0) {
      if (unit.model != nullptr && unit.model->HasAllyAhead(&unit, angle)) {
        unit.allyAheadState = 2;
        return false;
      }
      unit.allyAheadState = 1;
    }
  }
  unit.mp -= skill.mp;
  if (skill.slide != 0) {
    unit.BeginSlide(a, units::Add(a, DirectionVector(unit.facing & 7, skill.slide)), 1.0, &skill,
                    nullptr);
  }
  ShootVolley(unit, skill, *target);
  // These extra volleys cost no mp of their own and skip the range and cooldown tests.
  for (const std::string& name : skill.justNext) {
    if (SkillData* next = SkillNamed(unit, name)) ShootVolley(unit, *next, *target);
  }
  return true;
}

bool SimpleUseSkillOnAll(Unit& unit, SkillData& skill) {
  UnitSide* searched = SideForAll(unit, skill);
  if (searched == nullptr) return false;
  const IntPoint a = unit.MapPoint();
  // The loop walks its own copy of the list, so a unit leaving the side through the damage does
  // not disturb it.
  const std::vector<Unit*> units = searched->UnitList();
  bool hit = false;
  unit.SetDamager(&unit, nullptr, &skill, false, true, false);
  for (Unit* other : units) {
    if (other == nullptr || other->dead) continue;
    const double d = DistanceBetween(a, other->MapPoint());
    if (d < skill.rangeMin || d > skill.range) continue;
    // Set before the Illusion roll, so a use that misses everyone in range still counts and costs
    // mp.
    hit = true;
    if (IllusionMisses(unit)) continue;
    CalcDamage(unit, *other);
  }
  if (!hit) return false;
  unit.mp -= skill.mp;
  return true;
}

bool SimpleUseHealSkill(Unit& unit, SkillData& skill) {
  if (unit.healList.empty() || IsBlockedByStatus(unit, skill) || unit.mp < skill.mp ||
      IsCoolingDown(unit, skill)) {
    return false;
  }
  std::vector<HealCandidate> candidates;
  for (const UnitDistance& entry : unit.healList) {
    if (entry.unit != nullptr && !entry.unit->dead)
      candidates.push_back(entry.unit->MakeHealCandidate(entry.distance));
  }
  // The skill's own filter drops candidates before the range test; if that leaves none, the use
  // fails and costs nothing.
  if (skill.healSkip) {
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(), skill.healSkip),
                     candidates.end());
  }
  bool reached = false;
  unit.SetDamager(&unit, nullptr, &skill, false, true, false);
  for (const HealCandidate& candidate : candidates) {
    // The lower limit comes from randomSpaceMin here, not from rangeMin as in the attacks.
    if (candidate.distance < skill.randomSpaceMin || candidate.distance > skill.range) continue;
    reached = true;
    if (IllusionMisses(unit)) continue;
    ApplyDamage(unit, *const_cast<Unit*>(candidate.unit));
  }
  if (!reached) return false;
  // The healer gets the effect as well, but only when some candidate was in range, and without an
  // Illusion roll.
  ApplyDamage(unit, unit);
  unit.mp -= skill.mp;
  return true;
}

bool SimpleUseSummonSkill(Unit& unit, SkillData& skill) {
  if (unit.contactEnemy != nullptr && skill.rangeMin > 0) return false;
  if (unit.HasStatus(Status::Confusion) || IsBlockedByStatus(unit, skill)) return false;
  if (SideRefusesSummons(unit.side)) return false;
  if (skill.special == 0 && !unit.HasRoomToSummon()) return false;
  if (IsCoolingDown(unit, skill)) return false;
  Unit* target = unit.nearestObject;
  // With a check distance the target must exist and be near enough; the placing below relies on
  // this when it dereferences the target. With check 0 no target is needed.
  if (skill.check > 0 &&
      (target == nullptr || DistanceBetween(unit.MapPoint(), target->MapPoint()) > skill.check)) {
    return false;
  }
  // Lacking mp, a unit that recovers it answers true without summoning.
  if (unit.mp < skill.mp) return unit.mprec > 0;
  unit.mp -= skill.mp;
  IntPoint point;
  if (skill.check > 0) {
    const IntPoint centre = CentreOf(*target);
    const std::int32_t d = units::DirectionToward(CentreOf(unit), centre, unit.facing & 7);
    // The units appear beyond the target as seen from the summoner: 32 further along the line from
    // one to the other.
    point = {centre.x + 32 * field::kDirX[d], centre.y + 32 * field::kDirY[d]};
  } else {
    // Without a check distance the point lies ahead of the summoner's feet, 96 away if the skill
    // names no range.
    const std::int32_t reach = skill.range != 0 ? skill.range : 96;
    const std::int32_t f = unit.facing & 7;
    point = {unit.rect.left + unit.Width() / 2 + reach * field::kDirX[f],
             unit.rect.bottom + reach * field::kDirY[f]};
  }
  SimpleSummonAt(unit, skill, point);
  unit.SetDamager(&unit, nullptr, &skill, false, true, false);
  // A summon strikes no one, so the unit is passed as both parties of the gain; without unit data
  // the last value is 0.
  GainExpFromDamage(unit, unit, unit.magic, unit.data != nullptr ? unit.data->hp : 0);
  return true;
}

}  // namespace combat
