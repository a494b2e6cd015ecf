// The battle's referee and its events: the conditions tested every 10
// frames, an "if" once and a "rif" again and again, a battle event that
// waits for the player, the end of a war by defeat or time, and a battle
// held while a dialog is pending.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "WarFixture.h"
#include "core/ScriptLimitError.h"
#include "core/Unset.h"
#include "core/WorkMeter.h"
#include "event/EventDepth.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/StatementBudget.h"
#include "event/services/BattleQueries.h"
#include "platform/sys/TextCodec.h"
#include "script/tree/ScriptElement.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace wartest {
namespace {

class BattleUpdateTest : public WarTest {
 protected:
  void SetUp() override {
    WarTest::SetUp();
    Build(R"(
event onceandagain {
  if (1 == 1) {
    add(ifs, 1)
  }
  rif (rifs < 3) {
    add(rifs, 1)
  }
}
event waits {
  if (1 == 1) {
    add(before, 1)
    wait(2)
    add(after, 1)
  }
}
event wins {
  if (1 == 1) {
    win()
  }
}
)");
    TheToolWnd().askOtherBattles = true;
    Attack("c", {{"a", {"red1"}}});
    ArriveAll();
    flow.playMode = 2;
    flow.StartBattle(ScriptBattle());
  }
  std::int32_t Var(const char* name) { return data.GetVar(name).number; }
  // Steps to the next check of the conditions (every tenth frame) and runs
  // it; the error's text, empty for none.
  std::string StepToCheck() {
    for (int frame = 1; frame < 10; ++frame) flow.UpdateBattle(false);
    try {
      flow.UpdateBattle(false);
    } catch (const GameException& e) {
      return e.what();
    }
    return {};
  }
  void Conditions(const char* event) {
    flow.battleConditions.clear();
    for (const auto& statement : flow.EventBlock(event)) {
      if (dynamic_cast<const ScriptIF*>(statement.get()) != nullptr)
        flow.battleConditions.push_back(statement);
    }
  }
};

TEST_F(BattleUpdateTest, ConditionsAreTestedEveryTenthFrameAnIfOnceARifAgain) {
  Conditions("onceandagain");
  for (int frame = 1; frame < 10; ++frame) flow.UpdateBattle(false);
  EXPECT_EQ(Var("ifs"), 0);
  flow.UpdateBattle(false);
  EXPECT_EQ(Var("ifs"), 1);
  EXPECT_EQ(Var("rifs"), 1);
  for (int frame = 0; frame < 40; ++frame) flow.UpdateBattle(false);
  EXPECT_EQ(Var("ifs"), 1);
  EXPECT_EQ(Var("rifs"), 3);
  EXPECT_EQ(flow.clock.Elapsed(), 5);
  EXPECT_EQ(flow.battleTime, 50);
}

TEST_F(BattleUpdateTest, ABattleEventThatWaitsHoldsTheBattle) {
  Conditions("waits");
  for (int frame = 0; frame < 10; ++frame) flow.UpdateBattle(false);
  EXPECT_EQ(Var("before"), 1);
  EXPECT_TRUE(Held("btlevent"));
  // The battle event runs the condition's own statements, not a copy.
  const auto* condition = dynamic_cast<const ScriptIF*>(flow.battleConditions.at(0).get());
  ASSERT_NE(condition, nullptr);
  ASSERT_EQ(flow.battleEvents.size(), 1u);
  EXPECT_EQ(flow.battleEvents[0].statements.get(), &condition->then);
  // The wait runs on the battle event's own statements; the clock stands.
  const std::int32_t frames = flow.battleTime;
  EXPECT_TRUE(flow.UpdateBattle(false));
  EXPECT_TRUE(flow.UpdateBattle(false));
  EXPECT_EQ(flow.battleTime, frames);
  EXPECT_FALSE(flow.UpdateBattle(false) && flow.battleEvents.size() > 0 && Var("after") == 0);
  EXPECT_EQ(Var("after"), 1);
  EXPECT_FALSE(Held("btlevent"));
}

TEST_F(BattleUpdateTest, ABattleEventThatEndsTheWarHoldsNothing) {
  // The event's win ends the battle within its command: nothing of the
  // battle is left to wait for, and the war's frame on the event stack must
  // run to take the game back to the strategy map.
  Conditions("wins");
  for (int frame = 0; frame < 10; ++frame) flow.UpdateBattle(false);
  EXPECT_FALSE(flow.battleRunning);
  EXPECT_TRUE(flow.battleEvents.empty());
  EXPECT_FALSE(Held("btlevent"));
}

TEST_F(BattleUpdateTest, ABattleEventThatCallsItselfEndsWithAnErrorAtItsStatement) {
  Load(R"(event selfcall {
  if (1 == 1) {
    routine(again)
  }
}
event again {
  add(n, 1)
  routine(again)
})");
  Conditions("selfcall");
  const std::string message = StepToCheck();
  const auto at = [](std::int32_t line) {
    return ScriptErrorText::RunawayScript("test.dat", line, StatementBudget::kStatementsPerRun);
  };
  EXPECT_TRUE(message == at(7) || message == at(8)) << platform::Cp932ToUtf8(message);
  EXPECT_GT(Var("n"), 1000);
}

