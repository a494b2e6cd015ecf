// The event stack and its stepper: branches, loops, waits, nested events,
// commands that stop the stepper, mode changes and what holds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "EventFixture.h"
#include "core/loop/GameMngBase.h"
#include "core/view/Chara.h"
#include "event/EventDepth.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/ScriptHolds.h"
#include "event/StatementBudget.h"
#include "platform/sys/TextCodec.h"

namespace eventtest {
namespace {

class StepperTest : public EventTest {
 protected:
  // A scenario "sc" whose slot names an event that traces the slot's name,
  // with further script text after it.
  void LoadSlot(const std::string& slot, const std::string& more = {}) {
    // For the slot "world" this gives the line world = world_event in the scenario and an event
    // world_event that adds "world" to the trace.
    Load("scenario sc {\n  " + slot + " = " + slot + "_event\n}\nevent " + slot +
         "_event { addv(trace, " + slot + ") }\n" + more);
    data.SetScenarioName("sc");
  }
  // An empty stack and database, the script loaded and its event "spin"
  // started.
  void StartAfresh(const char* script) {
    // An earlier case may have ended in an exception with its frames still on the stack, and its
    // event is also called "spin", so both are removed before the new script is loaded.
    runner.ResetEventStack();
    data.Database().Clear();
    Load(script);
    runner.StartEvent("spin", nullptr, nullptr, false);
  }
};

TEST_F(StepperTest, IfAndRifTakeTheBranchOfTheirCondition) {
  Load(R"(
event branches {
  if (1 == 1) { addv(trace, a) } else { addv(trace, b) }
  rif (1 == 0) { addv(trace, c) } else { addv(trace, d) }
  if (1 == 0) { addv(trace, e) }
  addv(trace, end)
})");
  RunEvent("branches");
  // The true if gives a, the false rif takes its else and gives d, and the false if without an
  // else adds nothing.
  EXPECT_EQ(Trace(), "a d end");
}

TEST_F(StepperTest, WhileRetestsItsConditionAndObeysBreakAndContinue) {
  Load(R"(
event loop {
  set(i, 0)
  while (i < 10) {
    add(i, 1)
    if (i == 2) { continue() }
    addv(trace, x)
    if (i == 4) { break() }
  }
  while (1 == 0) { addv(trace, never) }
  addv(trace, end)
})");
  RunEvent("loop");
  // The rounds with i at 1, 3 and 4 each trace an x; at 2 continue() skips it, and at 4 break()
  // leaves after it. The add stands before the continue(), otherwise i would stay at 2 and the
  // loop would never end.
  EXPECT_EQ(Trace(), "x x x end");
  EXPECT_EQ(Var("i"), 4);
}

TEST_F(StepperTest, BreakInsideARoutineCalledFromALoopLeavesTheLoop) {
  Load(R"(
event loop {
  set(i, 0)
  while (1 == 1) {
    add(i, 1)
    routine(stop)
  }
  addv(trace, end)
}
event stop { if (i == 3) { break() } })");
  RunEvent("loop");
  // The break() stands in a routine's own statements, inside an if, with no loop around it there.
  // It has to drop the branch and the routine and then end the caller's loop, in the third round.
  EXPECT_EQ(Trace(), "end");
  EXPECT_EQ(Var("i"), 3);
}

// holdingCalls is the number of stepper calls after which the trace must still be empty; the call
// after those must run the statement behind the wait.
struct WaitCase {
  const char* script;
  std::int32_t holdingCalls;
};

TEST_F(StepperTest, TimedWaitsHoldForTheirNumberOfCalls) {
  // The holding calls are the count plus one, with the count first brought into the range from 1
  // to kLongestHold. So wait(3) holds for 4 calls and the fifth goes on, while wait(0) is raised
  // to 1 and holds for 2.
  const WaitCase cases[] = {
      {"event w { wait(0) addv(trace, after) }", 2},
      {"event w { wait(1) addv(trace, after) }", 2},
      {"event w { wait(3) addv(trace, after) }", 4},
      // Every count below 1 waits as 1, the most negative too (whose
      // countdown would wrap to the largest).
      {"event w { wait(-1) addv(trace, after) }", 2},
      {"event w { wait(-2147483648) addv(trace, after) }", 2},
      // No count holds the game past the longest hold.
      {"event w { wait(2147483647) addv(trace, after) }", kLongestHold + 1},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.script);
    // Every case loads an event called w and writes to the same trace, so what the previous case
    // left is cleared first.
    data.Database().Clear();
    runner.locals.Clear();
    Load(c.script);
    runner.StartEvent("w", nullptr, nullptr, false);
    for (std::int32_t call = 0; call < c.holdingCalls; ++call) {
      runner.RunEventScript(false, false);
      EXPECT_EQ(Trace(), "");
    }
    runner.RunEventScript(false, false);
    EXPECT_EQ(Trace(), "after");
    // The countdown must be back at Unset once the wait is over, so that a later wait starts from
    // its own count and not from a leftover.
    EXPECT_EQ(runner.waitCountdown, Unset);
  }
}

TEST_F(StepperTest, BareWaitHoldsWhileTheViewScrolls) {
  Load("event w { wait() addv(trace, after) }");
  // A wait without a count depends on the view and not on a countdown, so no number of calls gets
  // past it while this flag is set.
  screen.scrolling = true;
  runner.StartEvent("w", nullptr, nullptr, false);
  for (int call = 0; call < 3; ++call) runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "");
  screen.scrolling = false;
  runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "");  // the wait itself passes, then the stepper stops
  runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "after");
}

