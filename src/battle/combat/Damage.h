#pragma once

// The damage formula and the effects of skills on battle units: the
// strength of a skill for its user, one damaging hit, one application of
// an effect skill (healing, strengthening, weakening, statuses and cures),
// and the experience the user earns by it.
//
// Random factors are uniform in [min, max) of the context's damage ranges;
// a percentage roll is 0..99.

#include <cstdint>
#include <string>

struct Damager;
class SkillData;
class Unit;

// The skill's raw strength for the user: its rate times the ability its
// "str" kind names (a mix of two for the mixed kinds); 0 for "fix" and
// for skills without a kind.
std::int32_t SkillStrength(const SkillData& skill, const Unit& user);
// The unit's level of the attribute, 0 (helpless) .. 10 (immune); 5 for an
// empty name or one the unit does not list.
std::int32_t AttributeLevel(const Unit& unit, const std::string& name);
// One damaging hit of the damager's skill on the target: the formula, the
// target's TakeDamage, the experience, the hit flash and the bad statuses.
void CalcDamage(Damager& attacker, Unit& target);
// One application of an effect skill on the target.
void ApplyDamage(Damager& attacker, Unit& target);
// The experience the damager's shooter earns for an amount dealt to a
// target with that many hit points (once per damager).
void GainExpFromDamage(Damager& attacker, Unit& target, std::int32_t amount, std::int32_t targetHp);