TEST_F(BattleUpdateTest, BattleEventsThatStartEventsForEverEndWithAnErrorAtTheStart) {
  Load(R"(event waitagain {
  if (1 == 1) {
    routine(pong)
  }
}
event pong {
  wait(1)
  routine(pong)
  add(p, 1)
}
event eachcheck {
  rif (1 == 1) {
    event(queued)
  }
}
event queued {
  add(q, 1)
}
event starter {
  event(battlefield)
  add(w, 1)
})");
  struct Case {
    const char* conditions;
    std::int32_t line;  // the start
    bool battleStack;   // which stack grows
  };
  // A routine that starts itself from its middle after a wait grows the
  // battle events' stack; a condition that starts an event at every check
  // fills the event stack, where the events wait for the battle's end (an
  // event with nothing to run would finish at once and leave no frame).
  // Below them stands the event that started the battle: the runaway is
  // not its start but the battle event's.
  for (const Case& c : {Case{"waitagain", 8, true}, Case{"eachcheck", 13, false}}) {
    SCOPED_TRACE(c.conditions);
    flow.ResetEventStack();
    flow.battleEvents.clear();
    flow.StartEvent("starter", nullptr, nullptr, false);
    flow.stack.eventPc[0] = 1;
    Conditions(c.conditions);
    // A battle without a limit: only the runaway ends it.
    flow.clock.Start(Unset);
    std::string message;
    try {
      for (std::int32_t frame = 0;
           frame < 20 * static_cast<std::int32_t>(EventDepth::kMostBattleEvents); ++frame)
        flow.UpdateBattle(false);
    } catch (const GameException& e) {
      message = e.what();
    }
    EXPECT_EQ(platform::Cp932ToUtf8(message),
              platform::Cp932ToUtf8(ScriptErrorText::RunawayEvents("test.dat", c.line,
                                                                   EventDepth::kMostBattleEvents)));
    EXPECT_EQ(c.battleStack ? flow.battleEvents.size() : flow.stack.Events(),
              EventDepth::kMostBattleEvents + 1);
  }
}

TEST_F(BattleUpdateTest, ABattleEventThatStartsItselfAgainAfterAWaitRunsAsLongAsTheBattle) {
  // Each start stands at the end of the event before, whose frames are
  // dropped as the event stack drops them.
  Load(R"(event restart {
  if (1 == 1) {
    routine(tloop)
  }
}
event tloop {
  add(bn, 1)
  wait(1)
  if (bn < 2000) {
    routine(tloop)
  }
})");
  Conditions("restart");
  std::size_t deepest = 0;
  for (std::int32_t frame = 0; frame < 10000 && Var("bn") < 2000; ++frame) {
    flow.UpdateBattle(false);
    deepest = std::max(deepest, flow.battleEvents.size());
  }
  EXPECT_EQ(Var("bn"), 2000);
  EXPECT_LE(deepest, 2u);
}

// The units' queries of a battle whose count of missiles in flight costs a
// running script what the test says, or finds the bound of the world's
// units reached.
class CostlyMissiles : public BattleQueries {
 public:
  std::int32_t SkillsInFlight(const std::string& /*skill*/) const override {
    if (limit) throw ScriptLimitError(ScriptLimitError::Kind::Units, 7);
    WorkMeter::Charge(charge);
    return 0;
  }
  std::int64_t charge = 0;
  bool limit = false;
};

