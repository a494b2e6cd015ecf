#pragma once

// A leader flag: a unit (the player's hero by default) standing as its
// image at the foot of its territory's icon, bobbing while idle, walking
// the road route when the unit moves, and able to set up a battle on
// arrival.

#include <cstdint>
#include <vector>

#include "core/Directions.h"
#include "core/Unset.h"
#include "core/image/ChipUV.h"
#include "core/view/Chara.h"
#include "core/loop/NoDeletedObject.h"

class GameWindow;
class Spot;
class SpotData;
class UnitData;

class HeroFlagObj : public Chara, public NoDeletedObject {
 public:
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhileLocked() override { return true; }
  bool ActsWhilePaused() override { return false; }
  bool IsKeptAtExit() override { return true; }
  CharaImage GetChip() override { return CharaImage::Chip(&chip); }
  std::int32_t GetLayer() override { return 3; }

  void Reset(GameWindow* window);
  // Binds the flag to the unit (the hero when none) and stands it at the
  // foot of the unit's territory icon.
  void Attach(UnitData* unit, std::int32_t battleArgument, bool battlePending);
  void Detach();
  // Starts the walk to the territory; false when the flag is not shown.
  bool MoveTo(SpotData* target, bool ownOnly);
  void MarkCurrentSpot();
  // Walking along its route.
  bool IsMoving() const;

  ChipUV chip{};
  UnitData* unit = nullptr;
  bool shown = false;
  IntPoint base{Unset, Unset};
  std::int32_t bob = 0;
  std::vector<Spot*> route;
  std::int32_t index = Unset;
  std::int32_t battleArgument = 0;
  bool battlePending = false;

 private:
  Spot* UnitIcon() const;
  void StandAt(std::int32_t x, std::int32_t y);
};
