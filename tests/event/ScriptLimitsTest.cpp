// Scripts from anyone: what a script may hold and how deep it may go, where
// it is stopped past that, and the scripts that go deep or long and still
// run to their end.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "EventFixture.h"
#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "event/EventDepth.h"
#include "event/GameException.h"
#include "event/LocalVariables.h"
#include "event/ScriptErrors.h"
#include "event/StatementBudget.h"
#include "platform/sys/TextCodec.h"
#include "script/tree/ScriptElement.h"
#include "support/HeldAddressSpace.h"

namespace eventtest {
namespace {

class ScriptLimitsTest : public EventTest {
 protected:
  // Starts the event "main" and steps until the stack empties, an error
  // ends it or the runs run out; the error's text (empty for none). Each
  // run comes after quiet frames, with the whole reserve of work: these
  // are the bounds of one run.
  std::string RunMain(std::int32_t most) {
    runner.StartEvent("main", nullptr, nullptr, false);
    runs = 0;
    deepest = 0;
    try {
      while (!runner.stack.Empty() && runs < most) {
        ++runs;
        WorkMeter::PassFrames(StatementBudget::kFramesToFill);
        runner.RunEventScript(false, false);
        deepest = std::max(deepest, runner.stack.Size());
      }
    } catch (const GameException& e) {
      return e.what();
    }
    return {};
  }

