// The command tables and the dispatch chain: lookup without regard to case,
// the order of the executors, argument errors with their texts, and the
// flow commands.

#include <set>

#include <gtest/gtest.h>

#include "EventFixture.h"
#include "FakeWorld.h"
#include "core/Sjis.h"
#include "core/loop/Options.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/commands/CommandFrame.h"
#include "event/expr/ExpresHelpers.h"
#include "script/save/SaveException.h"

namespace eventtest {
namespace {

// Feeds small event scripts to the stepper and reads their effects back from script variables, the
// recorded screen calls and fakes that stand in for the game's services. The script text is loaded
// first; then RunEvent carries an event to its end and returns the number of stepper calls, or
// StartEvent and RunEventScript go one call at a time where a stop matters. ErrorOf turns a
// GameException into its text, so faulty statements can be compared by message. Fakes local to a
// test are taken off the runner again before they go out of scope.
class CommandFrameTest : public EventTest {
 protected:
  // The message of the error that running the event raises; empty when it
  // ends without one.
  std::string ErrorOf(const std::string& event) {
    try {
      RunEvent(event);
    } catch (const GameException& e) {
      // An event broken off by the throw has not run to its end, so its stack is cleared here; the
      // loop over faulty events needs an empty one for its next case.
      runner.ResetEventStack();
      return e.what();
    }
    return {};
  }
};

TEST_F(CommandFrameTest, TheTablesHoldTheirNamesLowerCasedUnderTheirCodes) {
  const CommandTables& t = runner.commands;
  EXPECT_EQ(t.flow.size(), 85u);
  EXPECT_EQ(t.world.size(), 69u);
  EXPECT_EQ(t.variable.size(), 96u);  // storeud and storeUD are one name
  EXPECT_EQ(t.troop.size(), 27u);
  EXPECT_EQ(t.battleOpening.size(), 5u);
  std::set<std::int32_t> codes;
  for (const auto& [name, code] : t.flow) {
    EXPECT_EQ(name, ToLowerStatic(name));
    codes.insert(code);
  }
  // With 74 as the highest code and these eight skipped, codes counted from 0 number at most 67,
  // so some of the 85 names share one.
  for (std::int32_t unused : {61, 65, 66, 67, 68, 69, 71, 72}) EXPECT_EQ(codes.count(unused), 0u);
  EXPECT_EQ(*codes.rbegin(), 74);
  EXPECT_EQ(FindCommand(t.flow, "playbgm"), 34);
  EXPECT_EQ(FindCommand(t.flow, "showspotmark"), 46);
  EXPECT_EQ(FindCommand(t.variable, "storeindexvar"), 41);
  EXPECT_EQ(FindCommand(t.battleOpening, "pb44"), 69);
  // The lookup compares the name as it is given, so whoever calls it has to lower the case first.
  EXPECT_FALSE(FindCommand(t.flow, "playBGM").has_value());
}

TEST_F(CommandFrameTest, NamesMatchWithoutRegardToCase) {
  // NeXt() ends the first stepper call after one addv; the second call resumes behind it and
  // appends b to the same trace.
  Load("event e { ADDV(trace, a) NeXt() AddV(trace, b) }");
  runner.StartEvent("e", nullptr, nullptr, false);
  runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "a");
  runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "a b");
}

TEST_F(CommandFrameTest, StatementsGoDownTheChainAndUnknownNamesAreIgnoredOutsideDebugMode) {
  Load(R"(
event e {
  playBGM(battle1)
  addUnit(soldier, castle)
  set(v, 1)
  retreatTroop(knight)
  pb44()
  noSuchCommand(1)
  addv(trace, end)
})");
  EXPECT_EQ(RunEvent("e"), 1);  // nothing stopped the stepper
  EXPECT_EQ(Trace(), "end");
  EXPECT_EQ(Var("v"), 1);
}

