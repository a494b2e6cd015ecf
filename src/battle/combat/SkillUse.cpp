// Using one skill in the watched battle: contact strikes, shots, shots at
// everyone in range, summons and heals.

#include "battle/combat/SkillUse.h"

#include <algorithm>
#include <vector>

#include "battle/combat/Damage.h"
#include "battle/combat/Heal.h"
#include "battle/combat/RushMissile.h"
#include "battle/combat/SkillLaunch.h"
#include "battle/combat/Summon.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/FloatingTexts.h"
#include "battle/units/SkillModes.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitLinks.h"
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

constexpr double kThreeHalvesPi = 3 * kHalfPi;

// An empty name or missing game data gives null, which LaunchFrom ignores; callers can pass the
// result on without a test.
SkillData* UseSkillNamed(const Unit& unit, const std::string& name) {
  if (name.empty() || unit.gameData == nullptr) return nullptr;
  return unit.gameData->GetSkill(name);
}

// A skill launched from the unit at the target (none for no target), at a
// point or along a direction: a volley when its rush is set.
void LaunchFrom(Unit& unit, SkillData* skill, Unit* target, std::optional<IntPoint> point,
                std::optional<double> direction) {
  if (skill == nullptr) return;
  // A volley is handed the same source, point, target and direction as a single shot, so callers
  // need not know which of the two the skill is.
  if (skill->rush != 0) {
    RushRequest rush;
    rush.skill = skill;
    rush.source = SkillSource::Of(unit);
    rush.point = point;
    rush.target = target;
    rush.direction = direction;
    StartRushMissile(rush);
    return;
  }
  LaunchRequest request = ShotOf(skill, unit, target);
  request.point = point;
  request.direction = direction;
  LaunchSkill(request);
}

void LaunchPair(Unit& unit, const SkillData& skill, Unit* target) {
  LaunchFrom(unit, UseSkillNamed(unit, skill.pairNext), target, std::nullopt, std::nullopt);
}

// The lunge of a skill used at a distance: slide pixels along the facing.
void SlideAlongFacing(Unit& unit, SkillData& skill) {
  if (skill.slide == 0) return;
  const IntPoint a = unit.MapPoint();
  unit.BeginSlide(a, units::Add(a, DirectionVector(unit.facing & 7, skill.slide)), 1.0, &skill,
                  nullptr);
}

// A unit without a side does not count as defending.
bool IsDefendingUnit(const Unit& unit) {
  return unit.side != nullptr && !unit.side->IsAttacker();
}

// The skill list's effect skill of a strike: next, else an entry of next2
// (in turn with next_order, else at random).
SkillData* EffectSkill(const Unit& unit, const SkillData& skill, std::int32_t index) {
  if (!skill.next.empty()) return UseSkillNamed(unit, skill.next);
  if (skill.next2.empty()) return nullptr;
  const auto n = static_cast<std::int32_t>(skill.next2.size());
  // The double remainder keeps the index in range for negative values, as % takes the sign of its
  // left side: with three entries, -1 gives 2 and 4 gives 1.
  const std::int32_t i = skill.nextOrder ? ((index % n) + n) % n : RandInt(0, n);
  return UseSkillNamed(unit, skill.next2[static_cast<std::size_t>(i)]);
}

// The heal candidates the skill may take, in the skill's order.
std::vector<HealCandidate> HealCandidates(const Unit& unit, const SkillData& skill) {
  std::vector<HealCandidate> candidates;
  candidates.reserve(unit.healList.size());
  for (const UnitDistance& entry : unit.healList) {
    // Dead units may still stand in the heal list, so they are dropped here. The distance is the
    // one stored with the entry, not measured anew.
    if (entry.unit != nullptr && !entry.unit->dead)
      candidates.push_back(entry.unit->MakeHealCandidate(entry.distance));
  }
  // healSkip is optional; without it every living candidate stays.
  if (skill.healSkip) {
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(), skill.healSkip),
                     candidates.end());
  }
  return candidates;
}

// Both ends count as in reach: with randomSpaceMin 50 and range 200, distances of 50 and 200 pass.
bool InHealReach(const SkillData& skill, double distance) {
  return distance >= skill.randomSpaceMin && distance <= skill.range;
}

}  // namespace

// The delay is looked up by its text and not by the skill, so firing one skill holds back the
// others that share the text.
bool IsCoolingDown(const Unit& unit, const SkillData& skill) {
  if (skill.gunDelay <= 0) return false;
  const auto found = unit.gunDelays.find(skill.gunDelayText);
  return found != unit.gunDelays.end() && found->second > 0;
}

