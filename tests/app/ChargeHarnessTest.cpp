// The charge benchmark's harness (bench/support/ChargeHarness.h) in a loaded
// game: a row that does not do what it meant is not measured and says why,
// a row that runs is charged what its statements cost, the same however
// often it runs, a row whose runs leave what changes the next fails, a row
// the budget stops is measured up to the stop, and a command or condition
// function without a row is named.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LoadedGameTest.h"
#include "app/GameManager.h"
#include "core/loop/GameTask.h"
#include "event/StatementBudget.h"
#include "support/ChargeHarness.h"
#include "support/ChargeTable.h"

namespace {

class ChargeHarnessTest : public LoadedGameTest {
 protected:
  void TearDown() override {
    // The tasks the runs played to their end wait on the removed list for
    // the scene's end, which deletes them; these tests never reach it.
    std::set<Actionable*> ended;
    for (Actionable* task : TheGameManager().task.RemovedList())
      if (task != nullptr && !task->IsKeptAtExit() && ended.insert(task).second) delete task;
    LoadedGameTest::TearDown();
  }

  // The row run `runs` times after its first run (0: as often as its work
  // says).
  charge::Result Measure(charge::Row row, int runs = 3) {
    charge::Harness harness(TheGameManager().gameEvent, TheGameManager().gameData);
    row.repetitions = runs;
    return harness.Measure(row);
  }
};

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

struct FailingRow {
  const char* what;
  charge::Row row;
  const char* note;  // part of the failure's text
};

TEST_F(ChargeHarnessTest, ARowThatDoesNotDoWhatItMeantIsNotMeasured) {
  charge::Row stopping = charge::Command("set", "t", "set(x, 5)");
  stopping.stops = true;
  charge::Row checked = charge::Command("set", "t", "set(x, 5)");
  checked.check = [](GameData&, EventRunner&) { return std::string("nothing made"); };
  const FailingRow cases[] = {
      {"a value that does not hold",
       charge::Holding(charge::Command("set", "t", "set(x, 5)"), "x == 6"),
       "does not hold: x == 6"},
      {"a condition whose value differs", charge::Condition("isWorld", "t", "isWorld()", 1),
       "does not hold"},
      {"a statement that fails", charge::Command("break", "t", "break()"), "FAILED: "},
      {"a statement that does not parse", charge::Command("set", "t", "set(x, 5"),
       "does not parse"},
      {"a stop that does not come", stopping, "expected a stop"},
      {"its own check failing", checked, "nothing made"},
  };
  for (const FailingRow& c : cases) {
    const charge::Result result = Measure(c.row);
    EXPECT_FALSE(result.measured) << c.what;
    EXPECT_NE(result.note.find(c.note), std::string::npos) << c.what << ": " << result.note;
  }
}

TEST_F(ChargeHarnessTest, ARowIsChargedWhatItsStatementsCost) {
  // Ten sets an event: each costs its dispatch, its name (looked up in the
  // command table and the variables) and its number: some tens of units.
  const charge::Result result =
      Measure(charge::Holding(charge::Command("set", "t", "set(x, 5)", 10), "x == 5"));
  ASSERT_TRUE(result.measured) << result.note;
  EXPECT_GE(result.unitsPerStatement, StatementBudget::kStatement);
  EXPECT_LT(result.unitsPerStatement, StatementBudget::kStatement + 50);
  EXPECT_GT(result.nsPerStatement, 0);
  // The same statement with a name of 64 KB is charged its length.
  const std::string name(65536, 'v');
  const charge::Result longer =
      Measure(charge::Holding(charge::Command("set", "t", "set(" + name + ", 5)"), name + " == 5"));
  ASSERT_TRUE(longer.measured) << longer.note;
  EXPECT_GE(longer.unitsPerStatement, result.unitsPerStatement + 65536 / 32);
}

TEST_F(ChargeHarnessTest, ARowIsChargedTheSameHoweverOftenItRuns) {
  // Each run starts from the same state: the locals it writes emptied, so
  // that the list the run before grew is gone.
  charge::Row row =
      charge::Holding(charge::Command("addv", "t", "addv(@c, @big)", 5), "countVar(c) == 5000");
  row.lists = [](EventRunner& runner) { runner.locals.Replace("big", charge::Names("n", 1000)); };
  std::vector<double> charged;
  for (int runs : {1, 2, 7}) {
    const charge::Result result = Measure(row, runs);
    ASSERT_TRUE(result.measured) << runs << ": " << result.note;
    EXPECT_EQ(result.repetitions, runs);
    EXPECT_TRUE(result.note.empty()) << result.note;
    charged.push_back(result.unitsPerStatement);
  }
  EXPECT_EQ(charged[1], charged[0]);
  EXPECT_EQ(charged[2], charged[0]);
}

TEST_F(ChargeHarnessTest, WhatARunStartsIsPlayedToItsEndBeforeTheNext) {
  // A fade each run starts, left waiting for frames that do not come
  // between the runs, would pile up on the task list, and each run's search
  // of the list would find one more.
  const GameTask& task = TheGameManager().task;
  const std::size_t waiting = task.PendingList().size();
  const charge::Result result = Measure(charge::Command("fadein", "t", "fadein(10)"), 5);
  ASSERT_TRUE(result.measured) << result.note;
  EXPECT_EQ(task.PendingList().size(), waiting);
}

TEST_F(ChargeHarnessTest, ARowWhoseRunsLeaveWhatChangesTheNextFails) {
  // Each run finds a longer list than the last, as a run that left what it
  // made would.
  auto length = std::make_shared<std::size_t>(1000);
  charge::Row row = charge::Command("pushVar", "t", "pushVar(@big, y, x)");
  row.setUp = [length] {
    TheGameManager().gameEvent.locals.Replace("big", charge::Names("n", *length));
    *length += 1000;
  };
  const charge::Result failed = Measure(row);
  EXPECT_FALSE(failed.measured);
  EXPECT_NE(failed.note.find("a run leaves what changes the next"), std::string::npos)
      << failed.note;
  // Marked as growing, it is measured at its count of runs, charged what
  // they were charged together, and says how far they differ.
  *length = 1000;
  row.grows = true;
  const charge::Result grown = Measure(row, 3);
  ASSERT_TRUE(grown.measured) << grown.note;
  EXPECT_NE(grown.note.find("runs charged "), std::string::npos) << grown.note;
  // Its runs found 2,000, 3,000 and 4,000 names (the first, not counted,
  // 1,000).
  *length = 1000;
  row.grows = false;
  const charge::Result shortest = Measure(row, 1);
  *length = 3000;
  const charge::Result longest = Measure(row, 1);
  ASSERT_TRUE(shortest.measured && longest.measured);
  EXPECT_GT(grown.unitsPerStatement, shortest.unitsPerStatement);
  EXPECT_LT(grown.unitsPerStatement, longest.unitsPerStatement);
}

TEST_F(ChargeHarnessTest, TheWorkOfARunSetsHowOftenItRuns) {
  // A cheap row runs as often as the harness lets it, one whose run takes
  // more than the row's work as seldom.
  const charge::Result cheap = Measure(charge::Command("set", "t", "set(x, 5)", 10), 0);
  ASSERT_TRUE(cheap.measured) << cheap.note;
  EXPECT_EQ(cheap.repetitions, charge::kMostRepetitions);
  // Eight statements of a 6.4 MB name: within what the database may hold
  // of a reading (twenty would pass it).
  const std::string name(charge::kRowWork / 10 * 32, 'v');
  const charge::Result costly = Measure(charge::Command("set", "t", "set(" + name + ", 5)", 8), 0);
  ASSERT_TRUE(costly.measured) << costly.note;
  EXPECT_EQ(costly.repetitions, charge::kLeastRepetitions);
  EXPECT_EQ(charge::RepetitionsFor(charge::kRowWork / 10), 10);
}

TEST_F(ChargeHarnessTest, ARowMeasuredAgainCountsEachRunAfterItsFirst) {
  // One run a call, the game set up again between the calls by the caller:
  // the first call's run is not counted, each later one is.
  charge::Harness harness(TheGameManager().gameEvent, TheGameManager().gameData);
  charge::Row row = charge::Holding(charge::Command("set", "t", "set(x, 5)", 10), "x == 5");
  row.again = true;
  const charge::Result first = harness.MeasureAgain(row);
  EXPECT_FALSE(first.measured);
  EXPECT_NE(first.note.find("not counted"), std::string::npos) << first.note;
  for (int runs = 1; runs <= 3; ++runs) {
    const charge::Result result = harness.MeasureAgain(row);
    ASSERT_TRUE(result.measured) << result.note;
    EXPECT_EQ(result.repetitions, runs);
    EXPECT_TRUE(result.note.empty()) << result.note;
  }
  // The table keeps the last result of the row.
  const auto kept = std::count_if(charge::Results().begin(), charge::Results().end(),
                                  [](const charge::Result& r) { return r.name == "set"; });
  EXPECT_EQ(kept, 1);
}

TEST_F(ChargeHarnessTest, ARowTheBudgetStopsIsMeasuredToTheStop) {
  charge::Row row = charge::Command("while", "t", "while (1 == 1) {\nadd(n, 1)\n}");
  row.stops = true;
  const charge::Result result = Measure(row, 1);
  ASSERT_TRUE(result.measured) << result.note;
  EXPECT_EQ(result.note, "stopped");
  // The run's statements ran out first: all it took, over all it ran.
  EXPECT_GT(result.unitsPerStatement, 0);
  EXPECT_LE(result.unitsPerStatement * static_cast<double>(StatementBudget::kStatementsPerRun),
            static_cast<double>(StatementBudget::kWorkPerRun) * 1.0001);
}

TEST_F(ChargeHarnessTest, NamesWithoutARowAreNamed) {
  const CommandTables& tables = TheGameManager().gameEvent.commands;
  const std::vector<charge::Row> rows = {
      charge::Command("setv", "t", "setv(@a, x)"),
      charge::Condition("inVar", "t", "inVar(@a, x)", 1),
      charge::NotMeasured("addTroop", false, "needs a running battle"),
  };
  std::vector<std::string> aliases;
  const std::vector<std::string> missing = charge::Uncovered(tables, rows, aliases);
  // Measured by name, by another name of its code, or listed as not
  // measured.
  for (const char* name : {"variable setv", "condition invar", "troop addtroop"}) {
    EXPECT_FALSE(Contains(missing, name)) << name;
    EXPECT_FALSE(Contains(aliases, name)) << name;
  }
  for (const char* name : {"variable setvar", "condition has"}) {
    EXPECT_TRUE(Contains(aliases, name)) << name;
    EXPECT_FALSE(Contains(missing, name)) << name;
  }
  for (const char* name :
       {"variable addv", "flow msg", "world addunit", "condition isdead", "battle-opening pb1"}) {
    EXPECT_TRUE(Contains(missing, name)) << name;
  }
}

}  // namespace
