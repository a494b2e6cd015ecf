#pragma once

// What the battle field reads of the battle's actors: the units, their
// troops and sides, and the missiles. The battle units and sides implement
// these; the field only asks. A battle unit is a Chara whose unit flag is
// set and which also derives from FieldUnit.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/Directions.h"
#include "core/IntRect.h"

class Chara;
class FieldUnit;

// The index of each battle flag in Chara::battleFlags (the view-filter flag
// comes before them in its own field).
namespace BattleFlag {
inline constexpr int Unit = 0;
inline constexpr int MapObject = 1;
inline constexpr int BlocksMovement = 2;
inline constexpr int BlocksMissiles = 3;
inline constexpr int BlocksByChance = 4;
}  // namespace BattleFlag

// A side controller of a battle: side number 1, 2 or 4 (a bit of the side
// masks), whether it attacks, and its units in list order.
class FieldSide {
 public:
  virtual ~FieldSide() = default;
  virtual std::int32_t SideNumber() const = 0;
  virtual bool IsAttacker() const = 0;
  virtual const std::vector<FieldUnit*>& Units() const = 0;
};

// A troop as the field sees it: the spacing kept between its members.
class FieldTroop {
 public:
  virtual ~FieldTroop() = default;
  virtual std::int32_t Spacing() const = 0;
};

// A battle unit. The model position is written by the battle world model
// alone: the point under which the unit is filed.
class FieldUnit {
 public:
  virtual ~FieldUnit() = default;

  virtual Chara& AsChara() = 0;
  virtual IntPoint CurrentPosition() const = 0;
  // The middle of the rect's bottom edge.
  virtual IntPoint FootPoint() const = 0;
  virtual FieldSide* Side() const = 0;
  virtual const FieldTroop* Troop() const = 0;
  // 0..7 counter-clockwise from up; other values are taken modulo 8.
  virtual std::int32_t Facing() const = 0;
  virtual std::int32_t CollisionRadius() const = 0;
  virtual std::int32_t AllyRadius() const = 0;
  virtual std::int32_t ContactReach() const = 0;
  virtual IntRect HitRect() const = 0;
  virtual bool IsDead() const = 0;
  virtual bool IsStatic() const = 0;
  virtual bool IsGate() const = 0;
  virtual bool IsRetreating() const = 0;
  virtual bool IsFallingBackToCastle() const = 0;
  // Held in place by its own order or by its troop's.
  virtual bool IsHeldInPlace() const = 0;
  virtual double DistanceToTarget() const = 0;
  virtual FieldUnit* ContactEnemy() const = 0;
  // Confused while below 0.
  virtual std::int32_t Confusion() const = 0;
  // Its setting "no_cover" is on: it does not block its allies' shots.
  virtual bool HasNoCover() const = 0;
  virtual bool IsPlayerControlled() const = 0;
  // For the fog, in 32-pixel cells.
  virtual std::int32_t SightRange() const = 0;

  IntPoint modelPosition;
};

// A missile and the facts of its skill that hit tests read.
class FieldMissile {
 public:
  virtual ~FieldMissile() = default;
  virtual FieldUnit* Owner() const = 0;
  virtual IntRect Box() const = 0;
  virtual double Angle() const = 0;  // radians
  virtual bool IsFriendly() const = 0;
  virtual bool HitsEveryone() const = 0;
  virtual bool MayHitShooter() const = 0;
  virtual bool ShooterOnly() const = 0;
  // The skill's values.
  virtual std::int32_t SkillSpeed() const = 0;
  virtual const std::string& SkillMoveType() const = 0;
  virtual const std::string& SkillCenter() const = 0;
  // "d360" on or "direct" "roll": the image turns with the flight.
  virtual bool TurnsWithFlight() const = 0;
  virtual std::int32_t SkillAngleAdjust() const = 0;  // "d360_adj"
  // The attributes of the missiles it cancels (its skill's "offset").
  virtual const std::set<std::string>& SkillOffsets() const = 0;
  virtual const std::string& SkillAttr() const = 0;
};

// The game-flow facts the battle world model reads while a watched battle
// runs.
class FieldFlow {
 public:
  virtual ~FieldFlow() = default;
  virtual bool IsBattleRunning() const = 0;
  virtual FieldSide* EnemySide() const = 0;
  virtual FieldSide* PlayerSide() const = 0;
};

// The battle unit behind a Chara whose unit flag is set; null otherwise.
FieldUnit* AsFieldUnit(Chara* chara);
// Camps: sides 1 and 4 form camp 0, side 2 camp 1.
std::int32_t CampOfSide(std::int32_t sideNumber);