TEST_F(CommandFrameTest, DebugModeRejectsOnlyNamesThatNoTableHolds) {
  DebugMode = true;
  Load("event known { playBGM(x) retreatTroop(x) pb44() }\nevent unknown { noSuchCommand() }");
  EXPECT_EQ(ErrorOf("known"), "");
  EXPECT_EQ(ErrorOf("unknown"), "nosuchcommand" + ScriptErrorText::WrongName());
}

TEST_F(CommandFrameTest, ArgumentFaultsRaiseTheCommandsMessage) {
  Load(R"(
event kind { wait(abc) }
event few { set(x) }
event zero { set(x, 5) div(x, 0) }
event modzero { set(x, 5) mod(x, 0) }
event overflow { set(x, -2147483647) sub(x, 1) div(x, -1) }
event noname { event() }
event word { setv(5, a) }
event expr { per(x) }
)");
  // The order counts: overflow is the last event to write x, bringing it to -2147483648, whose
  // quotient by -1 would be 2147483648 and does not fit 32 bits. The three events after it fail
  // without touching x, so its value can still be checked below the loop.
  const std::pair<const char*, std::string> cases[] = {
      {"kind", "wait" + ScriptErrorText::ArgumentKind()},
      {"few", "set" + ScriptErrorText::ArgumentCount()},
      {"zero", "div" + ScriptErrorText::Function()},
      {"modzero", "mod" + ScriptErrorText::Function()},
      {"overflow", "div" + ScriptErrorText::Function()},
      {"noname", "event" + ScriptErrorText::ArgumentCount()},
      {"word", "setv" + ScriptErrorText::ArgumentKind()},
      {"expr", "per" + ScriptErrorText::ArgumentCount()}};
  for (const auto& [event, message] : cases) {
    SCOPED_TRACE(event);
    EXPECT_EQ(ErrorOf(event), message);
  }
  EXPECT_EQ(Var("x"), -2147483647 - 1);  // the failed division changed nothing
}

TEST_F(CommandFrameTest, OldModeHandsAFaultyFlowCommandDownTheChain) {
  OldMode = true;
  // Both wait(abc) and event() raise an error in the normal mode; here they are passed over and
  // the closing addv is reached.
  Load("event e { wait(abc) event() addv(trace, end) }");
  EXPECT_EQ(ErrorOf("e"), "");
  EXPECT_EQ(Trace(), "end");
}

TEST_F(CommandFrameTest, ARoutineRunsWithinTheSameStepperCall) {
  // next() closes the single stepper call, so the trace holds both words only if sub ran to its
  // end inside that call and e then went on.
  Load("event e { routine(sub) addv(trace, after) next() }\nevent sub { addv(trace, sub) }");
  runner.StartEvent("e", nullptr, nullptr, false);
  runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "sub after");
}

TEST_F(CommandFrameTest, EventPassesTheSecondArgumentAsAttackerAndTheThirdAsDefender) {
  PowerData* altea = AddPower("altea");
  PowerData* gald = AddPower("gald");
  // The map entry makes fight a battle, which is why event() sets the sides and powers here
  // instead of just running statements.
  Load("event e { event(fight, gald, altea) }\nevent fight {\n  map = bridge\n}");
  runner.StartEvent("e", nullptr, nullptr, false);
  runner.RunEventScript(false, false);
  EXPECT_TRUE(runner.eventBattle);
  EXPECT_EQ(runner.attackerPower, gald);
  EXPECT_EQ(runner.defenderPower, altea);
  EXPECT_EQ(runner.attackingSide, 2);
  EXPECT_EQ(runner.defendingSide, 4);
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"fade 2 10"}));
}

class CountingTurn : public FakeTurn {
 public:
  void SetGameClear() override { calls.push_back("clear"); }
  void ShowEnding() override { calls.push_back("ending"); }
  std::vector<std::string> calls;
};

class CountingRecords : public RecordQueries {
 public:
  void AutoSave() override { ++saves; }
  int saves = 0;
};

