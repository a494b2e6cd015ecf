#pragma once

// What the battle units reach above themselves or in subsystems that come
// later: the battle screen (fog, mini-map, dialogs, speech, the player's
// selection and formation), and facts of the war that the war flow keeps
// (the hero's part in the battle, castle fall-back checks, the way out of
// a dungeon floor, the nearest friendly territory). Every answer of the
// base is "nothing there": no fog, no mini-map, nothing shown, nobody
// selected, no friendly territory.
//
// The program installs its answers in one place (src/app); tests install
// their own.

#include <cstdint>
#include <optional>
#include <string>

#include "core/Directions.h"

class AttackRays;
class Missile;
class PowerData;
class SkillData;
class SpotData;
class Troop;
class Unit;

class UnitLinks {
 public:
  virtual ~UnitLinks() = default;

  // ---- Fog of war and mini-map ----
  virtual bool IsFogOn() const { return false; }
  // Clears the fog within the unit's sight.
  virtual void RevealFog(Unit& /*unit*/) {}
  virtual void MoveMiniMapDot(Unit& /*unit*/, IntPoint /*point*/) {}
  virtual void RemoveMiniMapDot(Unit& /*unit*/) {}

  // ---- Screen ----
  // A notice with one button and an empty reply key; an empty sound plays
  // nothing.
  virtual void OpenDialog(const std::string& /*text*/, const std::string& /*sound*/) {}
  // The unit speaks on a speech board (withVoice for the queued voice lines).
  virtual void ShowUnitMessage(Unit& /*unit*/, const std::string& /*text*/, bool /*withVoice*/) {}
  // The player's hero speaks its last words as the player's talk, and the
  // view turns to it.
  virtual void ShowPlayerTalk(Unit& /*unit*/, const std::string& /*text*/) {}
  // The cut-in of a skill the unit fired.
  virtual void ShowSkillCutin(Unit& /*unit*/, SkillData& /*skill*/) {}
  // The troop panel shows the selection's skill modes again.
  virtual void RefreshTroopPanel() {}
  // A troop of the player was summoned: the corps bar, when shown, is
  // rebuilt with its selection frames.
  virtual void RebuildCorpsBar() {}
  // The layer that draws the trails of missiles; none without one.
  virtual AttackRays* RayLayer() { return nullptr; }
  // The player's lock-on marker is placed (player units shoot at their
  // fire point only then).
  virtual bool IsLockOnPlaced() const { return false; }

  // ---- The player's selection and formation ----
  // The facing angle of the player's selection, for selected units.
  virtual double SelectionFacing() const { return kPi; }
  // The angle of the formation the player is ordering, and whether such an
  // order is pending.
  virtual double FormationAngle() const { return kPi; }
  virtual bool IsFormationOrderPending() const { return false; }
  // A selected unit left the field: the selection troop is refreshed.
  virtual void RefreshSelection() {}
  // A troop led by the player changed: the selection's views are redrawn.
  virtual void RefreshSelectionViews() {}
  // A troop of the player ended: it leaves the player's selection.
  virtual void ForgetTroop(Troop& /*troop*/) {}

  // ---- The war ----
  // The player's lone hero takes part on this side (attacking or not).
  virtual bool IsHeroInBattle(bool /*attacking*/) const { return false; }
  // The castle fall-back check of a troop with a deploy point.
  virtual void CheckCastleFallBack(Troop& /*troop*/) {}
  // The exit of the dungeon floor, when it has one (the party's units
  // walk there when nothing is left to chase).
  virtual std::optional<IntPoint> DungeonExit() const { return std::nullopt; }
  // The entrance of the dungeon floor, when it has one (retreating units
  // leave the floor there).
  virtual std::optional<IntPoint> DungeonEntrance() const { return std::nullopt; }
  // A broken object of the simulated battle frees the tiles around it.
  virtual void FreeTilesAround(Unit& /*unit*/) {}
  // The simulated battle runs in a maze.
  virtual bool IsMazeBattle() const { return false; }
  // The simulated battle's missiles and summoned units join it after the
  // step that made them; a finished missile leaves it.
  virtual void AddSimulatedMissile(Missile& /*missile*/) {}
  virtual void RemoveSimulatedMissile(Missile& /*missile*/) {}
  virtual void AddSimulatedUnit(Unit& /*unit*/) {}
  // A unit of the simulated battle with a break skill fell: the battle
  // holds for that many steps.
  virtual void HoldSimulation(std::int32_t /*steps*/) {}
  // The nearest territory of the power that can take retreating troops,
  // searched over the roads from the territory; null when none.
  virtual SpotData* FindNearestFriendlySpot(SpotData* /*from*/, PowerData* /*power*/) {
    return nullptr;
  }
};

// The installed links; the base's answers when none is installed.
UnitLinks& TheUnitLinks();
// Null puts the base's answers back.
void SetUnitLinks(UnitLinks* links);