// Paralysis stops the skills that cost no mp and silence those that do, so a unit under one of
// them can still use the other sort.
bool IsBlockedByStatus(const Unit& unit, const SkillData& skill) {
  return (unit.HasStatus(Status::Paralysis) && skill.mp == 0) ||
         (unit.HasStatus(Status::Silence) && skill.mp > 0);
}

Unit* FindUnitAt(Unit& unit, IntPoint point) {
  if (unit.model == nullptr) return nullptr;
  // A square of 64 pixels around the point, so a click need not hit the unit exactly.
  const IntRect square{point.x - 32, point.y - 32, point.x + 32, point.y + 32};
  return dynamic_cast<Unit*>(unit.model->FindUnitInRect(square, 1 | 2 | 4, nullptr));
}

// ---- Contact strikes ----

bool FireSkill(Unit& unit, SkillData& skill) {
  // Stricter than IsBlockedByStatus: paralysis stops every contact strike, also one that costs mp.
  if (unit.HasStatus(Status::Paralysis)) return false;
  if (skill.mp > 0 && (unit.HasStatus(Status::Silence) || unit.mp < skill.mp)) return false;
  Unit* enemy = unit.contactEnemy;
  if (enemy == nullptr) return false;
  const IntPoint a = unit.MapPoint();
  const IntPoint b = enemy->MapPoint();
  // A unit of the player or with an attack style drops its target on contact; the others take the
  // enemy they touch as their new one.
  if (unit.IsPlayerControlled() || unit.attackStyle != 0) {
    unit.ClearTarget();
  } else {
    unit.targetUnit = enemy;
    unit.targetX = b.x;
    unit.targetY = b.y;
  }
  unit.facing = units::DirectionToward(a, b, unit.facing);
  // All refusals lie above. From here on the strike is paid for and the method ends with true,
  // even if the blow misses.
  unit.mp -= skill.mp;
  unit.runUp = 0;
  // A rush of 3 means three strikes: this one and two more kept in repeatCount. The test for null
  // keeps a strike that is itself a repeat from starting the count afresh.
  if (skill.rush > 1 && unit.repeatSkill == nullptr) {
    unit.repeatSkill = &skill;
    unit.repeatCount = skill.rush - 1;
  }
  IntPoint p = b;
  // An illusioned unit may miss: it lunges 32 pixels in a direction turned by up to 270 degrees,
  // and no damage is dealt. The effect, the pair skill and the sound still follow.
  if (unit.HasStatus(Status::Illusion) && RandInt(0, 100) < UnitIllusionMiss) {
    p = units::StepAlong(a, AngleToward(a, b) + RandDouble(0, kThreeHalvesPi), 32);
  } else {
    unit.SetDamager(&unit, nullptr, &skill, false, true, true);
    if (skill.damage >= 0 && skill.damageKind != DamageKind::None) CalcDamage(unit, *enemy);
  }
  PlaySkillSound(skill, unit.owner, unit.rect);
  // A slide of 150 gives a strength of 1.5; without the key a contact strike uses 0.75.
  const double strength = skill.slide != 0 ? skill.slide * 0.01 : 0.75;
  SkillData* effect = nullptr;
  if (!skill.next.empty() || !skill.next2.empty()) {
    // Numbers the strike within the rush: with rush 3, repeatCount 2 gives 0, 1 gives 1 and 0
    // gives 2. A rush of 0 with no repeats gives -1, which EffectSkill wraps to the last entry.
    effect = EffectSkill(unit, skill, skill.rush - unit.repeatCount - 1);
  }
  // The effect is either handed to the slide or, with nextFirst, launched right now; in the second
  // case the slide gets none, so the effect is not passed on twice.
  if (effect == nullptr || !skill.nextFirst) {
    unit.BeginSlide(a, p, strength, &skill, effect);
  } else {
    // The strike's own homing decides: without it the effect flies along the line of the lunge
    // with no target, with it the enemy is the target.
    if (skill.homing == 0) {
      LaunchFrom(unit, effect, nullptr, std::nullopt,
                 a == p ? unit.facing * kQuarterPi : AngleToward(a, p));
    } else {
      LaunchFrom(unit, effect, enemy, std::nullopt, std::nullopt);
    }
    unit.BeginSlide(a, p, strength, &skill, nullptr);
  }
  LaunchPair(unit, skill, enemy);
  unit.AfterSkillFired(skill);
  return true;
}

