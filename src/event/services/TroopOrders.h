#pragma once

// What the battle troop commands of a script ask of the battle's troops and
// units: the units of a definition with the troops they belong to, new
// troops put on the field, and the orders a troop or a unit takes (goals,
// moves, formations, halts, sleep and wake, control, retreat, speed,
// skills, aim). The battle units implement it; until they do, the base
// answers "nothing there": no definition has a battle unit, so the commands
// that address troops find none, and a new troop is not put on the field.
//
// Angles are radians of the stage, points stage points.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Directions.h"
#include "core/IntRect.h"

class Troop;
class Unit;
class UnitData;

// A battle unit as the troop commands see it.
struct TroopUnit {
  Unit* unit = nullptr;
  Troop* troop = nullptr;  // null when the unit has no troop
  bool dead = false;
  IntPoint position{0, 0};
  std::int32_t facing = 0;  // 0..7
  IntRect rect{};           // its sprite
};

class TroopOrders {
 public:
  virtual ~TroopOrders() = default;

  // The battle units of the definition in the order they were registered,
  // or only the living ones.
  virtual std::vector<TroopUnit> UnitsOf(const std::string& /*definition*/,
                                         bool /*livingOnly*/) const {
    return {};
  }

  // A new troop of the side (1, 2 or 4) led by the record, with a unit for
  // each name of its member list that names a record, put in formation
  // about the point at once. Its handle flag follows the leader's "handle";
  // the corps and life lists are rebuilt when they list it.
  virtual void AddTroop(UnitData& /*leader*/, std::int32_t /*side*/, IntPoint /*point*/,
                        double /*angle*/) {}

  // ---- Units ----
  virtual void Vanish(Unit& /*unit*/) {}
  // A forced use of the skill by the unit.
  virtual void UseSkill(Unit& /*unit*/, const std::string& /*skill*/) {}

  // ---- Troops ----
  // Every member vanishes.
  virtual void EraseMembers(Troop& /*troop*/) {}
  // No goal unit; the goal point is the point (Unset coordinates: none).
  virtual void SetGoalPoint(Troop& /*troop*/, IntPoint /*point*/) {}
  // The members go to their formation places about the point facing the
  // angle; the troop has not arrived.
  virtual void MoveInFormation(Troop& /*troop*/, IntPoint /*point*/, double /*angle*/) {}
  // The troop follows the unit in formation, facing the angle.
  virtual void SetGoal(Troop& /*troop*/, Unit& /*target*/, double /*angle*/) {}
  // One move to the point, no goal kept.
  virtual void MoveTo(Troop& /*troop*/, IntPoint /*point*/, double /*angle*/) {}
  virtual void SetOrderMode(Troop& /*troop*/, std::int32_t /*mode*/) {}
  // The formation mode (0..2); the troop re-forms at its first living
  // member.
  virtual void SetFormationMode(Troop& /*troop*/, std::int32_t /*mode*/) {}
  // The position of the first living member (the leader while it lives);
  // none when every member is dead.
  virtual std::optional<IntPoint> Anchor(const Troop& /*troop*/) const { return std::nullopt; }
  // The troop's current facing angle.
  virtual double FormationAngle(const Troop& /*troop*/) const { return 0.0; }
  // Every living member halts; or drops the first waypoint of its route.
  virtual void Halt(Troop& /*troop*/) {}
  virtual void PopWaypoints(Troop& /*troop*/) {}
  virtual void SetActive(Troop& /*troop*/, bool /*active*/) {}
  // The player cannot (or can again) give the members orders.
  virtual void SetNoControl(Troop& /*troop*/, bool /*on*/) {}
  // Retreats to a friendly territory; stays where it is when it finds none
  // (nothing is shown).
  virtual void Retreat(Troop& /*troop*/) {}
  virtual void SetSpeed(Troop& /*troop*/, std::int32_t /*speed*/) {}
  // Every living member uses the skill.
  virtual void UseSkill(Troop& /*troop*/, const std::string& /*skill*/) {}
  // Every living member's destination; none clears it.
  virtual void SetDestination(Troop& /*troop*/, std::optional<IntPoint> /*point*/) {}

  // ---- The player's side ----
  // The player's troop and unit selection is cleared and its views redrawn.
  virtual void ClearPlayerSelection() {}
};
