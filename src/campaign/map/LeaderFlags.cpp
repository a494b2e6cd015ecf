/*
 * Manages a fixed pool of flags, with inUse_ telling which slots follow a unit. Attach takes a
 * slot, while DetachAt, Prune and Reset take the flag off the map and free its slot in the same
 * step, so the two stay in line.
 */
#include "campaign/map/LeaderFlags.h"

#include "core/loop/GameWindow.h"
#include "script/GameData.h"
#include "world/unit/UnitData.h"

void LeaderFlags::Reset(GameWindow* window) {
  for (std::size_t i = 0; i < kSlots; ++i) {
    HeroFlagObj& flag = slots_[i];
    // Off the task list, the view and the model of the scene it was on.
    if (flag.owner != nullptr && (inUse_[i] || flag.shown)) flag.Detach();
    flag.Reset(window);
    inUse_[i] = false;
  }
}

void LeaderFlags::FreeAll() {
  // Reset binds every slot to the same window, so the first slot's stands for all.
  Reset(slots_[0].owner);
}

void LeaderFlags::Attach(UnitData& unit) {
  // All slots are searched before a free one is taken, because a free slot can come before the one
  // that already follows the unit.
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (inUse_[i] && slots_[i].unit == &unit) return;
  }
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (inUse_[i]) continue;
    HeroFlagObj& flag = slots_[i];
    flag.Attach(&unit, 0, false);
    // A unit that stands on no shown territory gets no flag.
    inUse_[i] = flag.shown;
    return;
  }
}

void LeaderFlags::DetachAt(const SpotData& spot) {
  for (std::size_t i = 0; i < kSlots; ++i) {
    HeroFlagObj& flag = slots_[i];
    if (!inUse_[i] || flag.unit == nullptr || flag.IsMoving()) continue;
    if (flag.unit->GetSpotData() != &spot) continue;
    flag.Detach();
    inUse_[i] = false;
  }
}

void LeaderFlags::Prune(const GameData& data) {
  // A lone hero is one without a player power.
  const bool loneHero = data.playerPower == nullptr && data.hero != nullptr;
  for (std::size_t i = 0; i < kSlots; ++i) {
    HeroFlagObj& flag = slots_[i];
    if (!inUse_[i]) continue;
    if (!loneHero && (flag.unit == nullptr || flag.unit->roamingSpot.empty())) continue;
    flag.Detach();
    inUse_[i] = false;
  }
}

bool LeaderFlags::IsFirstMoving() const {
  return inUse_[0] && slots_[0].IsMoving();
}

std::size_t LeaderFlags::InUse() const {
  std::size_t count = 0;
  for (bool used : inUse_) count += used ? 1 : 0;
  return count;
}