// ---- Shots ----

bool UseSkill(Unit& unit, SkillData& skill, bool forced) {
  // A skill with a minimum range is not used while an enemy touches the unit.
  if (unit.contactEnemy != nullptr && skill.rangeMin > 0) return false;
  if (skill.allfunc) return UseSkillOnAll(unit, skill);
  const bool player = unit.IsPlayerControlled();
  const std::optional<IntPoint> fire = unit.GetFirePoint();
  Unit* aimed = unit.nearestObject;
  if (aimed == nullptr) {
    if (!forced && !fire) return false;
    // With a fire point, or when forced, the unit itself stands in for the missing target, so the
    // code below has a unit to measure from. With no fire point the shot then goes along the
    // facing.
    aimed = &unit;
  }
  if (!forced) {
    if (IsBlockedByStatus(unit, skill)) return false;
    // A player's unit and specials are refused at once when mp is short. The others pass on to the
    // range test, so that they save up only for a target they could hit.
    if ((player || skill.special > 0) && unit.mp < skill.mp) return false;
    if (IsCoolingDown(unit, skill)) return false;
  }
  const IntPoint a = unit.MapPoint();
  const IntPoint b = aimed->MapPoint();
  const bool playerAim = player && (skill.range != 0 || skill.damage >= 0 || skill.jointSkill) &&
                         !IsDefaultSelector(unit.chosenSkill);
  if (!forced) {
    // Cases in which the player aims for himself skip the distance test: a plain skill at a fire
    // point, a skill with negative special, and a special used outside special mode.
    const bool untested =
        player && ((skill.special == 0 && playerAim && fire) || skill.special < 0 ||
                   (skill.special > 0 && !IsSpecialSkill(unit.chosenSkill)));
    if (!untested) {
      const double d = DistanceBetween(a, b);
      // The far limit is check and not range: with check 200 and rangeMin 50, targets at 49 and at
      // 201 are refused.
      if (d > skill.check || d < skill.rangeMin) return false;
    }
    if (!player && skill.mp > 0 && unit.mp < skill.mp) {
      if (unit.hasArrow) return false;
      // True without a shot ends the caller's walk, so a unit that regains mp waits for this skill
      // instead of taking a later one. A unit with arrows returned false above and goes on to its
      // next skill.
      return unit.mprec > 0;
    }
  }
  const IntPoint toward = fire ? *fire : b;
  const double angle = toward == a ? (unit.facing & 7) * kQuarterPi : AngleToward(a, toward);
  // Type 7 fires along the facing, so the facing must not be turned toward the target.
  if (skill.startDegreeType != 7) unit.facing = units::DirectionOfAngle(angle);
  GameEvent* flow = unit.gameEvent;
  const bool castleDefender =
      flow != nullptr && flow->IsCastleBattle() && IsDefendingUnit(unit) && UnitCastleForcefire;
  const bool dungeon = flow != nullptr && flow->dungeonFloor;
  if (!skill.forceFire && !forced && !dungeon && !castleDefender) {
    // The state remembers the answer of HasAllyAhead: 0 is not asked yet, 1 is clear and 2 is
    // blocked. Further skills reuse it without a new search, and the text for the player appears
    // only when the search is made.
    if (unit.allyAheadState == 2) return false;
    if (unit.allyAheadState == 0) {
      if (unit.model != nullptr && unit.model->HasAllyAhead(&unit, angle)) {
        if (player) SpawnFlyText(unit, "t_cept", false, 0);
        unit.allyAheadState = 2;
        return false;
      }
      unit.allyAheadState = 1;
    }
  }
  // Paid only after the last refusal, so a blocked shot costs nothing.
  unit.mp -= skill.mp;
  if (skill.slide != 0) {
    unit.BeginSlide(a, units::StepAlong(a, angle, skill.slide), 1.0, &skill, nullptr);
  }
  // The fire point goes along with the target, and MakeAim prefers the point. The justNext skills
  // and the pair skill take the same aim.
  LaunchFrom(unit, &skill, aimed, fire, std::nullopt);
  for (const std::string& name : skill.justNext) {
    LaunchFrom(unit, UseSkillNamed(unit, name), aimed, fire, std::nullopt);
  }
  LaunchFrom(unit, UseSkillNamed(unit, skill.pairNext), aimed, fire, std::nullopt);
  unit.AfterSkillFired(skill);
  return true;
}