TEST_F(BattleUpdateTest, TheConditionsOfACheckRunInOneRunWhoseStopNamesTheCondition) {
  Load(R"(event costly {
  rif (countSkill(fire) > 0) {
    add(never, 1)
  }
  rif (countSkill(fire) > 0) {
  }
  rif (countSkill(fire) > 0) {
  }
}
event nested {
  if (1 == 1) {
    if (countSkill(fire) > 0) {
    }
  }
})");
  CostlyMissiles missiles;
  flow.BattleAnswers().SetUnitQueries(&missiles);
  struct Case {
    const char* conditions;
    std::int64_t charge;  // each test of a condition
    bool limit;
    std::string message;
  };
  const Case cases[] = {
      // Each test takes two fifths of a run's work: the third goes past it.
      {"costly", StatementBudget::kWorkPerRun / 5 * 2, false,
       ScriptErrorText::RunawayWork("test.dat", 7, StatementBudget::kWorkPerRun,
                                    StatementBudget::kWorkPerFrame)},
      {"costly", 0, true,
       ScriptErrorText::LimitReached(ScriptLimitError(ScriptLimitError::Kind::Units, 7), "test.dat",
                                     2)},
      // An if inside a battle event.
      {"nested", 0, true,
       ScriptErrorText::LimitReached(ScriptLimitError(ScriptLimitError::Kind::Units, 7), "test.dat",
                                     12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conditions);
    missiles.charge = c.charge;
    missiles.limit = c.limit;
    Conditions(c.conditions);
    flow.firedConditions.clear();
    flow.battleEvents.clear();
    // Each case with the whole reserve of work, as after quiet frames.
    WorkMeter::PassFrames(StatementBudget::kFramesToFill);
    std::string message;
    try {
      for (int frame = 0; frame < 10; ++frame) flow.UpdateBattle(false);
    } catch (const GameException& e) {
      message = e.what();
    }
    EXPECT_EQ(platform::Cp932ToUtf8(message), platform::Cp932ToUtf8(c.message));
    EXPECT_FALSE(WorkMeter::IsOpen());
  }
  EXPECT_EQ(Var("never"), 0);
  flow.BattleAnswers().SetUnitQueries(nullptr);
}

TEST_F(BattleUpdateTest, TheBattlesConditionsDrawOnTheReserveTheEventsLeft) {
  // One script's work a frame, whoever runs it: an event's run that spent
  // nearly all of the reserve leaves the check of the same frame short.
  Load(R"(event costly {
  rif (countSkill(fire) > 0) {
  }
})");
  CostlyMissiles missiles;
  missiles.charge = 1000;
  flow.BattleAnswers().SetUnitQueries(&missiles);
  Conditions("costly");
  WorkMeter::PassFrames(StatementBudget::kFramesToFill);
  {
    ScriptFunc spent;
    StatementBudget::Run run(flow.statementBudget);
    flow.statementBudget.Spend(spent);
    flow.statementBudget.Charge(StatementBudget::kWorkPerRun - StatementBudget::kStatement - 500);
  }
  const std::string message = StepToCheck();
  EXPECT_EQ(platform::Cp932ToUtf8(message),
            platform::Cp932ToUtf8(ScriptErrorText::RunawayWork(
                "test.dat", 2, StatementBudget::kWorkPerRun, StatementBudget::kWorkPerFrame)));
  // A frame later the check has the frame's fill.
  WorkMeter::PassFrames(1);
  flow.firedConditions.clear();
  flow.battleEvents.clear();
  EXPECT_NO_THROW(for (int frame = 0; frame < 10; ++frame) flow.UpdateBattle(false));
  flow.BattleAnswers().SetUnitQueries(nullptr);
}

TEST_F(BattleUpdateTest, AConditionTestedCountsAsAStatementOfTheRunItStarts) {
  Conditions("onceandagain");
  for (int frame = 0; frame < 10; ++frame) flow.UpdateBattle(false);
  ASSERT_EQ(Var("ifs"), 1);
  ASSERT_EQ(Var("rifs"), 1);
  // Two conditions tested and the add of each.
  EXPECT_EQ(flow.statementBudget.StatementsLeft(), StatementBudget::kStatementsPerRun - 4);
}

