// The charge benchmark's harness (bench/support/ChargeHarness.h) in a loaded
// game: a row that does not do what it meant is not measured and says why,
// a row that runs is charged what its statements cost, a row the budget
// stops is measured up to the stop, and a command or condition function
// without a row is named.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LoadedGameTest.h"
#include "app/GameManager.h"
#include "event/StatementBudget.h"
#include "support/ChargeHarness.h"

namespace {

class ChargeHarnessTest : public LoadedGameTest {
 protected:
  // The row run `runs` times.
  charge::Result Measure(const charge::Row& row, int runs = 3) {
    charge::Harness harness(TheGameManager().gameEvent, TheGameManager().gameData);
    int left = runs;
    return harness.Measure(
        row, [&left] { return left-- > 0; }, [](double) {});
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