TEST_F(StepperTest, NestedEventsRunInsideTheirCallerAndReturnEndsOnlyTheCalledEvent) {
  Load(R"(
event outer { addv(trace, o1) event(inner) addv(trace, o2) }
event inner {
  addv(trace, i1)
  if (1 == 1) { return() addv(trace, no) }
  addv(trace, no2)
})");
  RunEvent("outer");
  // return() stands inside a branch of the inner event. It must drop the branch and the rest of
  // inner, so neither no nor no2 appears, but leave outer on the stack to go on with o2.
  EXPECT_EQ(Trace(), "o1 i1 o2");
  // The mark for a finished event is set although inner ended by return() and not at its last
  // statement.
  EXPECT_EQ(Var("@evtend_inner"), 1);
}

TEST_F(StepperTest, AStoppingCommandResumesAtTheNextStatementOnTheNextCall) {
  Load("event e { addv(trace, a) next() addv(trace, b) }");
  runner.StartEvent("e", nullptr, nullptr, false);
  runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "a");
  runner.RunEventScript(false, false);
  // The second call starts behind next(), not at it again, and in the same call it finishes the
  // event and empties the stack.
  EXPECT_EQ(Trace(), "a b");
  EXPECT_TRUE(runner.stack.Empty());
}

TEST_F(StepperTest, TheLastBattleFrameFadesToTheWorldThenEndsMessageMode) {
  Load("event e { addv(trace, a) }");
  runner.StartEvent("e", nullptr, nullptr, false);
  // The frame's mode is set by hand to that of a battle, so that ending it counts as leaving the
  // battle with nothing left below.
  runner.stack.eventMode[0] = 2;
  RunToEnd();
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"fade 1 10", "end-all"}));
}

TEST_F(StepperTest, AFrameOfAnotherModeBelowStartsAFadeAndWaitsForTheScene) {
  Load("event lower { addv(trace, lower) }\nevent upper { next() }");
  runner.playMode = 1;
  runner.StartEvent("lower", nullptr, nullptr, false);
  runner.StartEvent("upper", nullptr, nullptr, false);
  // Just the upper frame is moved to the battle's mode; the lower one keeps the mode it was
  // started in. The difference between the two is what brings about the fade.
  runner.stack.eventMode[1] = 2;
  runner.RunEventScript(false, false);  // next() as the last statement
  runner.RunEventScript(false, false);  // the upper frame ends
  // The call that ends the upper frame starts the fade and stops there, without running a
  // statement of the lower event. There is no "end-all" either, since the stack is not yet empty.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"fade 1 10"}));
  EXPECT_EQ(Trace(), "");
  runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "lower");
  EXPECT_EQ(runner.playMode, 1);
}

// The smallest root that can be created. The test needs it for its task member, which keeps the
// locks the stepper looks at.
class LockRoot : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
};

TEST_F(StepperTest, MessagesDialogsAndLocksHoldTheStepperUnlessForced) {
  Load("event e { addv(trace, a) }");
  LockRoot root;
  runner.root = &root;
  // The three holds are tried one after another, each released before the next is set, so every
  // empty trace is due to a single hold.
  root.task.TakeLock("sheet");
  runner.StartEvent("e", nullptr, nullptr, false);
  runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "");
  root.task.ReleaseLock("sheet");
  root.task.RunTasks();  // releases queued locks at the start of a frame
  screen.dialogPending = true;
  runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "");
  screen.dialogPending = false;
  runner.messageWait = true;
  runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "");
  // messageWait is still set here; the second argument, true, is what lets the stepper run in
  // spite of it.
  runner.RunEventScript(false, true);
  EXPECT_EQ(Trace(), "a");
  // The root is a local of this test, so the runner must not keep its address.
  runner.root = nullptr;
}