// Null means that the skill cannot be used now. A confused unit may be given its own side, and the
// shots then go to its fellows.
UnitSide* SideForAll(Unit& unit, const SkillData& skill) {
  if (IsBlockedByStatus(unit, skill) || unit.mp < skill.mp || IsCoolingDown(unit, skill))
    return nullptr;
  if (unit.side == nullptr) return nullptr;
  if (unit.HasStatus(Status::Confusion) && RandInt(0, 100) < UnitConfusionMiss) return unit.side;
  return unit.side->Opponent();
}

bool UseSkillOnAll(Unit& unit, SkillData& skill) {
  UnitSide* searched = SideForAll(unit, skill);
  if (searched == nullptr) return false;
  const IntPoint a = unit.MapPoint();
  bool launched = false;
  // The list may grow while the skills are launched (summons).
  const std::vector<Unit*> units = searched->UnitList();
  for (Unit* other : units) {
    if (other == nullptr || other->dead) continue;
    const double d = DistanceBetween(a, other->MapPoint());
    if (d < skill.rangeMin || d > skill.range) continue;
    // Each unit in range gets one single shot, whatever the rush, and is measured by its own
    // distance.
    LaunchSkill(ShotOf(&skill, unit, other));
    launched = true;
  }
  // With nobody in range nothing is paid and the caller may try another skill; otherwise the cost
  // is taken once, however many shots left.
  if (!launched) return false;
  unit.mp -= skill.mp;
  SlideAlongFacing(unit, skill);
  LaunchPair(unit, skill, nullptr);
  unit.AfterSkillFired(skill);
  return true;
}

// ---- Summons ----

bool UseSummonSkill(Unit& unit, SkillData& skill) {
  if (unit.contactEnemy != nullptr && skill.rangeMin > 0) return false;
  if (unit.HasStatus(Status::Confusion) || IsBlockedByStatus(unit, skill)) return false;
  if (SideRefusesSummons(unit.side)) return false;
  const bool player = unit.IsPlayerControlled();
  // Without room the AI passes on to its next skill. For the player true ends the walk: special
  // mode is kept, while another choice is reset and the panel redrawn. Specials are not held to
  // this limit.
  if (skill.special == 0 && !unit.HasRoomToSummon()) {
    if (!player) return false;
    if (IsSpecialSkill(unit.chosenSkill)) return true;
    unit.ResetSkillList();
    TheUnitLinks().RefreshTroopPanel();
    return true;
  }
  if ((player || skill.special > 0) && unit.mp < skill.mp) return false;
  if (IsCoolingDown(unit, skill)) return false;
  const std::optional<IntPoint> fire = unit.GetFirePoint();
  const IntPoint a = unit.MapPoint();
  // The distance matters only when the skill has a check and the player gave no fire point.
  if (skill.check > 0 && !fire) {
    if (unit.nearestObject == nullptr) return false;
    if (DistanceBetween(a, unit.nearestObject->MapPoint()) > skill.check) return false;
  }
  // As in UseSkill, true without a summon makes a unit that regains mp wait for the skill.
  if (!player && skill.mp > 0 && unit.mp < skill.mp) return unit.mprec > 0;
  unit.mp -= skill.mp;
  std::optional<IntPoint> aim = fire;
  if (!aim && skill.check > 0 && unit.nearestObject != nullptr) {
    aim = unit.nearestObject->MapPoint();
  }
  if (skill.slide != 0) {
    // The lunge goes toward the aim; without one, or standing on it, the facing serves instead.
    const IntPoint offset = aim && *aim != a ? PointFromAngle(AngleToward(a, *aim), skill.slide)
                                             : DirectionVector(unit.facing & 7, skill.slide);
    unit.BeginSlide(a, units::Add(a, offset), 1.0, &skill, nullptr);
  }
  if (skill.rush == 0) {
    SummonRequest summon;
    summon.skill = &skill;
    summon.summoner = &unit;
    summon.aim = aim;
    // The summons start from the foot point, while distances and the lunge use the map point.
    summon.from = unit.FootPoint();
    SummonUnits(summon);
  } else {
    RushRequest rush;
    rush.skill = &skill;
    rush.source = SkillSource::Of(unit);
    rush.point = aim;
    rush.target = unit.nearestObject;
    StartRushMissile(rush);
  }
  // Set before the experience is reckoned, so that the gain is worked out with this skill as the
  // damager's.
  unit.SetDamager(&unit, nullptr, &skill, false, true, true);
  GainExpFromDamage(unit, unit, unit.magic, unit.data != nullptr ? unit.data->hp : 0);
  LaunchPair(unit, skill, nullptr);
  unit.AfterSkillFired(skill);
  return true;
}

