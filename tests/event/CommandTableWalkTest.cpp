// Every name of the five command tables reaches a command of its executor:
// a name whose code no command group answers would be passed over without
// a word.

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

TEST_F(CommandTableWalkTest, EveryNameReachesACommand) {
  const CommandTables& tables = runner.commands;
  const CommandTable* all[] = {&tables.flow, &tables.world, &tables.variable, &tables.troop,
                               &tables.battleOpening};
  std::vector<std::string> passedOver;
  for (std::size_t executor = 0; executor < 5; ++executor) {
    for (const auto& [name, code] : *all[executor]) {
      const bool handled = HasCommand(executor, name, code);
      runner.ResetEventStack();
      if (!handled) passedOver.push_back(name);
    }
  }
  EXPECT_TRUE(passedOver.empty()) << "no command for: " << ::testing::PrintToString(passedOver);
}

TEST_F(CommandTableWalkTest, AnUnknownCodeFindsNoCommand) {
  EXPECT_FALSE(HasCommand(0, "nothing", 61));
  EXPECT_FALSE(HasCommand(1, "nothing", 99));
  EXPECT_FALSE(HasCommand(2, "nothing", 81));
  EXPECT_FALSE(HasCommand(3, "nothing", 17));
  EXPECT_FALSE(HasCommand(4, "nothing", 70));
}

}  // namespace
}  // namespace eventtest