TEST_F(StepperTest, TheViewFollowsItsTargetAndTheOpeningCountsCalls) {
  Chara target;
  // The left and right edges add up to 301, which halves down to 150. The jump is that centre less
  // half the screen: 150 - 400 = -250 across and 200 - 300 = -100 down.
  target.rect = {100, 100, 201, 300};
  runner.followTarget = &target;
  runner.openingCounter = 1;
  runner.RunEventScript(false, false);
  runner.RunEventScript(false, true);  // forced: neither
  // Centre (150, 200) at the centre of the 800 x 600 screen.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"jump -250 -100"}));
  // Two calls were made, but the forced one does not count, so the counter goes from 1 to 2 and
  // not to 3.
  EXPECT_EQ(runner.openingCounter, 2);
  runner.followTarget = nullptr;
}

TEST_F(StepperTest, AFrameInsertedBelowRunsAfterEverythingAbove) {
  LoadSlot("world", R"(
event running { addv(trace, r1) event(called) addv(trace, r2) }
event called { addv(trace, called) })");
  runner.StartEvent("running", nullptr, nullptr, false);
  // This run ends where event(called) starts the nested event, so both frames are on the stack
  // when the next call inserts a third.
  runner.RunEventScript(false, false);
  // The third argument, false, puts the slot's event at the bottom of the stack instead of on top.
  // It therefore waits for called and for the rest of running, and world comes last in the trace.
  runner.CallEventBlock("world", 1, false, 0);
  RunToEnd();
  EXPECT_EQ(Trace(), "r1 called r2 world");
}

TEST_F(StepperTest, PoliticsSlotHoldsTheBuiltInRefreshEvenWithoutAnEvent) {
  // The scenario has a property but no politics slot, so the one statement found on the stack
  // cannot come from the script.
  Load("scenario sc {\n  name = x\n}");
  data.SetScenarioName("sc");
  runner.CallEventBlock("politics", 1, true, 0);
  ASSERT_EQ(runner.stack.Size(), 1u);
  ASSERT_EQ(runner.stack.Statements(0).size(), 1u);
  // The cast gives null if the statement is of another kind; the check after it ends the test
  // before the name is read.
  auto* command = dynamic_cast<const ScriptFunc*>(runner.stack.Statements(0)[0].get());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->name, "ppl1");
}

TEST_F(StepperTest, StoriesFollowTheSlotsEvent) {
  LoadSlot("world", R"(
story s1 {
  friend = sc
  addv(trace, story)
}
story s2 {
  fight = on
  addv(trace, fight)
})");
  // The last argument is 1 here, where the tests without stories pass 0. Story s1 names this
  // scenario as its friend and runs after the slot's event; s2 is marked for a fight and is left
  // out.
  runner.CallEventBlock("world", 1, true, 1);
  RunToEnd();
  EXPECT_EQ(Trace(), "world story");
}

TEST_F(StepperTest, TheBattleOpeningRunsOpeningCommandsThenFightThenTheBattle) {
  LoadSlot("fight");
  runner.PushBattleScript();
  // Three frames are pushed at once, all in battle mode. The script defines just the fight slot,
  // so the other two must run through without leaving anything in the trace.
  ASSERT_EQ(runner.stack.Size(), 3u);
  EXPECT_EQ(runner.stack.eventMode, (std::vector<std::int32_t>{2, 2, 2}));
  RunToEnd();
  EXPECT_EQ(Trace(), "fight");
}

TEST_F(StepperTest, AWorldTalkPushesTheWorldEventAndShowsTheTalkBySpeakerDefinition) {
  LoadSlot("world");
  UnitData* unit = AddUnit("kyle+2");
  runner.ShowWorldTalk("hello", unit);
  // The unit's id is kyle+2, but the talk is given kyle: the part from the plus sign on, which
  // tells units of one definition apart, is dropped.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"talk hello||kyle"}));
  // The world event is pushed but has not run yet, which is what keeps the runner busy until
  // RunToEnd.
  EXPECT_TRUE(runner.IsEventBusy());
  RunToEnd();
  EXPECT_EQ(Trace(), "world");
  EXPECT_FALSE(runner.IsEventBusy());
}

