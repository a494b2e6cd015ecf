// Choosing among a unit's skills: the skill tick of a full action meter,
// the sword blow on running into an enemy, the charge after a run-up and
// the special skill the player picked; and the unwatched battle's skill
// tick.

#include <algorithm>
#include <vector>

#include "battle/combat/Damage.h"
#include "battle/combat/RushMissile.h"
#include "battle/combat/SkillLaunch.h"
#include "battle/combat/SkillUse.h"
#include "battle/combat/Statuses.h"
#include "battle/field/objects/FloatingTexts.h"
#include "battle/units/SkillModes.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitLinks.h"
#include "core/Random.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

namespace combat {
namespace {

// The walk may change the skill list (a reset of the skill mode): it goes
// over a copy.
std::vector<SkillData*> ListOf(const Unit& unit) {
  return {unit.skillOrder.begin(), unit.skillOrder.end()};
}

bool IsSpecial(const SkillData& skill) {
  return skill.special > 0;
}

// The sword first: a ranged unit touched by an enemy may strike it when
// its bravery says so. True when it struck.
bool SwordFirst(Unit& unit, bool (*strike)(Unit&, SkillData&)) {
  if (unit.attackStyle == 0 || !unit.hasSword || unit.contactEnemy == nullptr) return false;
  // Bravery is a percentage: with 30, the rolls 0 to 29 go on to the sword and 30 to 99 give up.
  if (RandInt(0, 100) >= unit.bravery) return false;
  for (SkillData* skill : ListOf(unit)) {
    if (IsSpecial(*skill)) {
      // The list order counts: a special that is usable now and stands before the sword ends the
      // search, which leaves it to the caller's own walk. One standing after the sword is not
      // reached if the strike succeeds.
      if (unit.CanUseSpecialNow(*skill)) return false;
      continue;
    }
    if (skill->func == SkillKind::Sword && strike(unit, *skill)) return true;
  }
  return false;
}

// Gives the member function the plain function shape that SwordFirst takes, so that the watched
// and the simulated battle share that walk.
bool Strike(Unit& unit, SkillData& skill) {
  return unit.FireSkill(&skill);
}

// The walk of a chosen kind selector or of a chosen skill.
void UseChosenMode(Unit& unit) {
  SkillData* chosen = unit.chosenSkill;
  // A single chosen skill is tried alone: when it cannot be used, the unit does nothing else this
  // tick.
  if (chosen != nullptr && !IsKindSelector(chosen)) {
    UseByKind(unit, *chosen);
    return;
  }
  const bool summons = chosen != nullptr && chosen->attr == "summon";
  for (SkillData* skill : ListOf(unit)) {
    if (IsSpecial(*skill) || unit.disabledSkills.count(skill) != 0 || !unit.IsRanked(*skill))
      continue;
    // Summons are left out of the general walk, so that a player's unit spends nothing on them
    // unless the summon selector is chosen.
    if (skill->func == SkillKind::Summon && !summons) continue;
    if (UseByKind(unit, *skill)) return;
  }
}

SkillData* TickSkillNamed(const Unit& unit, const std::string& name) {
  if (name.empty() || unit.gameData == nullptr) return nullptr;
  return unit.gameData->GetSkill(name);
}

}  // namespace

void UseSkills(Unit& unit) {
  if (unit.actionMeter < UnitActionBdr) return;
  // The meter is emptied before the other tests, so a tick that is refused or finds no usable
  // skill still costs a full meter.
  unit.actionMeter = 0;
  const bool player = unit.IsPlayerControlled();
  const bool confused = unit.HasStatus(Status::Confusion);
  // Confusion takes the player's choice away, and must do so before specialMode is read from
  // chosenSkill below.
  if (player && confused && !IsDefaultSelector(unit.chosenSkill)) unit.ResetSkillList();
  if ((unit.isSimple || !player) && unit.commandMode == 1) return;
  if (IsStopSkills(unit.chosenSkill) || unit.skillWait > 0 || unit.HasStatus(Status::Stone)) return;
  unit.canAttack = false;
  const bool specialMode = IsSpecialSkill(unit.chosenSkill);
  // A player's unit in its right mind follows the chosen mode and skips the sword roll; confused
  // units and special mode go on to the common walk.
  if (player && !confused && !specialMode) {
    UseChosenMode(unit);
    return;
  }
  if (SwordFirst(unit, Strike)) return;
  for (SkillData* skill : ListOf(unit)) {
    if (!unit.IsRanked(*skill)) continue;
    // Special mode first walks the specials alone. If none could be used, the last line of the
    // method falls back on the chosen mode.
    if (specialMode && !IsSpecial(*skill)) continue;
    if (IsSpecial(*skill) && !unit.CanUseSpecialNow(*skill)) continue;
    if (UseByKind(unit, *skill)) return;
  }
  if (specialMode) UseChosenMode(unit);
}

// Needs no full meter and spends none. The first sword skill that FireSkill accepts ends the walk.
bool HitOnContact(Unit& unit) {
  if (IsStopSkills(unit.chosenSkill) || unit.HasStatus(Status::Stone)) return false;
  const bool player = unit.IsPlayerControlled();
  for (SkillData* skill : ListOf(unit)) {
    if (IsSpecial(*skill) || skill->func != SkillKind::Sword) continue;
    // A player who picked one particular skill strikes with that one only; under a kind selector
    // each sword skill may be tried.
    if (player && !IsKindSelector(unit.chosenSkill) && unit.chosenSkill != skill) continue;
    if (unit.FireSkill(skill)) return true;
  }
  return false;
}

bool ChargeIsReady(const Unit& unit, IntPoint here, IntPoint there) {
  const SkillData* charge = unit.chargeSkill;
  if (charge == nullptr || unit.IsImmobilised() || unit.contactEnemy == nullptr) return false;
  // A charge skill's height is the run-up it needs.
  if (unit.runUp < charge->height) return false;
  const std::int32_t toward = units::DirectionToward(here, there, unit.facing & 7);
  // Up to two of the eight directions off the facing still counts as ahead: facing 0 accepts 6, 7,
  // 0, 1 and 2, but not 3.
  return units::CircularDistance(unit.facing & 7, toward) < 3;
}

// A rush above 0 lets one long run-up feed several charges, one height each. With height 100 and
// rush 3, a run-up of 450 is capped at 300 and 200 is left, enough for two more. Without a rush it
// drops to 0, and a height below 1 counts as 1.
void SpendRunUp(Unit& unit, const SkillData& charge) {
  const std::int32_t h = std::max(charge.height, 1);
  // Wide: a rush and a height near the 32-bit limit multiply past it.
  const std::int64_t kept = std::min<std::int64_t>(unit.runUp, std::int64_t{charge.rush} * h) - h;
  unit.runUp =
      charge.rush > 0 ? static_cast<std::int32_t>(std::max<std::int64_t>(kept, INT32_MIN)) : 0;
}

// A single next wins over the next2 list, from which one entry is drawn at random.
SkillData* ChargeEffect(const Unit& unit, const SkillData& charge) {
  if (!charge.next.empty()) return TickSkillNamed(unit, charge.next);
  if (charge.next2.empty()) return nullptr;
  const auto n = static_cast<std::int32_t>(charge.next2.size());
  return TickSkillNamed(unit, charge.next2[static_cast<std::size_t>(RandInt(0, n))]);
}

bool ChargeOnContact(Unit& unit) {
  Unit* enemy = unit.contactEnemy;
  if (enemy == nullptr || !ChargeIsReady(unit, unit.FootPoint(), enemy->FootPoint())) return false;
  SkillData* charge = unit.chargeSkill;
  // Paid before anything is launched; all that follows runs through to the return of true.
  SpendRunUp(unit, *charge);
  // The slide key is a percentage: 150 gives a strength of 1.5, and 0 stands for the plain 1.0.
  const double strength = charge->slide != 0 ? charge->slide / 100.0 : 1.0;
  const IntPoint a = unit.MapPoint();
  const IntPoint b = enemy->MapPoint();
  SkillData* effect = ChargeEffect(unit, *charge);
  // With nextFirst the effect leaves at once, along the line to the enemy but without a target.
  // The pointer is then cleared, so that BeginSlide is not handed the same effect a second time.
  if (effect != nullptr && charge->nextFirst) {
    const double angle = a == b ? (unit.facing & 7) * kQuarterPi : units::AngleToward(a, b);
    if (effect->rush == 0) {
      LaunchRequest request = ShotOf(effect, unit, nullptr);
      request.direction = angle;
      LaunchSkill(request);
    } else {
      RushRequest rush;
      rush.skill = effect;
      rush.source = SkillSource::Of(unit);
      rush.direction = angle;
      StartRushMissile(rush);
    }
    effect = nullptr;
  }
  unit.BeginSlide(a, b, strength, charge, effect);
  unit.slideEffect = charge;
  if (charge->damage >= 0 && charge->damageKind != DamageKind::None) {
    // The unit carries the data of the blow, so the damager must be set before CalcDamage reads
    // it.
    unit.SetDamager(&unit, nullptr, charge, false, true, true);
    CalcDamage(unit, *enemy);
  }
  if (SkillData* pair = TickSkillNamed(unit, charge->pairNext)) {
    LaunchAt(pair, &unit, enemy, false, true);
  }
  unit.AfterSkillFired(*charge);
  return true;
}

// True means that the tick was dealt with, not that the special was fired: a spent special resets
// the list and also returns true. Once the meter was full, every path empties it.
bool UseChosenSpecial(Unit& unit) {
  SkillData* chosen = unit.chosenSkill;
  if (chosen == nullptr || chosen->special <= 0 || unit.actionMeter < UnitActionBdr) return false;
  unit.actionMeter = 0;
  if (unit.retreating) {
    unit.ResetSkillList();
    return false;
  }
  if (unit.IsSpecialSpent(*chosen)) {
    unit.ResetSkillList();
    return true;
  }
  if (unit.skillWait > 0) {
    // Counts down once for each full meter, so the special waits that many meters.
    --unit.skillWait;
    return false;
  }
  unit.searchTimer = UnitSearchBdr;
  unit.FindTargets();
  if (UseByKind(unit, *chosen)) {
    // After the shot the choice goes back to the previous skill, or to the first selector when
    // there was none; the list is reset if that cannot be selected.
    SkillData* back =
        unit.previousSkill != nullptr ? unit.previousSkill : SkillModes().selectors[0];
    if (!unit.SelectSkillMode(back)) unit.ResetSkillList();
    if (unit.IsPlayerControlled()) TheUnitLinks().RefreshTroopPanel();
    return true;
  }
  // The special stays chosen after a miss, so the next full meter tries it again.
  RecoveryTick(unit);
  SpawnFlyText(unit, "t_spmiss", false, 0);
  return false;
}

// ---- The unwatched battle ----

namespace {

// The bookkeeping of a simulated shot: slow-down, delays and use count.
void AfterSimpleShot(Unit& unit, const SkillData& skill) {
  // A slow-down as long as the running one or longer replaces it, together with its factor:
  // against 20 left, a slowTime of 30 takes over and 10 changes nothing.
  if (skill.slowTime >= unit.slowTimer) {
    unit.slowTimer = skill.slowTime;
    unit.speedFactor = skill.slowPer;
  }
  if (skill.delay > 0) unit.skillWait = skill.delay + 1;
  // Stored under the delay's text, so skills with the same text cool down together; IsCoolingDown
  // looks it up there.
  if (skill.gunDelay > 0) unit.gunDelays[skill.gunDelayText] = skill.gunDelay + 1;
  // Specials from 1 to 99 are noted as used; from 100 up they leave no mark.
  if (skill.special > 0 && skill.special < 100) unit.specialUses.insert(&skill);
}

// The simulated unit's own heal: the first candidate in reach by the
// skill's order, healed at once.
bool SimpleHeal(Unit& unit, SkillData& skill) {
  if (skill.rangeMin > 0 && unit.contactEnemy != nullptr) return false;
  if (skill.allfunc) return SimpleUseHealSkill(unit, skill);
  if (unit.healList.empty() || IsBlockedByStatus(unit, skill)) return false;
  if (skill.special > 0 && unit.mp < skill.mp) return false;
  if (IsCoolingDown(unit, skill)) return false;
  std::vector<HealCandidate> candidates;
  for (const UnitDistance& entry : unit.healList) {
    if (entry.unit != nullptr && !entry.unit->dead)
      candidates.push_back(entry.unit->MakeHealCandidate(entry.distance));
  }
  OrderHealCandidates(skill, candidates);
  for (const HealCandidate& candidate : candidates) {
    // Both limits are inclusive, and randomSpaceMin serves as the near one.
    if (candidate.distance < skill.randomSpaceMin || candidate.distance > skill.range) continue;
    if (unit.mp < skill.mp) {
      unit.canAttack = unit.mprec > 0;
      return false;
    }
    unit.mp -= skill.mp;
    Unit& target = *const_cast<Unit*>(candidate.unit);
    // The heal goes through the damage code, with no missile in between, so the damager has to
    // name this skill first.
    unit.SetDamager(&unit, nullptr, &skill, false, true, false);
    ApplyDamage(unit, target);
    const IntPoint here = unit.MapPoint();
    const double base = units::AngleToward(here, target.MapPoint());
    // The fan is centred on the line to the healed unit, while the shots' target is the nearest
    // object.
    for (const std::string& name : skill.justNext) {
      if (SkillData* next = TickSkillNamed(unit, name))
        ShootFan(ShotOf(next, unit, unit.nearestObject), base);
    }
    return true;
  }
  return false;
}

bool UseSimpleByKind(Unit& unit, SkillData& skill) {
  switch (skill.func) {
    case SkillKind::Sword:
      return SimpleFireSkill(unit, skill);
    case SkillKind::Missile:
      return SimpleUseSkill(unit, skill);
    case SkillKind::Heal:
      unit.canAttack = SimpleHeal(unit, skill);
      return unit.canAttack;
    case SkillKind::Summon:
      return SimpleUseSummonSkill(unit, skill);
    default:
      return false;
  }
}

}  // namespace

void SimpleUseSkills(Unit& unit) {
  if (unit.actionMeter < UnitActionBdr) return;
  unit.actionMeter = 0;
  if (unit.skillWait > 0 || unit.HasStatus(Status::Stone)) return;
  unit.canAttack = false;
  // SwordFirst ends the tick when it succeeds, so the strike does its own bookkeeping here. Having
  // no capture, the lambda converts to the function pointer that SwordFirst takes.
  auto strike = [](Unit& u, SkillData& s) {
    if (!SimpleFireSkill(u, s)) return false;
    AfterSimpleShot(u, s);
    return true;
  };
  if (SwordFirst(unit, strike)) return;
  for (SkillData* skill : ListOf(unit)) {
    if (!unit.IsRanked(*skill)) continue;
    if (IsSpecial(*skill) && !unit.CanUseSpecialNow(*skill)) continue;
    // The first skill that reports success ends the tick, so the order of the list is the order of
    // preference.
    if (UseSimpleByKind(unit, *skill)) {
      AfterSimpleShot(unit, *skill);
      return;
    }
  }
}

}  // namespace combat