TEST_F(BattleUpdateTest, AnElseIfChainInABattleEventNestsNoDeeper) {
  std::string script = "event chain {\n  if (1 == 1) {\n    set(n, 1500)\n    if (n == 1) {\n";
  for (std::int32_t i = 2; i <= 1500; ++i) {
    script += "    } else if (n == " + std::to_string(i) + ") {\n";
  }
  Load(script + "      add(hit, 1)\n      wait(1)\n    }\n  }\n}\n");
  Conditions("chain");
  for (std::int32_t frame = 0; frame < 10; ++frame) flow.UpdateBattle(false);
  EXPECT_EQ(Var("hit"), 1);
  // Held at the wait: the event's own frame and the branch taken.
  EXPECT_EQ(flow.battleEvents.size(), 2u);
}

TEST_F(BattleUpdateTest, WhileADialogIsPendingNothingMoves) {
  struct Pending : Dialogs {
    bool IsDialogPending() const override { return true; }
  } pending;
  flow.SetScreenServices(&pending);
  for (int frame = 0; frame < 30; ++frame) EXPECT_TRUE(flow.UpdateBattle(false));
  EXPECT_EQ(flow.battleTime, 0);
  EXPECT_EQ(flow.clock.Elapsed(), 0);
  flow.SetScreenServices(&dialogs);
}

// How a war's battle ends: beaten sides (1 the attacker, 2 the defender),
// the sides' modes (4: retreating) and whether the time is up.
struct EndCase {
  std::set<std::int32_t> beaten;
  std::int32_t defenderMode, attackerMode;
  bool timeUp;
  bool attackerWins;
};

class BattleEndTest : public BattleUpdateTest, public testing::WithParamInterface<EndCase> {};

TEST_P(BattleEndTest, AWarEndsByDefeatOrByTime) {
  const EndCase& c = GetParam();
  // The defender is side 2, the attacker side 4 (nobody the player leads).
  ASSERT_EQ(flow.defendingSide, 2);
  ASSERT_EQ(flow.attackingSide, 4);
  for (std::int32_t side : c.beaten) fight.beaten.insert(side == 1 ? 4 : side);
  fight.modes = {{2, c.defenderMode}, {4, c.attackerMode}};
  if (c.timeUp) flow.clock.Start(1);
  for (int frame = 0; frame < 9; ++frame) flow.UpdateBattle(false);
  EXPECT_TRUE(flow.battleRunning);
  flow.UpdateBattle(false);
  EXPECT_FALSE(flow.battleRunning);
  EXPECT_EQ(Spot("c").GetPower() == &Power("red"), c.attackerWins);
}

INSTANTIATE_TEST_SUITE_P(Ends, BattleEndTest,
                         testing::Values(EndCase{{2}, 0, 0, false, true},
                                         EndCase{{1}, 0, 0, false, false},
                                         // Both at once: the defender wins.
                                         EndCase{{1, 2}, 0, 0, false, false},
                                         // Time up: the attacker wins only when the
                                         // defender alone retreats.
                                         EndCase{{}, 4, 0, true, true},
                                         EndCase{{}, 4, 4, true, false},
                                         EndCase{{}, 0, 0, true, false}));

TEST_F(BattleUpdateTest, TheAutomaticBattleNoticeComesOnceAtItsMark) {
  // btl_auto is 100 by default: the notice comes at the tick that leaves
  // 100, never again in the battle.
  flow.clock.Start(103);
  for (int frame = 0; frame < 29; ++frame) flow.UpdateBattle(false);
  EXPECT_EQ(fight.autoNotices, 0);
  flow.UpdateBattle(false);
  EXPECT_EQ(flow.clock.Remaining(), 100);
  EXPECT_EQ(fight.autoNotices, 1);
  for (int frame = 0; frame < 200; ++frame) flow.UpdateBattle(false);
  EXPECT_EQ(fight.autoNotices, 1);
  EXPECT_TRUE(flow.battleRunning);
}

// An event battle (no armies) with a limit, every side beaten, and the
// conditions of its script.
struct EventBattleCase {
  const char* what;
  std::int32_t limit;      // Unset: none
  const char* conditions;  // an event of the fixture's script, or none
  std::int32_t endsAt;     // the frame in which the battle ends; 0: never
  std::int32_t ownEnds;    // the script's own ending ran so many times
};

