// The tests of the battle sides and the battle screen run with the battle
// screen's windows in the window table, as the game installs them.

#include <gtest/gtest.h>

#include "battle/sides/player/WindowTable.h"
#include "battle/ui/BattleScreenWindowSet.h"

namespace {

class BattleWindowsInstalled : public testing::Environment {
 public:
  void SetUp() override { TheWindowTable().battleWindows.Set(&TheBattleScreenWindowSet()); }
  void TearDown() override { TheWindowTable().battleWindows.Set(nullptr); }
};

[[maybe_unused]] testing::Environment* const installed =
    testing::AddGlobalTestEnvironment(new BattleWindowsInstalled);

}  // namespace
