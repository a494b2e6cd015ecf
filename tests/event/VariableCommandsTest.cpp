// Script variable arithmetic, event-local lists and the item stock.

#include <algorithm>
#include <climits>
#include <set>

#include <gtest/gtest.h>

#include "EventFixture.h"
#include "core/Random.h"
#include "event/services/WorldRecordQueries.h"
#include "script/vars/TurnSource.h"
#include "world/unit/UnitData.h"

namespace eventtest {
namespace {

// Runs short script bodies, each as a new event, and checks what they leave behind in two separate
// stores: the script variables in data and the lists in runner.locals. Both outlive a single Run
// within a test, so later statements see earlier results. Var and Texts read the variables, Local
// reads the lists, and some tests fill the lists directly before the script runs.
class VariableCommandsTest : public EventTest {
 protected:
  // Runs the statements as the body of a fresh event.
  void Run(const std::string& statements) {
    const std::string name = "v" + std::to_string(++events_);
    Load("event " + name + " {\n" + statements + "\n}\n");
    RunEvent(name);
  }
  std::string Local(const std::string& name) const {
    std::string joined;
    for (const std::string& text : runner.locals.GetList(name)) {
      joined += (joined.empty() ? "" : " ") + text;
    }
    // An empty list gives an empty string, so tests that must tell a missing list from an empty
    // one use Find instead.
    return joined;
  }
  std::string Texts(const std::string& variable) {
    std::string joined;
    for (const VarValue* value : data.GetVarList(variable)) {
      joined += (joined.empty() ? "" : " ") + value->text;
    }
    return joined;
  }

