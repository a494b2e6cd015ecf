/*
 * Estimates the memory a battle's units will hold and decides whether a side may make one more.
 * Counts come from a UnitSide and its opponent, pass through SideWeight and are compared with the
 * shared budget; a refusal may raise a notice, held back by a flag shared across calls.
 */
#include "battle/units/BattleWeight.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "battle/units/UnitSide.h"
#include "core/Sjis.h"
#include "core/loop/Options.h"
#include "platform/memory/MemoryShares.h"
#include "platform/window/MessageBox.h"

namespace {

std::atomic<bool> told{false};

std::uint64_t UnitsOf(const UnitSide* side) {
  return side != nullptr ? side->UnitList().size() : 0;
}

std::uint64_t HealersOf(const UnitSide* side) {
  return side != nullptr ? side->HealerCount() : 0;
}

// What one side's units hold: its units, and its healers' lists of the
// larger side.
std::uint64_t SideWeight(std::uint64_t units, std::uint64_t healers, std::uint64_t otherUnits) {
  // With 10 units, 3 of them healers, against 25, the lists count 3 * 25 = 75 entries.
  return memshare::kBytesPerBattleUnit * units +
         memshare::kBytesPerHealEntry * healers * std::max(units, otherUnits);
}

void TellLeftOut() {
  // DebugMode is tested first, so a refusal outside debug mode does not use up the single notice.
  if (!DebugMode || told.exchange(true)) return;
  platform::ShowMessage(Sjis("戦闘のユニットが多すぎます（スキルを含めて一軍") +
                        std::to_string(memshare::kBattleUnits / 2 >> 20) +
                        Sjis("MBまで）。これを越えるユニットは戦闘に参加しません"));
}

}  // namespace

std::uint64_t BattleUnitsWeight(std::uint64_t unitsA, std::uint64_t healersA, std::uint64_t unitsB,
                                std::uint64_t healersB) {
  return SideWeight(unitsA, healersA, unitsB) + SideWeight(unitsB, healersB, unitsA);
}

std::uint64_t BattleUnitsWeight(const UnitSide& side) {
  const UnitSide* other = side.Opponent();
  return BattleUnitsWeight(UnitsOf(&side), HealersOf(&side), UnitsOf(other), HealersOf(other));
}

bool HasRoomForBattleUnit(const UnitSide& side) {
  const UnitSide* other = side.Opponent();
  const std::uint64_t units = UnitsOf(&side) + 1;
  const std::uint64_t healers = HealersOf(&side) + 1;
  // Both bounds are needed: enlarging this side can also lengthen the other side's heal lists,
  // which the first test does not count.
  const bool room =
      SideWeight(units, healers, UnitsOf(other)) <= memshare::kBattleUnits / 2 &&
      BattleUnitsWeight(units, healers, UnitsOf(other), HealersOf(other)) <= memshare::kBattleUnits;
  if (!room) TellLeftOut();
  return room;
}

void ResetBattleUnitsNotice() {
  told = false;
}
