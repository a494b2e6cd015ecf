#pragma once

// What the battle units reach through the human side and the game flow:
// the player's dialogs and formation, the lone hero's part in a battle, the
// nearest friendly territory over the roads, the battle scene's fog and
// attack rays, the castle fall-back of a castle battle, the dungeon floor's
// exit and entrance, the occupied tiles and the maze flag. The screen's own
// parts (mini-map, speech boards, cut-ins) are answered by ScreenUnitLinks.

#include "battle/sides/fight/SimulationFeed.h"
#include "battle/units/UnitLinks.h"
#include "core/Installed.h"

class Blind;
class GameData;
class GameEvent;
class Player;

class BattleUnitLinks : public UnitLinks {
 public:
  BattleUnitLinks(Player& player, GameEvent& flow, GameData& data)
      : player_(player), flow_(flow), data_(data) {}

  // The battle scene's fog (null: none). While it is built the battle has
  // fog: the player's units see and clear it around them.
  Blind* fog = nullptr;
  bool IsFogOn() const override;
  void RevealFog(Unit& unit) override;
  // The battle scene's attack rays (null: none), where missiles leave
  // their trails.
  AttackRays* rays = nullptr;
  AttackRays* RayLayer() override { return rays; }

  // An empty sound plays none.
  void OpenDialog(const std::string& text, const std::string& sound) override;
  // The player's talk with the unit's name, and the view turns to it.
  void ShowPlayerTalk(Unit& unit, const std::string& text) override;
  double SelectionFacing() const override;
  double FormationAngle() const override;
  // The player's selection and its views.
  bool IsFormationOrderPending() const override;
  void RefreshSelection() override;
  void RefreshSelectionViews() override;
  void ForgetTroop(Troop& troop) override;
  void RefreshTroopPanel() override;
  void RebuildCorpsBar() override;
  bool IsLockOnPlaced() const override;
  bool IsHeroInBattle(bool attacking) const override;
  // In a castle battle, the troops of a fallen castle point fall back to
  // the next point standing (or stop running when none is left).
  void CheckCastleFallBack(Troop& troop) override;
  // The floor's exit and entrance objects of the stage, on a dungeon floor.
  std::optional<IntPoint> DungeonExit() const override;
  std::optional<IntPoint> DungeonEntrance() const override;
  void FreeTilesAround(Unit& unit) override;
  bool IsMazeBattle() const override;
  SpotData* FindNearestFriendlySpot(SpotData* from, PowerData* power) override;
  // The unwatched battle that runs (null: none) takes the new and finished
  // missiles, the summoned units and the break delay.
  void SetSimulation(SimulationFeed* simulation) { simulation_.Set(simulation); }
  void AddSimulatedMissile(Missile& missile) override;
  void RemoveSimulatedMissile(Missile& missile) override;
  void AddSimulatedUnit(Unit& unit) override;
  void HoldSimulation(std::int32_t steps) override;

 private:
  // Set when an unwatched battle starts.
  Installed<SimulationFeed> simulation_{"BattleUnitLinks::simulation"};
  Player& player_;
  GameEvent& flow_;
  GameData& data_;
};
