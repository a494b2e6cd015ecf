#pragma once

// A marching army on the strategy map: each unit of the army (its first
// kMostMarchChips) leaves the source territory as a small chip, one after
// another, and walks the route to the destination; when the last chip has
// arrived all of them vanish and the war flow goes on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Directions.h"
#include "core/image/ChipUV.h"
#include "core/loop/Actionable.h"
#include "core/view/Chara.h"

class GameWindow;
class PowerData;
class Spot;
class UnitData;

// The most chips a march sends out: its first units in order, the others
// going with them unseen. A chip leaves every other frame and every chip
// out walks each frame, so a march of an army made of tens of thousands of
// units (a definition's member list) held the turn for minutes; a real
// war's army is some tens of units.
inline constexpr std::size_t kMostMarchChips = 256;

class ArmyChipBuilder : public Actionable {
 public:
  class ArmyChip : public Chara {
   public:
    ArmyChip(UnitData& unit, GameWindow* window, ArmyChipBuilder* builder,
             const std::vector<IntPoint>& starts, const std::vector<IntPoint>& ends, bool last);
    void Act() override;
    bool NeedsAct() override { return true; }
    bool ActsWhileLocked() override { return true; }
    bool IsKeptAtExit() override { return true; }
    CharaImage GetChip() override { return CharaImage::Chip(&chip); }

    ArmyChipBuilder* builder;
    ChipUV chip{};
    std::vector<IntPoint> starts;
    std::vector<IntPoint> ends;
    bool last;
  };

  ~ArmyChipBuilder() override;
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhileLocked() override { return true; }
  bool ActsWhilePaused() override { return false; }
  bool IsKeptAtExit() override { return false; }

  std::vector<UnitData*> units;
  std::vector<ArmyChip*> chips;  // owned
  Spot* source = nullptr;
  Spot* destination = nullptr;
  std::vector<IntPoint> starts;
  std::vector<IntPoint> ends;
  bool arrived = false;
  // Set once the chips are gone and the war flow was told.
  bool finished = false;
  std::int32_t spawned = 0;
  std::int32_t interval = 0;
  std::int32_t timer = 0;
};

// Starts a march from the source into the destination through the powers'
// territories (any territory when the list is empty). The builder goes on
// the task list of the source's window, which deletes it when it ends;
// without one the caller owns it. Without a route nothing starts, nothing
// is told, and null is returned: the caller goes on without the march.
ArmyChipBuilder* StartArmyMarch(Spot* destination, const std::vector<UnitData*>& units,
                                Spot* source, const std::vector<PowerData*>& powers);
