#pragma once

// Using a skill: the step between a unit's choice and the objects that carry
// it out. Each use checks whether the skill may be used now, turns the
// unit, pays the skill's MP, makes the unit lunge, and starts the effect
// (missiles, volleys, heals, summons); it answers whether the unit acted
// (or waits for MP). The skill tick and the contact strikes that choose
// among a unit's skills are here too. The unwatched battle's units have
// their own, lighter versions (Simple...).

#include <optional>

#include "core/Directions.h"

class SkillData;
class Unit;
class UnitSide;
struct LaunchRequest;

namespace combat {

// ---- Using one skill (watched battle) ----
// A contact strike ("sword").
bool FireSkill(Unit& unit, SkillData& skill);
// A shot ("missile"); forced uses come from script commands.
bool UseSkill(Unit& unit, SkillData& skill, bool forced);
bool UseSkillOnAll(Unit& unit, SkillData& skill);
bool UseSummonSkill(Unit& unit, SkillData& skill);
bool UseHealSkill(Unit& unit, SkillData& skill);
bool UseHealSkillOnAll(Unit& unit, SkillData& skill);
// The use of the skill's kind (sword, missile, heal, summon; a heal's
// answer is also the unit's canAttack); false for other kinds.
bool UseByKind(Unit& unit, SkillData& skill);

// ---- Choosing (watched battle) ----
void UseSkills(Unit& unit);
bool HitOnContact(Unit& unit);
bool ChargeOnContact(Unit& unit);
bool UseChosenSpecial(Unit& unit);

// ---- The unwatched battle ----
bool SimpleFireSkill(Unit& unit, SkillData& skill);
bool SimpleChargeStrike(Unit& unit);
bool SimpleUseSkill(Unit& unit, SkillData& skill);
bool SimpleUseSkillOnAll(Unit& unit, SkillData& skill);
// Heals every candidate in reach at once (all-target heals).
bool SimpleUseHealSkill(Unit& unit, SkillData& skill);
bool SimpleUseSummonSkill(Unit& unit, SkillData& skill);
// The simulated skill tick.
void SimpleUseSkills(Unit& unit);

// ---- Shared tests ----
// The skill's gun_delay group is cooling down.
bool IsCoolingDown(const Unit& unit, const SkillData& skill);
// Paralysis stops skills without MP cost, silence those with it.
bool IsBlockedByStatus(const Unit& unit, const SkillData& skill);
// A charge into the touching enemy may strike: the unit has a charge
// skill, is free to move, has its run-up, and faces the enemy within 90
// degrees (from here to there).
bool ChargeIsReady(const Unit& unit, IntPoint here, IntPoint there);
// The unwatched battle's volley of the shot's skill: max(rush, 1) shots at
// once (ShotsOfUse, up to the first the pool refuses), in a fan round the
// base direction by rush_degree, a random spread by rush_random_degree,
// else as the shot is aimed.
void ShootFan(const LaunchRequest& shot, double base);
// The run-up a charge strike spends (a rush charge keeps some for more).
void SpendRunUp(Unit& unit, const SkillData& charge);
// The charge's effect skill: next, else one of next2 at random; or null.
SkillData* ChargeEffect(const Unit& unit, const SkillData& charge);
// The side a skill used on everyone in reach searches: the opposing one
// (the unit's own by a confused unit's miss); null when the unit may not
// use the skill now (status, MP, cooldown) or has no side.
UnitSide* SideForAll(Unit& unit, const SkillData& skill);
// The first unit standing in the 64 x 64 square around the point.
Unit* FindUnitAt(Unit& unit, IntPoint point);

}  // namespace combat
