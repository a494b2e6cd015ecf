#pragma once

// The battle units' fighting as the units reach it (UnitCombat): skill
// choice and use, launching, damage, morale, retreat and flight, castle
// fall-back and status recovery, for the watched battle's units and, by the
// same calls, the unwatched battle's simulated units. The program installs
// one in src/app.

#include "battle/units/UnitCombat.h"

class BattleCombat : public UnitCombat {
 public:
  void UseSkills(Unit& unit) override;
  bool HitOnContact(Unit& unit) override;
  bool ChargeOnContact(Unit& unit) override;
  bool UseChosenSpecial(Unit& unit) override;
  bool FireSkill(Unit& unit, SkillData* skill) override;
  bool SimulatedContactShot(Unit& unit) override;

  void LaunchSkill(const SkillShot& shot) override;
  void StartRushMissile(const SkillShot& shot) override;
  void ShootSkill(const SkillShot& shot) override;

  bool TakeDamage(Unit& unit, std::int32_t damage, Unit* attacker, SkillData* skill,
                  Missile* missile) override;
  bool CheckMorale(Unit& unit) override;
  bool StartRetreat(Unit& unit, bool forced) override;
  void StopRetreat(Unit& unit) override;
  bool Flee(Unit& unit, bool replan) override;
  void FallBackToCastle(Unit& unit, Castler& castle) override;
  bool UpdateCastleFallBack(Unit& unit) override;
  void EndCastleFallBack(Unit& unit) override;
  void RecoveryTick(Unit& unit) override;
};