  std::int32_t runs = 0;
  std::size_t deepest = 0;
};

// The opening (an if or a while, ending in "{") nested the given number of
// times around one addv, each on its own line from line 2 on.
std::string Nested(const char* opening, std::size_t depth) {
  std::string text = "event main {\n";
  for (std::size_t i = 0; i < depth; ++i) text += std::string(opening) + "\n";
  text += "addv(trace, inside)\n";
  for (std::size_t i = 0; i < depth; ++i) text += "}\n";
  return text + "}\n";
}

// An if with `branches` branches written as a flat «else if» chain, each
// testing n against its number; the last adds 1 to "hit".
std::string ElseIfChain(std::size_t branches) {
  std::string text = "event main {\n  set(n, " + std::to_string(branches) + ")\n  if (n == 1) {\n";
  for (std::size_t i = 2; i <= branches; ++i) {
    text += "  } else if (n == " + std::to_string(i) + ") {\n";
  }
  return text + "    add(hit, 1)\n  }\n}\n";
}

// The same tree written nested: each if inside the else of the one before,
// from line 2 on, one a line.
std::string IfsInElses(std::size_t depth) {
  std::string text = "event main {\n";
  for (std::size_t i = 0; i < depth; ++i) text += "if (1 == 2) { } else {\n";
  text += "addv(trace, inside)\n";
  for (std::size_t i = 0; i < depth; ++i) text += "}\n";
  return text + "}\n";
}

struct LimitCase {
  const char* what;
  std::string script;    // the event "main" and what it uses
  std::string expected;  // the whole message
  std::int32_t runs;     // stepper runs allowed
};

TEST_F(ScriptLimitsTest, ScriptsPastABoundEndWithAnErrorAtTheirStatement) {
  // The lists grow one step a run, so that no run comes near its time.
  const std::string locals =
      ScriptErrorText::TooMuchData("test.dat", 4, true, LocalVariables::kMostBytes);
  const int halfBoundDoublings = std::bit_width(LocalVariables::kMostBytes / 33) - 1;
  // At the statement that would go one level deeper than the bound.
  const std::string deepest = ScriptErrorText::NestingTooDeep(
      "test.dat", static_cast<std::int32_t>(EventDepth::kMostNesting) + 2,
      EventDepth::kMostNesting);
  const LimitCase cases[] = {
      {"a list that doubles itself with a wait between",
       "event main {\n  setv(@a, x)\n  while (1 == 1) {\n    addv(@a, @a)\n    wait(1)\n  }\n}\n",
       locals, 200},
      // Texts of one byte (33 bytes each as counted) doubled to more than
      // half the bound; the copy would take the lists past it.
      {"a long list copied whole into a second",
       "event main {\n  setv(@a, x)\n  while (n < " + std::to_string(halfBoundDoublings) +
           ") {\n    add(n, 1)\n    addv(@a, @a)\n  }\n  setv(@b, @a)\n}\n",
       ScriptErrorText::TooMuchData("test.dat", 7, true, LocalVariables::kMostBytes), 10},
      {"script variables filled from a list again and again",
       "event main {\n  setv(@a, x)\n  while (1 == 1) {\n    setv(@n, @a)\n    addv(@a, @a)\n"
       "    setPM(@n, @a)\n    next()\n  }\n}\n",
       ScriptErrorText::TooMuchData("test.dat", 6, false, kMostVariableBytes), 100},
      {"items added to the stock from a list again and again",
       "event main {\n  setv(@a, x)\n  while (1 == 1) {\n    addv(@a, @a)\n    addItem(@a)\n"
       "    next()\n  }\n}\n",
       ScriptErrorText::TooMuchData("test.dat", 5, false, kMostVariableBytes), 100},
      {"items entered from a list again and again",
       "event main {\n  setv(@a, x)\n  while (1 == 1) {\n    addv(@a, @a)\n    entryItem(@a)\n"
       "    next()\n  }\n}\n",
       ScriptErrorText::TooMuchData("test.dat", 5, false, kMostVariableBytes), 100},
      {"more if blocks nested than any scenario writes",
       Nested("if (1 == 1) {", EventDepth::kMostNesting + 1), deepest, 10},
      {"more while loops nested than any scenario writes",
       Nested("while (1 == 1) {", EventDepth::kMostNesting + 1), deepest, 10},
      // Each if stands in the else of the one before in the text, as an
      // «else if» chain does in the parsed tree: nested all the same.
      {"more ifs nested in elses than any scenario writes",
       IfsInElses(EventDepth::kMostNesting + 1), deepest, 10},
      {"a routine that calls itself before anything else",
       "event main {\n  routine(main)\n  add(n, 1)\n}\n",
       ScriptErrorText::RunawayEvents("test.dat", 2, EventDepth::kMostEvents), 10},
      {"an event that calls itself before anything else",
       "event main {\n  call(main)\n  add(n, 1)\n}\n",
       ScriptErrorText::RunawayEvents("test.dat", 2, EventDepth::kMostEvents),
       2 * static_cast<std::int32_t>(EventDepth::kMostEvents)},
  };
  for (const LimitCase& c : cases) {
    runner.ResetEventStack();
    data.Variables().Clear();
    data.Database().Clear();
    Load(c.script);
    const std::string message = RunMain(c.runs);
    EXPECT_EQ(platform::Cp932ToUtf8(message), platform::Cp932ToUtf8(c.expected))
        << c.what << " after " << runs << " runs";
    // Stopped before it held much more than the bound allows.
    EXPECT_LE(runner.locals.Bytes(), LocalVariables::kMostBytes) << c.what;
    EXPECT_LE(data.Variables().Bytes(), kMostVariableBytes + LocalVariables::kMostBytes) << c.what;
    EXPECT_LE(runner.stack.Size(), EventDepth::kMostEvents + EventDepth::kMostNesting) << c.what;
  }
}

TEST_F(ScriptLimitsTest, AFailedAllocationEndsTheScriptAtItsStatement) {
#ifdef ENGINE_SANITIZE
  // The sanitizers' allocator ends the program on a failed allocation
  // instead of failing it.
  GTEST_SKIP() << "needs an allocation to fail";
#endif
  // A list that doubles itself at every run outgrows an address space held
  // to what the process uses now and 4 MiB more long before it reaches the
  // bound on lists. In a process of its own: the heap that earlier tests
  // freed would serve the list's growth within what is held.
  const std::string death = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Load(
            "event main {\n  setv(@a, x)\n  while (1 == 1) {\n    addv(@a, @a)\n    wait(1)\n"
            "  }\n}\n");
        testsupport::HeldAddressSpace space(std::size_t{4} << 20);
        const std::string message = space.Held() ? RunMain(200) : "not held";
        space.Release();
        const bool ended = message == ScriptErrorText::OutOfMemory("test.dat", 4) &&
                           runner.locals.Bytes() < LocalVariables::kMostBytes;
        std::fputs(ended ? "ended with the memory error" : platform::Cp932ToUtf8(message).c_str(),
                   stderr);
        std::_Exit(ended ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "ended with the memory error");
  GTEST_FLAG_SET(death_test_style, death);
}

TEST(StatementBudgetTest, ARunPastItsWorkEndsAtTheStatementThatDidIt) {
  // However few statements it took: one statement may do much.
  StatementBudget budget;
  ScriptFunc first;
  first.file = "test.dat";
  first.line = 3;
  ScriptFunc second;
  second.file = "test.dat";
  second.line = 7;
  std::string message;
  std::int64_t charged = 0;
  {
    StatementBudget::Run run(budget);
    try {
      // Every statement costs its dispatch; the first then does all but
      // the last unit of the run's work.
      budget.Spend(first);
      budget.Charge(StatementBudget::kWorkPerRun - 2 * StatementBudget::kStatement - 1);
      charged = StatementBudget::kWorkPerRun - StatementBudget::kStatement - 1;
      budget.Spend(second);
      charged += StatementBudget::kStatement;
      budget.Charge(1);
      charged += 1;
      budget.Charge(1);
      charged += 1;
    } catch (const GameException& e) {
      message = e.what();
    }
  }
  EXPECT_EQ(platform::Cp932ToUtf8(message),
            platform::Cp932ToUtf8(ScriptErrorText::RunawayWork(
                "test.dat", 7, StatementBudget::kWorkPerRun, StatementBudget::kWorkPerFrame)));
  EXPECT_EQ(charged, StatementBudget::kWorkPerRun);
  // Outside a run nothing is charged: the engine's own use of the commands.
  budget.Charge(StatementBudget::kWorkPerRun);
  EXPECT_EQ(budget.Running(), nullptr);
}

struct EndingCase {
  const char* what;
  std::string script;    // the event "main" and what it uses
  const char* variable;  // holds `value` at the end
  std::int32_t value;
  std::size_t mostFrames;  // the stack never held more
};

TEST_F(ScriptLimitsTest, ScriptsThatGoDeepOrLongButEndRunToTheirEnd) {
  const EndingCase cases[] = {
      // Each round waits for the player (next stands for the choice) and
      // starts the menu again as its last statement.
      {"a menu that starts itself again last",
       "event main {\n  add(n, 1)\n  next()\n  if (n < 5000) {\n    event(main)\n  }\n}\n", "n",
       5000, 3},
      {"a menu whose start stands in the first branch of an if-else",
       "event main {\n  add(n, 1)\n  next()\n  if (n < 5000) {\n    event(main)\n  } else {\n"
       "    add(n, 0)\n  }\n}\n",
       "n", 5000, 3},
      {"a menu that starts itself through a second event",
       "event main {\n  add(n, 1)\n  next()\n  if (n < 5000) {\n    call(again)\n  }\n}\n"
       "event again {\n  event(main)\n}\n",
       "n", 5000, 3},
      {"a routine after a wait",
       "event main {\n  add(n, 1)\n  wait(1)\n  if (n < 5000) {\n"
       "    routine(main)\n  }\n}\n",
       "n", 5000, 3},
      // Every level waits for the one it called: the frames are needed.
      {"a recursion 3000 deep that ends by itself",
       "event main {\n  add(depth, 1)\n  if (depth < 3000) {\n    call(main)\n  }\n"
       "  add(back, 1)\n}\n",
       "back", 3000, 3000 + 3},
      {"a chain of 900 events that ends by itself, without a wait",
       "event main {\n  add(n, 1)\n  if (n < 900) {\n    event(main)\n  }\n}\n", "n", 900, 3},
      // Copying the list at each read would cost the square of its length.
      {"a list of 40,000 names walked once with index",
       "event main {\n  while (n < 40000) {\n    addv(@a, x)\n    add(n, 1)\n  }\n"
       "  while (i < 40000) {\n    index(@a, i, @x)\n    add(i, 1)\n  }\n}\n",
       "i", 40000, 3},
      {"an else if chain of 1,500 branches, its last taken", ElseIfChain(1500), "hit", 1, 3},
  };
  for (const EndingCase& c : cases) {
    runner.ResetEventStack();
    data.Variables().Clear();
    data.Database().Clear();
    Load(c.script);
    const std::string message = RunMain(4 * 5000);
    EXPECT_EQ(platform::Cp932ToUtf8(message), "") << c.what;
    EXPECT_TRUE(runner.stack.Empty()) << c.what << " after " << runs << " runs";
    EXPECT_EQ(Var(c.variable), c.value) << c.what;
    EXPECT_LE(deepest, c.mostFrames) << c.what;
  }
}

TEST_F(ScriptLimitsTest, AFinishedFrameThatCanStillActStaysBelowTheEventItStarts) {
  // A while body whose last statement starts an event: the loop goes on
  // when the event ends.
  Load(R"(
event main {
  while (n < 3) {
    add(n, 1)
    call(inner)
  }
  addv(trace, done)
}
event inner {
  addv(trace, inner)
})");
  RunEvent("main");
  EXPECT_EQ(Trace(), "inner inner inner done");
}

TEST_F(ScriptLimitsTest, FramesShareTheListsTheyRunAndKeepThemWhenScriptsAreReloaded) {
  Load(R"(
event main {
  if (1 == 1) {
    next()
    addv(trace, old)
  }
})");
  runner.StartEvent("main", nullptr, nullptr, false);
  runner.StartEvent("main", nullptr, nullptr, false);
  // Two starts of one event run one list.
  ASSERT_EQ(runner.stack.Size(), 2u);
  EXPECT_EQ(runner.stack.eventStatements[0].get(), runner.stack.eventStatements[1].get());
  runner.RunEventScript(false, false);
  // The branch runs the if's own list.
  ASSERT_EQ(runner.stack.Size(), 3u);
  const auto* branch = dynamic_cast<const ScriptIF*>(runner.stack.Statements(1)[0].get());
  ASSERT_NE(branch, nullptr);
  EXPECT_EQ(runner.stack.eventStatements[2].get(), &branch->then);
  // Scripts read again: the running frames go on with what they ran.
  data.Database().Clear();
  Load("event main {\n  addv(trace, new)\n}\n");
  RunToEnd();
  EXPECT_EQ(Trace(), "old old");
  runner.locals.Clear();
  RunEvent("main");
  EXPECT_EQ(Trace(), "new");
}

TEST_F(ScriptLimitsTest, AddvAppendsWithoutCopyingWhatTheListHolds) {
  // Texts longer than a short-string buffer keep their storage when the
  // list grows; a copy would give them new storage. Each append is looked
  // at on its own: a copy made while the old text still lives cannot get
  // the old text's storage, while a later one could reuse it once freed.
  Load(R"(
event grow {
  setv(@a, a_name_longer_than_sixteen_bytes)
  next()
  addv(@a, x)
  next()
  addv(@a, @a)
})");
  runner.StartEvent("grow", nullptr, nullptr, false);
  runner.RunEventScript(false, false);
  const TextList* list = runner.locals.Find("a");
  ASSERT_NE(list, nullptr);
  const char* text = list->front().data();
  runner.RunEventScript(false, false);
  list = runner.locals.Find("a");
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(list->front().data(), text) << "addv(@a, x)";
  RunToEnd();
  list = runner.locals.Find("a");
  ASSERT_EQ(list->size(), 4u);
  EXPECT_EQ(list->front().data(), text) << "addv(@a, @a)";
  EXPECT_EQ((*list)[2], "a_name_longer_than_sixteen_bytes");
  EXPECT_EQ(runner.locals.Bytes(), LocalVariables::BytesOf(*list));
}

TEST_F(ScriptLimitsTest, AddvOneTextAtATimeMovesTheListOnlyAsItDoubles) {
  // A list grown one text per append: its storage moves to a larger room
  // only when the room is full, and the room doubles, so a long list moves
  // a few times in all instead of at every append.
  Load(R"(
event grow {
  while (n < 2000) {
    add(n, 1)
    addv(@a, x)
    next()
  }
})");
  runner.StartEvent("grow", nullptr, nullptr, false);
  const std::string* storage = nullptr;
  std::int32_t moves = 0;
  for (std::int32_t run = 0; run < 2100 && !runner.stack.Empty(); ++run) {
    runner.RunEventScript(false, false);
    const TextList* list = runner.locals.Find("a");
    if (list != nullptr && list->data() != storage) {
      ++moves;
      storage = list->data();
    }
  }
  ASSERT_EQ(Var("n"), 2000);
  ASSERT_EQ(runner.locals.Find("a")->size(), 2000u);
  // Rooms that grow by a factor: a few dozen moves at most (doubling from
  // one: twelve); a room made exact at each append moves at every one.
  EXPECT_LE(moves, 24);
}

TEST_F(ScriptLimitsTest, StartsFromTheEndAreCountedOnlyUntilTheStepperIsHeld) {
  // Each link starts the next from its end without a command that waits,
  // but between two links the stepper is held for the player (a dialog
  // the player answers): the game does not hang, so the chain runs on past
  // the bound of starts in a row.
  Load(R"(
event main {
  add(n, 1)
  if (n < 3000) {
    event(main)
  }
})");
  runner.StartEvent("main", nullptr, nullptr, false);
  std::string message;
  std::int32_t runs = 0;
  try {
    for (; runs < 3100 && !runner.stack.Empty(); ++runs) {
      runner.RunEventScript(false, false);
      screen.dialogPending = true;
      runner.RunEventScript(false, false);
      screen.dialogPending = false;
    }
  } catch (const GameException& e) {
    message = e.what();
  }
  EXPECT_EQ(platform::Cp932ToUtf8(message), "") << "after " << runs << " runs";
  EXPECT_EQ(Var("n"), 3000);
  EXPECT_TRUE(runner.stack.Empty());
}

TEST_F(ScriptLimitsTest, AChainOfRestartsEndsWithItsRunSoTheNextCountsAfresh) {
  // The world event runs at the map's entry and again at the new turn; each
  // run starts a chain of 900 events from its end, which ends by itself.
  Load(R"(
event main {
  add(n, 1)
  if (n < goal) {
    event(main)
  }
})");
  for (const std::int32_t goal : {900, 1800}) {
    data.SetVar("goal", goal, true);
    EXPECT_EQ(platform::Cp932ToUtf8(RunMain(5000)), "") << "the chain to " << goal;
    EXPECT_EQ(Var("n"), goal);
    EXPECT_TRUE(runner.stack.Empty());
  }
}

struct WorkCase {
  const char* what;
  std::string script;  // the event "main": a first run makes what the loop uses
  std::int32_t line;   // of the statement whose work goes past the bound
  std::int64_t work;   // what the statement of that line does in each pass
};

TEST_F(ScriptLimitsTest, ARunPastItsWorkStopsAtTheSameStatementWhateverTheTime) {
  // The work of a run is counted, not timed: a loop whose every pass does
  // the same work stops in the pass whose work goes past the bound, at the
  // statement that did it, on any machine and under any load.
  const WorkCase cases[] = {
      // Each pass looks at every one of 100,000 texts.
      {"a long list searched again and again",
       "event main {\n  while (n < 100000) {\n    addv(@a, x)\n    add(n, 1)\n  }\n  next()\n"
       "  while (1 == 1) {\n    add(k, 1)\n    if (conVar(@a, y) > 0) {\n    }\n  }\n}\n",
       9, 100000},
      {"title cards made again and again",
       "event main {\n  next()\n  while (1 == 1) {\n    add(k, 1)\n    title2(card, 10)\n  }\n}\n",
       5, StatementBudget::kFileOrPicture},
  };
  for (const WorkCase& c : cases) {
    std::int32_t passes[2] = {};
    for (std::int32_t& stoppedIn : passes) {
      runner.ResetEventStack();
      data.Variables().Clear();
      data.Database().Clear();
      Load(c.script);
      const std::string message = RunMain(3);
      EXPECT_EQ(
          platform::Cp932ToUtf8(message),
          platform::Cp932ToUtf8(ScriptErrorText::RunawayWork(
              "test.dat", c.line, StatementBudget::kWorkPerRun, StatementBudget::kWorkPerFrame)))
          << c.what;
      stoppedIn = Var("k");
    }
    // The same pass every time; the pass whose big statement goes past the
    // bound, its other statements costing a small share of it.
    EXPECT_EQ(passes[0], passes[1]) << c.what;
    const std::int64_t most = StatementBudget::kWorkPerRun / c.work + 1;
    EXPECT_LE(passes[0], most) << c.what;
    EXPECT_GE(passes[0], most * 99 / 100) << c.what;
  }
}

struct ReadCase {
  const char* statement;  // reads @a
  std::int64_t perText;   // what it is charged for each text of @a
};

TEST_F(ScriptLimitsTest, CommandsThatOnlyReadAListReadItInPlace) {
  // A copy of the list would be charged a unit or more for each of its
  // texts; read in place, a command is charged only the texts it looks at:
  // a list twice as long costs nothing more to a command that looks at one
  // text of it.
  const ReadCase cases[] = {
      {"if (inVar(@a, name0)) {\n}", 0},
      {"if (conVar(@a, name0) > 0) {\n}", 1},
      {"if (count(@a) > 0) {\n}", 0},
      {"pushv(@a, held)", 0},
      {"pushv(@a, name0, held)", 1},
      // The one text copied into @x.
      {"index(@a, 9999, @x)", 0},
  };
  for (const ReadCase& c : cases) {
    std::int64_t work[2] = {};
    for (std::int32_t size : {10000, 20000}) {
      TextList names;
      for (std::int32_t i = 0; i < size; ++i) names.push_back("name" + std::to_string(i));
      runner.ResetEventStack();
      data.Database().Clear();
      // The variable written is there both times: replacing a value costs
      // more than making it.
      if (!data.HasVar("held")) data.SetVar("held", 0, true);
      runner.locals.Replace("a", names);
      Load(std::string("event main {\n") + c.statement + "\n}\n");
      EXPECT_EQ(platform::Cp932ToUtf8(RunMain(3)), "") << c.statement;
      work[size == 20000] = runner.statementBudget.WorkDone();
    }
    EXPECT_EQ(work[1] - work[0], 10000 * c.perText) << c.statement;
  }
  EXPECT_EQ(runner.locals.GetText("x"), "name9999");
  EXPECT_EQ(Var("held"), 1);
}

}  // namespace
}  // namespace eventtest

