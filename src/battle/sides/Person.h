#pragma once

// Room battle/sides: the sides of a battle and the fight they make. Here
// lies only the side's controller (Person), which every room builds on. Its
// rooms, from the bottom: commander/ (the computer's commander), player/
// (the player's controller and its input routing), links/ (what the
// player's controller answers for the lower subsystems) and fight/ (what
// joins the sides into a battle: the fight of a war, the side queries, the
// battle stage's scene and services, the floor's units, the troop orders
// and the units' links). Person may use the subsystems below the battle
// sides and nothing of its rooms. Nothing in battle/sides includes
// battle/ui, the battle screen's room above.
//
// The controller of one side of a battle: side 1 is the player's, 2 the
// computer's opposing side, 4 a computer side in the player's camp. It holds
// what belongs to the side while a battle lasts (its troops, units, immobile
// units, the live missiles an enemy skill may cancel, the units that call
// out situation lines, the side's battle mode and a tally of its
// resistances) and answers what the battle asks of a side: whether it is
// beaten, which of its units is nearest, what its living units are worth,
// whether any of them still moves.
//
// Troops and units register themselves (UnitSide); the side owns them and
// deletes them when it releases its units at the battle's end.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/units/UnitSide.h"

class FieldMissile;
class GameMngBase;
class NewGameModel;
class PowerData;

class Person : public UnitSide {
 public:
  // The value of the living units at the last SumMemberStrength: all of
  // them and those in a troop.
  struct Strength {
    std::int32_t all = 0;
    std::int32_t inTroops = 0;
  };
  // The tally mark of an attribute every living unit resists fully.
  static constexpr std::int32_t kFullyResisted = 2147483547;

  Person(GameMngBase* root, std::int32_t sideNumber);
  ~Person() override;
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

  // Every battle and scene entry: the lists emptied without deleting, the
  // count 0, the model of the game window. The voice units stay.
  virtual void Reset();
  // The power, whether it attacks, and the opposing side; mode 100.
  virtual void SetSide(PowerData* sidePower, bool isAttacking, Person* opposing);
  virtual void StartBattle() = 0;
  // Deletes the units, the immobile units and the troops; frees the offset
  // missiles in their pool; empties every list.
  virtual void ReleaseUnits();
  // Level-ups of every unit, fallen or not.
  virtual void EndBattle();
  std::int32_t GetMode() const override { return mode; }
  bool IsLooseFormation() override { return true; }

  // No unit that moves, acts or has a size is alive: immobile units do not
  // count, and an empty side is beaten.
  bool IsDefeated() const;
  NearestUnit FindNearestUnit(const Unit& from) override;
  const std::vector<UnitDistance>& ListUnitsByDistance(const Unit& from) override;
  std::int32_t SumUnitValue() const;
  Strength& SumMemberStrength();
  // Each unit's power index: the place of its power in the list, else 0.
  void AssignPowerIndex(const std::vector<PowerData*>& powers);
  // The value of each living unit added into the tally at its power index.
  void AddPowerStrength(std::vector<std::int32_t>& tally) const;
  void TallyMemberAttributes();
  // The side's live missiles that an enemy skill may cancel.
  void AddOffsetMissile(FieldMissile* missile) override;
  void RemoveMissile(FieldMissile* missile) override;
  // The first of this side's offset missiles that the enemy's missile
  // meets, when its skill cancels missiles at all; null otherwise.
  FieldMissile* FindCollidingMissile(const FieldMissile& missile) override;
  bool IsAnyUnitBusy() const;
  static bool IsUnitIdle(const Unit& unit);
  // By the troop order of the troops' first members.
  static bool CompareTroopRank(const Troop* a, const Troop* b);

  // ---- UnitSide ----
  std::int32_t SideNumber() const override { return side; }
  bool IsAttacker() const override { return attacking; }
  const std::vector<FieldUnit*>& Units() const override { return fieldUnits_; }
  void AddTroop(Troop* troop) override;
  void AddUnit(Unit* unit) override;
  void OnUnitLeftField() override;
  PowerData* Power() const override { return power; }
  UnitSide* Opponent() const override;
  std::int32_t UnitCount() const override { return unitCount; }
  const std::vector<Unit*>& UnitList() const override { return units; }
  std::size_t HealerCount() const override { return healers_; }
  const std::vector<Unit*>& StaticUnitList() const override { return staticUnits; }
  const std::vector<Troop*>& TroopList() const override { return troops; }

  GameMngBase* gameManager;
  NewGameModel* model = nullptr;
  std::int32_t side;
  PowerData* power = nullptr;
  bool attacking = false;
  Person* opponent = nullptr;
  std::int32_t mode = 100;
  std::int32_t unitCount = 0;
  std::map<std::string, std::int32_t> attributeTally;
  std::vector<Troop*> troops;
  std::vector<Unit*> units;
  std::vector<Unit*> staticUnits;
  // In the order they were fired.
  std::vector<FieldMissile*> offsetMissiles;
  std::vector<Unit*> voiceUnits;
  Strength strength;

 private:
  // The unit list as the battle field reads it.
  std::vector<FieldUnit*> fieldUnits_;
  std::vector<UnitDistance> distances_;
  std::size_t healers_ = 0;
};
