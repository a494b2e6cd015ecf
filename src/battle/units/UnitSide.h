#pragma once

// What a battle unit and its troop ask of the side controller they belong
// to. The side controllers (src/battle/sides) implement it; units and troops
// register themselves with their side when they are made.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/field/FieldActors.h"

class FieldMissile;
class PowerData;
class Troop;
class Unit;

// The side's answer to "which of your units is nearest": the nearest unit
// or immobile object, its distance, and the unit worth chasing.
struct NearestUnit {
  Unit* nearest = nullptr;
  double distance = 2147483647.0;
  Unit* preferred = nullptr;
};

struct UnitDistance {
  Unit* unit = nullptr;
  double distance = 0;
};

class UnitSide : public FieldSide {
 public:
  // ---- Registration ----
  // Every troop made for the side.
  virtual void AddTroop(Troop* troop) = 0;
  // Every unit made for the side: an immobile one joins the static list,
  // any other the unit list and the count of units on the field.
  virtual void AddUnit(Unit* unit) = 0;
  // A unit of the unit list left the field.
  virtual void OnUnitLeftField() = 0;

  // ---- Queries ----
  virtual PowerData* Power() const = 0;
  virtual UnitSide* Opponent() const = 0;
  // The side's battle mode: 100 undecided, 0 hold, 1 target, 2 engage,
  // 3 charge, 4 retreat, 5 forced automatic control.
  virtual std::int32_t GetMode() const = 0;
  virtual bool IsLooseFormation() = 0;
  // Units on the field (raised by every unit made, lowered when one leaves).
  virtual std::int32_t UnitCount() const = 0;
  virtual const std::vector<Unit*>& UnitList() const = 0;
  // The units of the unit list that had a heal skill when they were made.
  virtual std::size_t HealerCount() const = 0;
  virtual const std::vector<Unit*>& StaticUnitList() const = 0;
  virtual const std::vector<Troop*>& TroopList() const = 0;
  virtual NearestUnit FindNearestUnit(const Unit& from) = 0;
  // The side's living units (those in a troop unless element healing is on)
  // with their distances from the unit; the query's own list.
  virtual const std::vector<UnitDistance>& ListUnitsByDistance(const Unit& from) = 0;

  // ---- Missiles an enemy skill may cancel ----
  virtual void AddOffsetMissile(FieldMissile* missile) = 0;
  virtual void RemoveMissile(FieldMissile* missile) = 0;
  // The first of the side's offset missiles that the enemy's missile meets.
  virtual FieldMissile* FindCollidingMissile(const FieldMissile& missile) = 0;
};