namespace eventtest {
namespace {

TEST_F(ScriptLimitsTest, StatementsRunAtOnceAreBoundedAsTheStepperIs) {
  // A scenario's statements run at once (its "block" when the world is set
  // up) are not a run of the stepper, but a statement there that searches a
  // long list against another is stopped where it goes past the work as it
  // would be in an event.
  TextList names;
  for (std::int32_t i = 0; i < 20000; ++i) names.push_back("name" + std::to_string(i));
  runner.locals.Replace("a", names);
  runner.locals.Replace("b", names);
  Load("event main {\n  set(before, 1)\n  if (conVar(@a, @b) > 0) {\n    set(after, 1)\n  }\n}\n");
  std::string message;
  try {
    runner.RunStatementsNow(runner.EventBlock("main"));
  } catch (const GameException& e) {
    message = e.what();
  }
  EXPECT_EQ(platform::Cp932ToUtf8(message),
            platform::Cp932ToUtf8(ScriptErrorText::RunawayWork(
                "test.dat", 3, StatementBudget::kWorkPerRun, StatementBudget::kWorkPerFrame)));
  EXPECT_EQ(Var("before"), 1);
  EXPECT_EQ(Var("after"), 0);
  // The run ended with the statements: the engine's own use is free again.
  EXPECT_EQ(runner.statementBudget.Running(), nullptr);
  EXPECT_FALSE(WorkMeter::IsOpen());
}

}  // namespace
}  // namespace eventtest
