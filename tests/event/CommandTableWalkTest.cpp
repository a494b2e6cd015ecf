// Every name of the five command tables reaches a command of its executor:
// a name whose code no command group answers would be passed over without
// a word. The names below are still passed over on purpose: the battle
// troop commands and the battle-opening commands belong to the war flow,
// which has not been built yet.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EventFixture.h"
#include "FakeWorld.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandFrame.h"
#include "event/expr/ExpresHelpers.h"
#include "script/tree/ScriptElement.h"

namespace eventtest {
namespace {

// Passed over until the war flow brings their commands.
const std::set<std::string> kWarFlowNames = {
    // Battle troop commands.
    "minimap", "resettime", "setlimit", "addlimit", "addtroop", "removetroop", "erasetroop",
    "movetroop", "movetroopfix", "smovetroop", "smovetroopfix", "shifttroop", "shifttroop2",
    "formtroop", "freetroop", "stoptroop", "halttroop", "activetroop", "sleeptroop", "unctrltroop",
    "ctrltroop", "retreattroop", "speedtroop", "skilltroop", "aimtroop", "opengoal", "closegoal",
    // Battle-opening commands.
    "pb1", "pb2", "pb3", "pb4", "pb44"};

class CommandTableWalkTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    runner.SetTurnQueries(&turn);
    runner.SetBattleQueries(&battle);
  }
  void TearDown() override {
    runner.SetTurnQueries(nullptr);
    runner.SetBattleQueries(nullptr);
    EventTest::TearDown();
  }

  // Whether the executor has a command for the name's code: it runs, or it
  // fails reading the arguments it was not given. Only a code without a
  // command comes back with nothing.
  bool HasCommand(std::size_t executor, const std::string& name, std::int32_t code) {
    ScriptFunc statement;
    statement.name = name;
    const ScriptArgs args(runner, statement.args, statement.name);
    try {
      return RunExecutorCommand(runner, executor, code, args).has_value();
    } catch (...) {
      return true;
    }
  }

  FakeTurn turn;
  FakeBattle battle;
};

TEST_F(CommandTableWalkTest, EveryNameReachesACommandSaveTheWarFlowsOwn) {
  const CommandTables& tables = runner.commands;
  const CommandTable* all[] = {&tables.flow, &tables.world, &tables.variable, &tables.troop,
                               &tables.battleOpening};
  std::vector<std::string> passedOver;
  std::set<std::string> stillOwned;
  for (std::size_t executor = 0; executor < 5; ++executor) {
    for (const auto& [name, code] : *all[executor]) {
      const bool handled = HasCommand(executor, name, code);
      runner.ResetEventStack();
      if (kWarFlowNames.count(name) != 0) {
        if (!handled) stillOwned.insert(name);
        continue;
      }
      if (!handled) passedOver.push_back(name);
    }
  }
  EXPECT_TRUE(passedOver.empty()) << "no command for: " << ::testing::PrintToString(passedOver);
  // A war-flow name that gains its command must leave the list.
  EXPECT_EQ(stillOwned, kWarFlowNames);
}

TEST_F(CommandTableWalkTest, AnUnknownCodeFindsNoCommand) {
  EXPECT_FALSE(HasCommand(0, "nothing", 61));
  EXPECT_FALSE(HasCommand(1, "nothing", 99));
  EXPECT_FALSE(HasCommand(2, "nothing", 81));
}

}  // namespace
}  // namespace eventtest
