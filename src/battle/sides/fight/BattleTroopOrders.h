#pragma once

// The script's troop commands carried out on the battle's own troops and
// units: the units of a definition come from the game flow's registry of
// battle units, new troops are made for the side controllers, and each
// order goes to the troop or unit operation of the same meaning.

#include <functional>

#include "core/Installed.h"
#include "event/services/TroopOrders.h"

class GameData;
class GameEvent;
class Person;

class BattleTroopOrders : public TroopOrders {
 public:
  // The side controller of a side number (1, 2 or 4); null for none.
  using SideLookup = std::function<Person*(std::int32_t)>;

  BattleTroopOrders(GameEvent& flow, GameData& data, SideLookup sides);

  // Called with the new troop after AddTroop put it on the field, for the
  // battle screen's lists that show troops (none by default).
  Hook<void(Troop&)> troopAdded{"BattleTroopOrders::troopAdded"};

  std::vector<TroopUnit> UnitsOf(const std::string& definition, bool livingOnly) const override;
  void AddTroop(UnitData& leader, std::int32_t side, IntPoint point, double angle) override;

  void Vanish(Unit& unit) override;
  void UseSkill(Unit& unit, const std::string& skill) override;

  void EraseMembers(Troop& troop) override;
  void SetGoalPoint(Troop& troop, IntPoint point) override;
  void MoveInFormation(Troop& troop, IntPoint point, double angle) override;
  void SetGoal(Troop& troop, Unit& target, double angle) override;
  void MoveTo(Troop& troop, IntPoint point, double angle) override;
  void SetOrderMode(Troop& troop, std::int32_t mode) override;
  void SetFormationMode(Troop& troop, std::int32_t mode) override;
  std::optional<IntPoint> Anchor(const Troop& troop) const override;
  double FormationAngle(const Troop& troop) const override;
  void Halt(Troop& troop) override;
  void PopWaypoints(Troop& troop) override;
  void SetActive(Troop& troop, bool active) override;
  void SetNoControl(Troop& troop, bool on) override;
  void Retreat(Troop& troop) override;
  void SetSpeed(Troop& troop, std::int32_t speed) override;
  void UseSkill(Troop& troop, const std::string& skill) override;
  void SetDestination(Troop& troop, std::optional<IntPoint> point) override;

  void ClearPlayerSelection() override;

 private:
  GameEvent& flow_;
  GameData& data_;
  Hook<Person*(std::int32_t)> sides_;
};
