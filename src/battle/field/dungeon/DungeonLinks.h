#pragma once

// What the dungeon objects (exit, entrance, treasure boxes) need beyond the
// battle field: the battle units on the floor, and the game flow, the
// player's screen and the strategy map. Each is a small interface that its
// owner installs; until then the defaults answer "nothing there": no unit
// stands on the floor, no monster is left, no battle runs and nobody is
// told anything.

#include <cstdint>
#include <optional>
#include <string>

#include "core/Directions.h"
#include "core/IntRect.h"

class SpotData;
class UnitData;

// A unit of the exploring party met by an object.
struct PartyUnitAt {
  UnitData* record = nullptr;
  IntPoint centre;  // stage point
};

// The battle units of the floor.
class DungeonFloorUnits {
 public:
  virtual ~DungeonFloorUnits() = default;
  // The monster side is beaten and no fallen unit still waits to report
  // its death.
  virtual bool MonstersBeaten() const { return true; }
  // The first unit of the party (side 1) that belongs to a troop and whose
  // rectangle meets the rectangle.
  virtual std::optional<PartyUnitAt> PartyUnitIn(const IntRect& /*rect*/) const {
    return std::nullopt;
  }
  // The first unit of any side whose rectangle meets the rectangle leaves
  // the battle when it is retreating.
  virtual void WithdrawRetreatingIn(const IntRect& /*rect*/) {}
};

// The game flow, the player's screen and the strategy map.
class DungeonObjectLinks {
 public:
  virtual ~DungeonObjectLinks() = default;
  virtual bool IsBattleRunning() const { return false; }
  // A party unit reached the open exit.
  virtual void SetFloorCleared() {}
  // A notice with one button and no reply key.
  virtual void Notice(const std::string& /*text*/, std::int32_t /*value*/) {}
  // A talk of the unit with its face.
  virtual void Talk(const UnitData& /*speaker*/, const std::string& /*text*/) {}
  // A smooth scroll that centres the stage point.
  virtual void ScrollToCentre(IntPoint /*point*/) {}
  virtual void PlaySe(const std::string& /*name*/) {}
  // The nearest territory of the owner of a territory, itself included,
  // with room for a troop; null when the road search finds none.
  virtual SpotData* NearestSpotWithRoom(SpotData& /*from*/) { return nullptr; }
};

// The installed links; null installs the defaults.
void SetDungeonFloorUnits(DungeonFloorUnits* units);
void SetDungeonObjectLinks(DungeonObjectLinks* links);
DungeonFloorUnits& TheDungeonFloorUnits();
DungeonObjectLinks& TheDungeonObjectLinks();