 private:
  int events_ = 0;
};

struct ArithmeticCase {
  const char* statements;
  std::int32_t result;
};

TEST_F(VariableCommandsTest, ArithmeticOnTheFirstValue) {
  // Division truncates toward zero and mod takes the sign of the left operand. per rounds halves
  // upward: 250 * 33 / 100 = 82.5 gives 83, and -82.5 gives -82. add wraps around at the 32-bit
  // limit, while per clamps: 300 percent of 2000000000 gives INT_MAX. The smallest integer mod -1
  // must give 0, a case plain C++ leaves undefined.
  const ArithmeticCase cases[] = {
      {"set(v, 5) add(v, 2)", 7},
      {"set(v, 7) div(v, 2)", 3},
      {"set(v, -7) div(v, 2)", -3},
      {"set(v, -7) mod(v, 3)", -1},
      {"set(v, 7) mod(v, -3)", 1},
      {"set(v, 250) per(v, 33)", 83},
      {"set(v, -250) per(v, 33)", -82},
      {"set(v, 2147483647) add(v, 1)", INT_MIN},
      {"set(v, 3) mul(v, 4)", 12},
      {"set(v, 3) sub(v, 4)", -1},
      {"set(w, 6) set(v, 2) add(v, w)", 8},
      {"set(v, -2147483647) sub(v, 1) mod(v, -1)", 0},
      {"set(v, 2000000000) per(v, 300)", INT_MAX},
  };
  for (const ArithmeticCase& c : cases) {
    SCOPED_TRACE(c.statements);
    Run(c.statements);
    EXPECT_EQ(Var("v"), c.result);
    // v lives on from case to case, so a size of 1 shows that set replaces the value instead of
    // appending another.
    EXPECT_EQ(data.GetVarList("v").size(), 1u);
  }
}

TEST_F(VariableCommandsTest, ArithmeticOnAVariableWithoutValuesCreatesOne) {
  Run("add(fresh, 2)");
  ASSERT_EQ(data.GetVarList("fresh").size(), 1u);
  EXPECT_EQ(Var("fresh"), 2);
  EXPECT_EQ(data.GetVar("fresh").text, "");
}

TEST_F(VariableCommandsTest, AnAtNameWritesTheScriptVariableNotTheLocal) {
  runner.SetLocalVar("x", "kept");
  Run("set(@x, 3)");
  EXPECT_EQ(Var("@x"), 3);
  EXPECT_EQ(Local("x"), "kept");
}

TEST_F(VariableCommandsTest, CountsOfLocals) {
  runner.locals.Replace("army", {"soldier+1", "soldier", "archer", "soldier"});
  runner.locals.Replace("kinds", {"soldier+7", "soldier", "knight"});
  // For n2, soldier+7 and soldier each match the two plain soldier entries, 2 + 2 = 4; soldier+1,
  // archer and knight add nothing.
  Run("pushv(@nothing, n0)\npushv(army, n1)\npushv(@army, @kinds, n2)");
  EXPECT_EQ(Var("n0"), 0);
  EXPECT_EQ(Var("n1"), 4);
  EXPECT_EQ(Var("n2"), 4);  // "soldier" counted twice, once for each entry naming it
}

TEST_F(VariableCommandsTest, ListOperations) {
  runner.locals.Replace("abc", {"a", "b", "c"});
  // List names work with or without the at sign. Subtracting gone from itself must still remove
  // every entry. index counts from 0 and clamps: 99 gives the last entry, -5 the first.
  Run(R"(
setv(copy, @abc)
addv(twice, @abc)
addv(twice, @abc)
setv(less, @abc)
subv(less, b)
setv(gone, @abc)
subv(gone, @gone)
setv(fromMissing, @missing)
clear(@neverMade)
index(@abc, 99, last)
index(abc, -5, first)
index(missing, 1, none)
set(i, 1)
index(abc, i, second)
)");
  EXPECT_EQ(Local("copy"), "a b c");
  EXPECT_EQ(Local("twice"), "a b c a b c");
  EXPECT_EQ(Local("less"), "a c");
  EXPECT_EQ(Local("gone"), "");
  // Copying or indexing a missing list creates an empty target, but clear does not create the list
  // it names.
  EXPECT_NE(runner.locals.Find("fromMissing"), nullptr);
  EXPECT_EQ(runner.locals.Find("neverMade"), nullptr);
  EXPECT_EQ(Local("last"), "c");
  EXPECT_EQ(Local("first"), "a");
  ASSERT_NE(runner.locals.Find("none"), nullptr);
  EXPECT_TRUE(runner.locals.Find("none")->empty());
  EXPECT_EQ(Local("second"), "b");
}

TEST_F(VariableCommandsTest, ClearEmptiesAnExistingLocalButKeepsIt) {
  runner.locals.Replace("abc", {"a", "b"});
  Run("clear(abc)");
  ASSERT_NE(runner.locals.Find("abc"), nullptr);
  EXPECT_TRUE(runner.locals.Find("abc")->empty());
}

TEST_F(VariableCommandsTest, ShuffleKeepsTheTextsAndReachesEveryOrder) {
  SeedRand(7);
  const std::vector<std::string> texts = {"a", "b", "c"};
  std::set<std::vector<std::string>> orders;
  for (int round = 0; round < 200; ++round) {
    runner.locals.Replace("l", texts);
    Run("shuffle(l)");
    std::vector<std::string> shuffled = runner.locals.GetList("l");
    orders.insert(shuffled);
    std::sort(shuffled.begin(), shuffled.end());
    ASSERT_EQ(shuffled, texts);
  }
  // Three different texts have 3! = 6 orders. The fixed seed makes the 200 rounds repeatable, and
  // the sorted comparison shows that no text is lost or doubled.
  EXPECT_EQ(orders.size(), 6u);
  Run("shuffle(@missing)");
  EXPECT_EQ(runner.locals.Find("missing"), nullptr);
}

TEST_F(VariableCommandsTest, RandomNumbersStayInTheirRanges) {
  SeedRand(1);
  Load("event r { pushRand(r) pushRand2(r2) }");
  std::int32_t highest = 0;
  for (int round = 0; round < 3000; ++round) {
    RunEvent("r");
    ASSERT_GE(Var("r"), 0);
    highest = std::max(highest, Var("r"));
    ASSERT_GE(Var("r2"), 0);
  }
  // Reaching exactly 99 proves the upper bound and that it occurs; r2 is checked only for not
  // being negative.
  EXPECT_EQ(highest, 99);
}

TEST_F(VariableCommandsTest, VariablesAndLocalsExchangeTheirLists) {
  runner.locals.Replace("names", {"x", "y", "x"});
  Run("setud(list, @names)\nstoreud(list, back)\nsetPM(keep, @names)\nstorePM(keep, @pm)");
  EXPECT_EQ(Texts("list"), "x y x");
  EXPECT_EQ(Local("back"), "x y x");
  EXPECT_EQ(Texts("_pm_keep"), "x y x");
  EXPECT_EQ(Local("pm"), "x y x");
}

class TurnTwo : public TurnSource {
 public:
  std::int32_t CurrentTurn() const override { return 2; }
};

TEST_F(VariableCommandsTest, PushTurnCountsFromOne) {
  TurnTwo turn;
  // The source counts turns from 0, so its 2 is pushed as 3. It is a local object, hence the reset
  // to null before it goes out of scope.
  data.SetTurnSource(&turn);
  Run("pushTurn(t)");
  EXPECT_EQ(Var("t"), 3);
  data.SetTurnSource(nullptr);
}

TEST_F(VariableCommandsTest, ItemStockAndRegisteredItems) {
  Load(R"(
skill herb {
  item_type = 3
}
skill sword {
  item_type = 1
})");
  runner.locals.Replace("bag", {"herb", "herb", "sword"});
  // eraseItem takes one herb of two from the stock, whereas exitItem removes every registered
  // entry of that name. entryItem files each item under its item_type, so both herbs go to @item3
  // and sword to @item1.
  Run(R"(
addItem(@bag)
addItem(ignored, arguments, after, the, list)
eraseItem(herb)
eraseItem(ignored)
pushItem(herb, herbs)
pushItem(sword, swords)
entryItem(@bag)
exitItem(sword)
)");
  EXPECT_EQ(Texts("@stockitem"), "herb sword");  // one list argument: the rest is ignored
  EXPECT_EQ(Var("herbs"), 1);
  EXPECT_EQ(Var("swords"), 1);
  EXPECT_EQ(Texts("@item3"), "herb herb");
  EXPECT_EQ(Texts("@item1"), "");
  Run("exitItem(herb)");
  EXPECT_EQ(Texts("@item3"), "");
}

TEST_F(VariableCommandsTest, EquipItemGivesTheUnitTheItemsSkill) {
  WorldRecordQueries records;
  runner.SetRecordQueries(&records);
  UnitData* unit = AddUnit("lisette");
  unit->skills = {"slash"};
  // on puts the skill first in skills and into frontItems; off or no flag appends it and uses
  // backItems. sword and cape are equipped without being in stock, and the unknown unit nobody
  // changes nothing.
  Run("addItem(ring)\nequipItem(lisette, ring, on)\nequipItem(lisette, sword)\n"
      "equipItem(lisette, cape, off)\nequipItem(nobody, axe)");
  EXPECT_EQ(unit->skills, (std::vector<std::string>{"ring", "slash", "sword", "cape"}));
  EXPECT_EQ(unit->frontItems, std::vector<std::string>{"ring"});
  EXPECT_EQ(unit->backItems, (std::vector<std::string>{"sword", "cape"}));
  EXPECT_EQ(unit->itemSkills, (std::vector<std::string>{"ring", "sword", "cape"}));
  EXPECT_EQ(Texts("@stockitem"), "ring");  // the item stays in stock
  runner.SetRecordQueries(nullptr);
}

}  // namespace
}  // namespace eventtest
