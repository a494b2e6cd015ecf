#pragma once

// The part shared by everything that hits or affects a unit with a skill:
// a unit striking in close combat, a missile, a healing effect. The damage
// routines take it: who is credited with the hit, the missile that touches
// the target (none for a unit or a heal), the skill dealt, and whether
// experience has been given for it yet, whether the hit changes the target
// and whether it shows flashes and numbers.

class Missile;
class SkillData;
class Unit;

struct Damager {
  Unit* shooter = nullptr;
  Missile* damageSource = nullptr;
  SkillData* damageSkill = nullptr;
  bool expGiven = false;
  bool applies = true;
  bool shows = true;

  void SetDamager(Unit* user, Missile* source, SkillData* skill, bool given, bool apply,
                  bool show) {
    shooter = user;
    damageSource = source;
    damageSkill = skill;
    expGiven = given;
    applies = apply;
    shows = show;
  }
};
