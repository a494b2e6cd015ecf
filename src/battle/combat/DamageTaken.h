#pragma once

// What happens to a battle unit that is hurt: hit points and their floating
// number, the life bar, knock-back and after-hit skills; at 0 hit points its
// death with its speech, break skill, remains, merit, after-death skill and
// death event. Retreat, flight and the castle fall-back are in Retreat.h.
// The simulated battle's units take the lighter road of the same rules.

#include <cstdint>

class Missile;
class SkillData;
class Unit;

namespace combat {

// True when the unit is (or already was) dead.
bool TakeDamage(Unit& unit, std::int32_t damage, Unit* attacker, SkillData* skill,
                Missile* missile);

}  // namespace combat