class CountingBattle : public BattleQueries {
 public:
  void ResolveBattle(bool attackerWon) override { results.push_back(attackerWon); }
  std::vector<bool> results;
};

TEST_F(CommandFrameTest, TheEndsOfBattlesAndGames) {
  CountingTurn turn;
  CountingRecords records;
  CountingBattle battle;
  // The runner keeps plain pointers to these locals, so they must be cleared at the end of the
  // test.
  runner.SetTurnQueries(&turn);
  runner.SetRecordQueries(&records);
  runner.SetBattleQueries(&battle);
  Load(R"(
context {
  title_name = Saga
}
event e {
  win()
  terminate()
  save()
  setGameClear()
  setGameClear(1)
  doGameEnding()
  exit()
  exit(Farewell)
})");
  EXPECT_EQ(RunEvent("e"), 9);  // each of the eight stops the stepper once
  EXPECT_EQ(battle.results, std::vector<bool>{false});
  EXPECT_EQ(records.saves, 1);
  EXPECT_EQ(turn.calls, (std::vector<std::string>{"clear", "ending", "ending"}));
  // exit() without an argument shows the context's title_name with the closing mark behind it,
  // while exit(Farewell) shows its own text.
  EXPECT_EQ(screen.calls,
            (std::vector<std::string>{"end", "fade 0 10",
                                      "dialog Saga" + Sjis("$―完―") + " gameclear 1 500",
                                      "dialog Farewell gameclear 1 500", "end-all"}));
  runner.SetTurnQueries(nullptr);
  runner.SetRecordQueries(nullptr);
  runner.SetBattleQueries(nullptr);
}

class FailingRecords : public RecordQueries {
 public:
  void AutoSave() override { throw SaveException("disk full"); }
};

TEST_F(CommandFrameTest, ASaveThatCannotBeWrittenIsToldAndTheEventGoesOn) {
  FailingRecords records;
  runner.SetRecordQueries(&records);
  Load(R"(
event e {
  save()
  set(after, 1)
})");
  RunEvent("e");
  EXPECT_EQ(Var("after"), 1);
  // The exception's own text is what the dialog shows; the error does not leave the save command,
  // so the event still reaches its end.
  EXPECT_EQ(screen.calls,
            (std::vector<std::string>{"dialogex disk full||1||50|error1|", "end-all"}));
  runner.SetRecordQueries(nullptr);
}

TEST_F(CommandFrameTest, BattleEventRegistersOnlyTheConditionalStatements) {
  Load(R"(
event conds {
  addv(trace, x)
  if (1 == 1) { addv(trace, a) }
  rif (1 == 1) { addv(trace, b) }
  while (1 == 0) { }
}
event e { battleEvent(conds) })");
  RunEvent("e");
  // Of the four statements only if and rif are kept, in their order; the plain addv and the while
  // are left out. A rif is a ScriptIF with repeat set, which tells the two apart.
  ASSERT_EQ(runner.battleConditions.size(), 2u);
  EXPECT_TRUE(dynamic_cast<const ScriptIF*>(runner.battleConditions[1].get())->repeat);
}

TEST_F(CommandFrameTest, DuringABattleWaitCountsOnTheBattleEventAndReturnDoesNothing) {
  Load("event b { wait(2) }\nevent e { return() addv(trace, after_return) }");
  runner.battleRunning = true;
  runner.battleEvents.push_back({runner.SharedEventBlock("b"), 1, 0});
  const auto* wait = dynamic_cast<const ScriptFunc*>((*runner.battleEvents[0].statements)[0].get());
  ASSERT_NE(wait, nullptr);
  EXPECT_TRUE(ExecScriptCommand(runner, *wait));
  // Index 0 is the wait statement itself, so the battle event stays on it while the count runs.
  EXPECT_EQ(runner.battleEvents[0].pc, 0);
  RunEvent("e");
  EXPECT_EQ(Trace(), "after_return");
}

}  // namespace
}  // namespace eventtest
