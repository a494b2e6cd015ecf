#pragma once

// The fight itself, as the war flow sees it: the three battle sides (1 the
// player, 2 the first computer side, 4 the second), the troops placed on
// the loaded field, the referee's questions, the merit the units earned,
// the level-ups at the end and the unwatched battle. The battle units, the
// side controllers and the unwatched simulation implement it.
//
// What a battle gives back is written into the world records by the battle
// itself, as the battle result reads them: a unit that died has its
// died-in-battle flag (UnitData::dead), a troop that fled keeps its retreat
// territory (UnitData::retreatSpot, with that spot's retreatCount raised),
// experience and levels come with EndSides, and the merit of each unit
// comes from Merit. The winner of a watched war is decided by the flow's
// referee from IsDefeated, Mode and the clock; the unwatched battle decides
// it itself and calls GameEvent::ResolveBattle.
//
// The base answers "nothing there": no unit is placed, every side counts as
// beaten at once (so a war ends at the first check, won by the defender),
// nobody earned merit, and the unwatched battle never runs.

#include <cstdint>
#include <string>
#include <vector>

class Actionable;
class Chara;
class PowerData;

class BattleFight {
 public:
  virtual ~BattleFight() = default;

  // ---- The battle scene ----
  // Every side is reset for the new scene (its units released); the objects
  // the task list runs for them.
  virtual std::vector<Actionable*> ResetSides() { return {}; }
  // The side's power (null: none), whether it attacks, and its opponent
  // (0: none).
  virtual void SetSide(std::int32_t /*side*/, PowerData* /*power*/, bool /*attacker*/,
                       std::int32_t /*opponent*/) {}
  // The troops of the war (GameEvent's armies and reinforcements at its
  // battle spot) or of the event battle, placed on the loaded field.
  virtual void DeployWar(std::int32_t /*defending*/, std::int32_t /*attacking*/) {}
  virtual void PlaceEventUnits(std::int32_t /*defending*/, std::int32_t /*attacking*/) {}
  // The party of the dungeon floor (the armies' leaders) gathered at the
  // entrance, and the floor's monsters at the map's named points.
  virtual void DeployDungeonParty(std::int32_t /*defending*/, std::int32_t /*attacking*/) {}
  // The player takes part: the opponent's resistances are tallied and the
  // player's skills ranked against them.
  virtual void RankSkillsAgainst(std::int32_t /*opponent*/) {}

  // ---- The battle ----
  // The three sides start their battle.
  virtual void StartSides() {}
  // No unit of the side still counts.
  virtual bool IsDefeated(std::int32_t /*side*/) const { return true; }
  // The side's command mode; 4 when the side retreats.
  virtual std::int32_t Mode(std::int32_t /*side*/) const { return 0; }
  // The battle merit of the unit filed under the record's name; 0 for a
  // record without a battle unit.
  virtual std::int32_t Merit(const std::string& /*unit*/) const { return 0; }
  // The three sides end their battle: experience and level-ups, the
  // player's battle windows close.
  virtual void EndSides() {}
  // A wall or gate of the map vanishes (its tiles are freed).
  virtual void VanishStaticUnit(Chara& /*unit*/) {}
  // The clock reached the automatic-battle mark: a defending player's side
  // is put under forced automatic control, with a notice.
  virtual void ShowAutoBattleNotice() {}

  // ---- The unwatched battle ----
  // Builds the unwatched battle of GameEvent's war and shows it; with
  // runAtOnce it runs it to its result (GameEvent::ResolveBattle), frame by
  // frame while it is shown, else it only shows the forces while the
  // player is asked.
  virtual void StartSimulation(bool /*runAtOnce*/) {}
};