TEST_F(StepperTest, BreakOutsideALoopIsAnError) {
  // An if is not a loop, so break() looks past the branch, finds no loop in the event and raises
  // the error.
  Load("event e { if (1 == 1) { break() } }");
  runner.StartEvent("e", nullptr, nullptr, false);
  // Caught by hand because the text is compared as well; without an exception FAIL is reached.
  try {
    runner.RunEventScript(false, false);
    FAIL() << "no error";
  } catch (const GameException& e) {
    EXPECT_EQ(std::string(e.what()), ScriptErrorText::BreakMisuse());
  }
  Load("event c { continue() }");
  // The exception left the frames of event e on the stack, and they would still lie below the next
  // event.
  runner.ResetEventStack();
  runner.StartEvent("c", nullptr, nullptr, false);
  EXPECT_THROW(runner.RunEventScript(false, false), GameException);
}

TEST_F(StepperTest, ValuesErasedByAStatementAreFreedBeforeTheNext) {
  // A long loop that sets a variable again and again keeps no old values.
  Load(R"(
event e {
  set(i, 0)
  while (i < 5000) {
    set(v, 1)
    set(v, 2)
    add(i, 1)
  }
  next()
})");
  runner.StartEvent("e", nullptr, nullptr, false);
  runner.RunEventScript(false, false);
  EXPECT_EQ(Var("i"), 5000);
  // Ten thousand assignments to v have been made by now. At most the value erased by the latest
  // statement may still be waiting to be freed; the next() after the loop keeps the event alive so
  // that this can be checked before its end.
  EXPECT_LE(data.Variables().ErasedCount(), 1u);
  runner.RunEventScript(false, false);
  EXPECT_TRUE(runner.stack.Empty());
  EXPECT_EQ(data.Variables().ErasedCount(), 0u);
}

// Several lines are allowed because the budget may run out at any statement of the loop, and which
// one that is depends on how the statements are counted.
struct RunawayCase {
  const char* what;
  const char* script;            // the event "spin" (and the events it starts)
  std::set<std::int32_t> lines;  // where it may be stopped
};

TEST_F(StepperTest, ALoopOrRecursionThatNeverYieldsEndsWithAnErrorAtItsStatement) {
  const RunawayCase cases[] = {
      {"an empty loop", "event spin {\n  set(t, 1)\n  while (t > 0) { }\n}", {3}},
      {"a loop setting a variable",
       "event spin {\n  while (1 == 1) {\n    set(spin, 1)\n  }\n}",
       {2, 3}},
      {"a routine calling itself", "event spin {\n  add(n, 1)\n  routine(spin)\n}", {2, 3}},
  };
  for (const RunawayCase& c : cases) {
    StartAfresh(c.script);
    std::string message;
    try {
      // A single call has to hit the budget. If nothing is thrown, the message stays empty and
      // matches none of the lines below.
      runner.RunEventScript(false, false);
    } catch (const GameException& e) {
      message = e.what();
    }
    bool matched = false;
    for (std::int32_t line : c.lines) {
      matched = matched || message == ScriptErrorText::RunawayScript(
                                          "test.dat", line, StatementBudget::kStatementsPerRun);
    }
    EXPECT_TRUE(matched) << c.what << ": " << platform::Cp932ToUtf8(message);
    // Nothing piled up on the way; a routine's calls stay within the budget.
    EXPECT_LE(data.Variables().ErasedCount(), 1u) << c.what;
    // The routine that calls itself does let the stack grow, but each call costs a statement, so
    // the budget also limits the depth.
    EXPECT_LE(runner.stack.Size(), static_cast<std::size_t>(StatementBudget::kStatementsPerRun))
        << c.what;
  }
}