// ---- Heals ----

bool UseHealSkill(Unit& unit, SkillData& skill) {
  if (unit.contactEnemy != nullptr && skill.rangeMin > 0) return false;
  if (skill.allfunc) return UseHealSkillOnAll(unit, skill);
  if (unit.healList.empty() || IsBlockedByStatus(unit, skill)) return false;
  const bool player = unit.IsPlayerControlled();
  if ((player || skill.special > 0) && unit.mp < skill.mp) return false;
  if (IsCoolingDown(unit, skill)) return false;
  std::vector<HealCandidate> candidates = HealCandidates(unit, skill);
  const std::optional<IntPoint> fire = unit.GetFirePoint();
  const Unit* chosen = nullptr;
  if (fire) {
    const Unit* there = FindUnitAt(unit, *fire);
    for (const HealCandidate& candidate : candidates) {
      // The unit under the player's fire point goes before the skill's own order, but only if it
      // is a candidate within reach.
      if (candidate.unit == there && InHealReach(skill, candidate.distance)) chosen = there;
    }
  }
  if (chosen == nullptr) {
    if (skill.healOrder) {
      StableMergeSort(candidates, skill.healOrder);
      // Among more than four candidates the first four change places at random, so that several
      // healers do not all pick the same one. With four or fewer the order stays strict.
      if (candidates.size() > 4) {
        std::vector<HealCandidate> best(candidates.begin(), candidates.begin() + 4);
        ShuffleWithRand(best);
        std::copy(best.begin(), best.end(), candidates.begin());
      }
    }
    for (const HealCandidate& candidate : candidates) {
      if (InHealReach(skill, candidate.distance)) {
        chosen = candidate.unit;
        break;
      }
    }
  }
  if (chosen == nullptr) return false;
  if (!player && skill.mp > 0 && unit.mp < skill.mp) return unit.mprec > 0;
  // Candidates hold const pointers because ordering only reads them; the heal has to change the
  // unit.
  Unit& target = *const_cast<Unit*>(chosen);
  unit.facing = units::DirectionToward(unit.MapPoint(), target.MapPoint(), unit.facing);
  unit.mp -= skill.mp;
  SlideAlongFacing(unit, skill);
  LaunchHeal(target, unit, skill);
  for (const std::string& name : skill.justNext) {
    LaunchFrom(unit, UseSkillNamed(unit, name), &target, fire, std::nullopt);
  }
  LaunchPair(unit, skill, nullptr);
  unit.AfterSkillFired(skill);
  return true;
}

bool UseHealSkillOnAll(Unit& unit, SkillData& skill) {
  // Here mp is tested for every unit alike before anyone is healed, since there is no waiting for
  // mp.
  if (unit.healList.empty() || IsBlockedByStatus(unit, skill) || unit.mp < skill.mp ||
      IsCoolingDown(unit, skill)) {
    return false;
  }
  bool healed = false;
  for (const HealCandidate& candidate : HealCandidates(unit, skill)) {
    if (!InHealReach(skill, candidate.distance)) continue;
    LaunchHeal(*const_cast<Unit*>(candidate.unit), unit, skill);
    healed = true;
  }
  if (!healed) return false;
  // One payment covers all the healed units, and a use that reached nobody has returned before it.
  unit.mp -= skill.mp;
  SlideAlongFacing(unit, skill);
  LaunchPair(unit, skill, nullptr);
  unit.AfterSkillFired(skill);
  return true;
}

bool UseByKind(Unit& unit, SkillData& skill) {
  switch (skill.func) {
    case SkillKind::Sword:
      return unit.FireSkill(&skill);
    case SkillKind::Missile:
      return UseSkill(unit, skill, false);
    case SkillKind::Heal:
      // For heals, canAttack repeats the result, so it is also true when the unit is only waiting
      // for mp. UseSkills relies on the returned value to stop its walk.
      unit.canAttack = UseHealSkill(unit, skill);
      return unit.canAttack;
    case SkillKind::Summon:
      return UseSummonSkill(unit, skill);
    default:
      return false;
  }
}

}  // namespace combat