TEST_F(BattleUpdateTest, AnEventBattleEndsByItsScriptOrWhenItsTimeRunsOut) {
  Load(R"(event ownend {
  if (getLimit() <= 0) {
    add(own, 1)
    win()
  }
}
event ownwait {
  if (getLimit() <= 0) {
    add(own, 1)
    wait(2)
  }
})");
  const EventBattleCase cases[] = {
      // Nobody is beaten in it but by its script.
      {"no limit", Unset, nullptr, 0, 0},
      // Time up at the third tick: it ends there.
      {"a limit", 3, nullptr, 30, 0},
      // Its script sees the time run out first and ends the battle itself.
      {"a script that ends it", 3, "ownend", 30, 1},
      // A script's event that holds the battle runs to its end; the
      // battle ends as it finishes.
      {"a script that waits", 3, "ownwait", 33, 1},
  };
  for (const EventBattleCase& c : cases) {
    SCOPED_TRACE(c.what);
    flow.StartBattle(ScriptBattle());
    flow.armies.Clear();
    fight.beaten = {1, 2, 4};
    data.SetVar("own", 0, true);
    flow.battleConditions.clear();
    if (c.conditions != nullptr) Conditions(c.conditions);
    flow.clock.Start(c.limit);
    std::int32_t endedAt = 0;
    for (std::int32_t frame = 1; frame <= 100 && endedAt == 0; ++frame) {
      flow.UpdateBattle(false);
      if (!flow.battleRunning) endedAt = frame;
    }
    EXPECT_EQ(endedAt, c.endsAt);
    EXPECT_EQ(Var("own"), c.ownEnds);
    // Lost by the attackers, as win() ends it: the territory stays.
    EXPECT_EQ(Spot("c").GetPower(), &Power("blue"));
  }
}

TEST_F(BattleUpdateTest, AnEventBattleWhoseConditionStartsEventsStillEndsWhenItsTimeRunsOut) {
  Load(R"(event starts {
  rif (isInterval(2)) {
    event(queued)
  }
}
event queued {
  add(q, 1)
})");
  flow.StartBattle(ScriptBattle());
  flow.armies.Clear();
  fight.beaten = {1, 2, 4};
  Conditions("starts");
  flow.clock.Start(5);
  std::int32_t endedAt = 0;
  for (std::int32_t frame = 1; frame <= 300 && endedAt == 0; ++frame) {
    flow.UpdateBattle(false);
    if (!flow.battleRunning) endedAt = frame;
  }
  EXPECT_GT(endedAt, 0);
  EXPECT_LE(endedAt, 60);
}

TEST_F(BattleUpdateTest, TheUnwatchedBattleCountsButNeverEndsIt) {
  flow.battleRunning = false;
  Conditions("onceandagain");
  for (int frame = 0; frame < 10; ++frame) flow.UpdateBattle(true);
  EXPECT_EQ(Var("ifs"), 1);
  fight.beaten = {2};
  for (int frame = 0; frame < 30; ++frame) flow.UpdateBattle(true);
  EXPECT_EQ(Spot("c").GetPower(), &Power("blue"));
  EXPECT_EQ(flow.clock.Elapsed(), 4);
}

// With battle conditions, an unwatched step ends message mode while the
// talk box shows a talk read to the end; a talk still being read stays.
TEST_F(BattleUpdateTest, TheUnwatchedBattleEndsAFinishedTalk) {
  struct Talk : Dialogs {
    bool IsMessageFinished() const override { return finished; }
    void EndMessage(bool closeAll) override { ends.push_back(closeAll); }
    bool finished = false;
    std::vector<bool> ends;
  } talk;
  flow.SetScreenServices(&talk);
  flow.battleRunning = false;
  flow.UpdateBattle(true);  // no conditions: the talk is not looked at
  talk.finished = true;
  flow.UpdateBattle(true);
  EXPECT_TRUE(talk.ends.empty());
  Conditions("onceandagain");
  talk.finished = false;
  flow.UpdateBattle(true);
  EXPECT_TRUE(talk.ends.empty());
  talk.finished = true;
  flow.UpdateBattle(true);
  EXPECT_EQ(talk.ends, std::vector<bool>{true});
  EXPECT_EQ(flow.battleTime, 4);
  flow.SetScreenServices(&dialogs);
}

}  // namespace
}  // namespace wartest
