/*
 * Passes the units' fighting calls on to the free functions that do the work, and keeps no state
 * of its own. Where a simple unit fights differently, Unit::isSimple picks the function or refuses
 * the call; the other calls go straight through. Launches take one more step: ToRequest turns the
 * SkillShot into a LaunchRequest, and a shot it rejects launches nothing.
 */
#include "battle/combat/BattleCombat.h"

#include "battle/combat/DamageTaken.h"
#include "battle/combat/Retreat.h"
#include "battle/combat/RushMissile.h"
#include "battle/combat/SkillLaunch.h"
#include "battle/combat/SkillUse.h"
#include "battle/combat/Statuses.h"
#include "battle/units/Unit.h"

namespace {

// A unit's launch request: from the user, or from the target for a skill
// of nobody.
bool ToRequest(const SkillShot& shot, LaunchRequest& request) {
  // Without a user the target is dereferenced to make the source, so a shot with neither is
  // refused first; request is then left untouched.
  if (shot.skill == nullptr || (shot.user == nullptr && shot.target == nullptr)) return false;
  request.skill = shot.skill;
  request.source =
      shot.user != nullptr ? SkillSource::Of(*shot.user) : SkillSource::Nobody(*shot.target);
  request.target = shot.target;
  request.point = shot.point;
  request.direction = shot.direction;
  return true;
}

}  // namespace

void BattleCombat::UseSkills(Unit& unit) {
  if (unit.isSimple) {
    combat::SimpleUseSkills(unit);
  } else {
    combat::UseSkills(unit);
  }
}

bool BattleCombat::HitOnContact(Unit& unit) {
  return combat::HitOnContact(unit);
}

// Answers false for a simple unit without trying the charge.
bool BattleCombat::ChargeOnContact(Unit& unit) {
  return !unit.isSimple && combat::ChargeOnContact(unit);
}

bool BattleCombat::UseChosenSpecial(Unit& unit) {
  return !unit.isSimple && combat::UseChosenSpecial(unit);
}

bool BattleCombat::FireSkill(Unit& unit, SkillData* skill) {
  if (skill == nullptr) return false;
  return unit.isSimple ? combat::SimpleFireSkill(unit, *skill) : combat::FireSkill(unit, *skill);
}

bool BattleCombat::SimulatedContactShot(Unit& unit) {
  return combat::SimpleChargeStrike(unit);
}

// The leading :: is needed: inside the class the bare name finds the member, which hides the
// global function.
void BattleCombat::LaunchSkill(const SkillShot& shot) {
  LaunchRequest request;
  if (ToRequest(shot, request)) ::LaunchSkill(request);
}

void BattleCombat::StartRushMissile(const SkillShot& shot) {
  LaunchRequest launch;
  if (!ToRequest(shot, launch)) return;
  RushRequest request;
  // RushRequest is a type of its own, so the request is copied field by field; a field added to
  // LaunchRequest reaches the volley only if it is copied here too.
  request.skill = launch.skill;
  request.source = launch.source;
  request.target = launch.target;
  request.point = launch.point;
  request.direction = launch.direction;
  ::StartRushMissile(request);
}

void BattleCombat::ShootSkill(const SkillShot& shot) {
  LaunchRequest request;
  if (ToRequest(shot, request)) ::ShootSkill(request);
}

bool BattleCombat::TakeDamage(Unit& unit, std::int32_t damage, Unit* attacker, SkillData* skill,
                              Missile* missile) {
  return combat::TakeDamage(unit, damage, attacker, skill, missile);
}

bool BattleCombat::CheckMorale(Unit& unit) {
  return combat::CheckMorale(unit);
}

bool BattleCombat::StartRetreat(Unit& unit, bool forced) {
  return combat::StartRetreat(unit, forced);
}

void BattleCombat::StopRetreat(Unit& unit) {
  combat::StopRetreat(unit);
}

bool BattleCombat::Flee(Unit& unit, bool replan) {
  return combat::Flee(unit, replan);
}

void BattleCombat::FallBackToCastle(Unit& unit, Castler& castle) {
  combat::FallBackToCastle(unit, castle);
}

bool BattleCombat::UpdateCastleFallBack(Unit& unit) {
  return combat::UpdateCastleFallBack(unit);
}

void BattleCombat::EndCastleFallBack(Unit& unit) {
  combat::EndCastleFallBack(unit);
}

// Without the :: in the call this would call itself without end.
void BattleCombat::RecoveryTick(Unit& unit) {
  ::RecoveryTick(unit);
}