TEST_F(StepperTest, EventsThatStartThemselvesForEverEndWithAnErrorAtTheStart) {
  // Each start ends the frame's run, so no run exceeds the statement
  // budget; each start from the end of an event drops its finished frames,
  // so the stack does not grow either: the starts without a wait between
  // are counted instead. The lines are those of the statements that start
  // an event.
  const RunawayCase cases[] = {
      {"an event that starts itself last", "event spin {\n  add(n, 1)\n  event(spin)\n}", {3}},
      {"two events that start each other",
       "event spin {\n  add(n, 1)\n  event(spun)\n}\nevent spun {\n  call(spin)\n}",
       {3, 6}},
      {"a start inside a branch",
       "event spin {\n  add(n, 1)\n  if (n > 0) {\n    event(spin)\n  }\n}",
       {4}},
  };
  for (const RunawayCase& c : cases) {
    StartAfresh(c.script);
    std::string message;
    std::int32_t runs = 0;
    std::size_t deepest = 0;
    try {
      // The second condition ends the test, as a failure, if the error never comes; without it a
      // missing error would hang here.
      while (!runner.stack.Empty() &&
             runs < 10 * static_cast<std::int32_t>(EventDepth::kMostRestarts)) {
        ++runs;
        runner.RunEventScript(false, false);
        // Taken after each finished run; the run that throws is not measured.
        deepest = std::max(deepest, runner.stack.Size());
      }
    } catch (const GameException& e) {
      message = e.what();
    }
    bool matched = false;
    for (std::int32_t line : c.lines) {
      matched = matched || message == ScriptErrorText::RunawayEvents("test.dat", line,
                                                                     EventDepth::kMostRestarts);
    }
    EXPECT_TRUE(matched) << c.what << " after " << runs
                         << " runs: " << platform::Cp932ToUtf8(message);
    // It stopped as soon as the starts passed their bound, with nothing
    // piled up on the way.
    EXPECT_EQ(runs, static_cast<std::int32_t>(EventDepth::kMostRestarts) + 1) << c.what;
    EXPECT_LE(deepest, 3u) << c.what;
  }
}

TEST_F(StepperTest, AMenuThatStartsItselfAgainAfterEachChoiceRunsToItsEnd) {
  // Three hundred choices, each dropping the finished menu and its branch
  // below the next.
  Load(R"(
event menu {
  add(n, 1)
  next()
  if (n < 300) {
    event(menu)
  }
})");
  RunEvent("menu", 2000);
  // The next() in every round is a wait between two starts, so the count of starts without a wait
  // never builds up, however many choices are made.
  EXPECT_EQ(Var("n"), 300);
}

TEST_F(StepperTest, TheBudgetIsPerRunSoALoopThatWaitsGoesOnAndOn) {
  // More statements in all than one run may take, spread over runs.
  Load(R"(
event long {
  set(i, 0)
  while (i < 4) {
    set(j, 0)
    while (j < 200000) {
      add(j, 1)
    }
    add(i, 1)
    next()
  }
})");
  // Each of the four outer rounds ends its run at next() after 200000 additions, and a fifth run
  // finds i < 4 false and finishes. A budget kept across the runs would have to cover all 800000
  // additions.
  EXPECT_EQ(RunEvent("long"), 5);
  EXPECT_EQ(Var("i"), 4);
}

TEST_F(StepperTest, AnEventWithAMapPreparesAnEventBattleAndHoldsTheStepper) {
  Load(R"(
event fightit {
  map = bridge
  handle = red
  pretitle = Bridge
  addv(trace, in_battle)
})");
  runner.playMode = 1;
  runner.StartEvent("fightit", nullptr, nullptr, false);
  // Everything up to the title card is checked before the stepper has run once: starting the event
  // is enough to set up the battle, while the play mode was still 1.
  EXPECT_TRUE(runner.eventBattle);
  EXPECT_EQ(runner.stack.eventMode[0], 2);
  EXPECT_EQ(runner.battleMapName, "bridge");
  // handle = red makes side 1 the attacker and leaves side 2 as the defender.
  EXPECT_EQ(runner.attackingSide, 1);
  EXPECT_EQ(runner.defendingSide, 2);
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"card Bridge 2"}));
  runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "");
  // The flag alone holds the stepper. It is cleared by hand because no battle scene exists here to
  // do it.
  runner.eventBattle = false;  // the battle scene has been entered
  runner.RunEventScript(false, false);
  EXPECT_EQ(Trace(), "in_battle");
}

TEST_F(StepperTest, ImmediateRunnerRunsCommandsAndBranchesButSkipsLoops) {
  Load(R"(
scenario sc {
  addv(trace, a)
  if (1 == 1) { addv(trace, b) }
  while (1 == 1) { addv(trace, loop) }
  next()
  addv(trace, c)
})");
  // The statements run straight from the list without frames on the stack. So next() has nothing
  // to stop and c is still traced, and the loop, whose condition is always true, is passed over
  // instead of running for ever.
  runner.RunStatementsNow(
      data.GetPropertyList("block", "scenario", "sc", ListMode::FirstHolder).items);
  EXPECT_EQ(Trace(), "a b c");
}

}  // namespace
}  // namespace eventtest
