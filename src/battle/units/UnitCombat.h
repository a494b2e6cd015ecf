#pragma once

// The battle units' fighting: choosing and using skills, launching them as
// missiles and volleys, taking damage, morale, retreat and flight, castle
// fall-back and status recovery. The combat code implements it; the units'
// per-frame behaviour and the immobile units call it at the points where a
// unit acts. The base does nothing: no skill is used or launched, nobody is
// hurt, nobody loses heart or flees.
//
// The program installs its answer in one place (src/app); tests install
// their own.

#include <cstdint>
#include <optional>

#include "core/Directions.h"

class Missile;
class SkillData;
class Unit;

// One launch of a skill: its user (null for a skill of nobody, such as a
// fallen unit's break skill), the unit or point aimed at, or a direction.
struct SkillShot {
  SkillData* skill = nullptr;
  Unit* user = nullptr;
  Unit* target = nullptr;
  std::optional<IntPoint> point;
  std::optional<double> direction;
};

class UnitCombat {
 public:
  virtual ~UnitCombat() = default;

  // ---- Skills on a unit's ticks ----
  // The skill tick of a decision tick (the simulated battle's for a
  // simulated unit).
  virtual void UseSkills(Unit& /*unit*/) {}
  // The strike of a unit that ran into an enemy; true when it struck.
  virtual bool HitOnContact(Unit& /*unit*/) { return false; }
  // The charge strike on contact; true when it struck.
  virtual bool ChargeOnContact(Unit& /*unit*/) { return false; }
  // A special skill the player chose; true when it was used.
  virtual bool UseChosenSpecial(Unit& /*unit*/) { return false; }
  // A contact strike with the skill; true when it was struck.
  virtual bool FireSkill(Unit& /*unit*/, SkillData* /*skill*/) { return false; }
  // The record is the troop panel's stop-skills mode.
  virtual bool IsStopSkills(const SkillData* /*record*/) const { return false; }
  // The contact shot of a simulated unit; true when it ends the frame.
  virtual bool SimulatedContactShot(Unit& /*unit*/) { return false; }

  // ---- Launching ----
  virtual void LaunchSkill(const SkillShot& /*shot*/) {}
  virtual void StartRushMissile(const SkillShot& /*shot*/) {}
  // The simulated battle's launcher.
  virtual void ShootSkill(const SkillShot& /*shot*/) {}

  // ---- Damage, morale and flight ----
  // Damage to a unit that moves (immobile units take their own); true when
  // the unit is, or already was, dead.
  virtual bool TakeDamage(Unit& unit, std::int32_t damage, Unit* attacker, SkillData* skill,
                          Missile* missile);
  // The morale test of a decision tick; true when a retreat started.
  virtual bool CheckMorale(Unit& /*unit*/) { return false; }
  // A retreat starts; the result of the first flight step.
  virtual bool StartRetreat(Unit& /*unit*/, bool /*forced*/) { return false; }
  virtual void StopRetreat(Unit& /*unit*/) {}
  // One flight step of a retreating or afraid unit; true when it left the
  // field.
  virtual bool Flee(Unit& /*unit*/, bool /*replan*/) { return false; }
  // The fall-back toward a castle; true while it moves the unit.
  virtual bool UpdateCastleFallBack(Unit& /*unit*/) { return false; }
  // Regeneration and status recovery of an action tick.
  virtual void RecoveryTick(Unit& /*unit*/) {}
};

UnitCombat& TheUnitCombat();
// Null puts the base's answers back.
void SetUnitCombat(UnitCombat* combat);
