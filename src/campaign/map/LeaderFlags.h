#pragma once

// The leader flags of the strategy map: up to 100 units (beside the
// player's hero, who has a flag of its own) marked by a flag at the foot of
// their territory, for example the units the hiring window points at. A
// slot is in use while its flag follows a unit.

#include <array>
#include <cstddef>

#include "campaign/map/HeroFlagObj.h"

class GameData;
class GameWindow;
class SpotData;
class UnitData;

class LeaderFlags {
 public:
  static constexpr std::size_t kSlots = 100;

  // Every slot free and bound to the window; the flags leave the map.
  void Reset(GameWindow* window);
  // Every slot free, on the window it was bound to.
  void FreeAll();
  // The first free slot follows the unit, unless one already does; with
  // every slot in use the unit gets no flag.
  void Attach(UnitData& unit);
  // The flags of the units standing at the spot that are not walking.
  void DetachAt(const SpotData& spot);
  // With a lone hero every flag goes; otherwise the flags of roaming units.
  void Prune(const GameData& data);
  // The first slot's flag walks its route (the events and turns wait).
  bool IsFirstMoving() const;

  std::size_t InUse() const;
  HeroFlagObj& Slot(std::size_t index) { return slots_[index]; }

 private:
  std::array<HeroFlagObj, kSlots> slots_;
  std::array<bool, kSlots> inUse_{};
};
