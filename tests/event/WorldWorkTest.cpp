// What the world, variable and query statements are charged and what they
// may make: names by their length wherever they are read, searches by every
// record or text they visit, and the bounds on the world's units and the
// script variables, reached at the statement with nothing made.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "WorldCommandFixture.h"
#include "core/ScriptLimitError.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/StatementBudget.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "world/unit/UnitData.h"

namespace eventtest {
namespace {

class WorldWorkTest : public WorldCommandTest {
 protected:
  void SetUp() override {
    WorldCommandTest::SetUp();
    BuildWorld(kMore);
  }

  // Starts an event of the body, which marks its start in the variable
  // "@evtend_" + its name; the name.
  std::string Start(const std::string& body) {
    runner.ResetEventStack();
    // An event of its own: the database keeps the first of one name.
    const std::string name = "main" + std::to_string(++events_);
    Load("event " + name + " {\n" + body + "\n}\n");
    runner.StartEvent(name, nullptr, nullptr, false);
    return name;
  }
  // Runs an event of the body to its end or its error; the error's text,
  // empty for none. The work of its last run is in `work`.
  std::string RunMain(const std::string& body) {
    Start(body);
    return Finish();
  }
  std::string Finish() {
    std::string message;
    try {
      for (std::int32_t run = 0; run < 5 && !runner.stack.Empty(); ++run) {
        runner.RunEventScript(false, false);
      }
    } catch (const GameException& e) {
      message = platform::Cp932ToUtf8(e.what());
    }
    work = runner.statementBudget.WorkDone();
    return message;
  }

  // The work of the statement alone: the event runs it after a wait that
  // ends the first run, in which the locals are made.
  std::int64_t WorkOf(const std::string& setup, const std::string& statement) {
    runner.locals.Clear();
    const std::string message = RunMain(setup + "\nnext()\n" + statement);
    EXPECT_EQ(message, "") << statement;
    return work;
  }

  static constexpr const char* kMore = R"(
unit squire {
  name = 従者
  class = soldier
}
unit captain {
  name = 隊長
  class = fighter
  member = squire, squire
}
)";

  std::int64_t work = 0;

 private:
  std::int32_t events_ = 0;
};

struct WordCase {
  const char* what;
  const char* statement;  // reads the word %W (or the local @w holding it)
  std::int64_t reads;     // times it reads the whole word, at the least
};

TEST_F(WorldWorkTest, AStatementIsChargedForALongNameEveryTimeItReadsIt) {
  // Read as an argument, built into a variable's name, looked up among the
  // records or the variables, copied into a new variable: each read of a
  // word of a megabyte costs what a megabyte costs, however the word ends.
  const WordCase cases[] = {
      {"an event's end mark", "if (yet(%W)) {\n}", 3},
      {"a power or unit of the name", "if (isPlayer(%W)) {\n}", 3},
      {"a unit of the name", "if (isLeader(%W)) {\n}", 2},
      {"a war between a power of the name and another", "if (isWar(@w, kingdom)) {\n}", 3},
      {"a variable of the name", "set(%W, 1)", 3},
      {"the units of a power of the name", "storeUnitOfPower(%W, @x)", 1},
  };
  for (const WordCase& c : cases) {
    std::int64_t charged[2] = {};
    for (const std::size_t length : {std::size_t{1} << 16, std::size_t{1} << 20}) {
      const std::string word(length, 'w');
      std::string statement = c.statement;
      if (const std::size_t at = statement.find("%W"); at != std::string::npos) {
        statement.replace(at, 2, word);
      }
      data.Variables().Clear();
      charged[length == (std::size_t{1} << 20)] = WorkOf("setv(@w, " + word + ")", statement);
    }
    const std::int64_t longer = ((std::int64_t{1} << 20) - (std::int64_t{1} << 16)) / 32;
    EXPECT_GE(charged[1] - charged[0], c.reads * longer) << c.what;
  }
}

struct SearchCase {
  const char* what;
  const char* setup;      // makes @big hold n texts (each `text` long)
  const char* statement;  // searches @big
  std::int64_t perText;   // charged for each text of @big, at the least
};

TEST_F(WorldWorkTest, ASearchIsChargedForEveryTextItLooksAt) {
  // Each search below looks at every text of @big; doubling the list
  // doubles what it is charged, however little it finds.
  const SearchCase cases[] = {
      {"texts counted in an empty list", "", "if (conVar(@none, @big) > 0) {\n}", 1},
      {"items taken out of an empty stock", "", "eraseItem(@big)", 1},
      {"items taken out of lists of no type", "", "exitItem(@big)", 1},
      {"a name counted among the texts", "", "if (conVar(@big, nobody) > 0) {\n}", 1},
      {"texts taken out of a list", "setv(@a, x)", "subv(@a, @big)", 1},
      {"a definition counted among the texts", "", "pushv(@big, x, n)", 1},
  };
  for (const SearchCase& c : cases) {
    std::int64_t charged[2] = {};
    for (const std::int32_t n : {2000, 4000}) {
      std::string setup = std::string(c.setup) + "\nsetv(@big, item)\n";
      for (std::int32_t i = 1; i < n; ++i) setup += "addv(@big, item" + std::to_string(i) + ")\n";
      data.Variables().Clear();
      charged[n == 4000] = WorkOf(setup, c.statement);
    }
    EXPECT_GE(charged[1] - charged[0], 2000 * c.perText) << c.what;
  }
}

struct CopyCase {
  const char* what;
  const char* after;      // run once @big holds n texts
  const char* statement;  // copies, walks or rebuilds what holds n texts
  std::int64_t perText;   // charged for each text, at the least
};

TEST_F(WorldWorkTest, WhatIsCopiedWalkedOrRebuiltIsChargedForEveryText) {
  // Values copied into a list, a list grown into new room, a stock searched
  // node by node, a list of names built for every item, and a unit's skills
  // rebuilt or weighed with every copy of an item it was given: doubling
  // the texts doubles what the statement is charged.
  const CopyCase cases[] = {
      {"a variable's values stored in a local", "setud(sv, @big)", "storeud(sv, @c)", 4},
      {"a saved list read into a local", "setPM(pm, @big)", "storePM(pm, @c)", 4},
      {"texts appended to a new list", "", "addv(@c, @big)", 2},
      {"an item counted in the stock", "addItem(@big)", "pushItem(item5, x)", 3},
      // Each item's type read and its variable written besides.
      {"items entered in the lists of their types", "", "entryItem(@big)", 18},
      // Every copy of the item put back and sorted out again.
      {"a unit's skills rebuilt", "equip", "changeRace(king, human)", 8},
      {"a unit weighed", "equip", "pushForce(kingdom, x)", 4},
  };
  for (const CopyCase& c : cases) {
    std::int64_t charged[2] = {};
    for (const std::int32_t n : {2000, 4000}) {
      std::string setup = "setv(@big, item)\n";
      for (std::int32_t i = 1; i < n; ++i) setup += "addv(@big, item" + std::to_string(i) + ")\n";
      if (std::string(c.after) == "equip") {
        // The king is given the same item as often as the list is long (he
        // keeps those of the shorter list too).
        for (std::int32_t i = 0; i < n; ++i) Unit("king").AddItem("item", false);
      } else {
        setup += std::string(c.after) + "\n";
      }
      data.Variables().Clear();
      charged[n == 4000] = WorkOf(setup, c.statement);
    }
    EXPECT_GE(charged[1] - charged[0], 2000 * c.perText) << c.what;
  }
}

TEST_F(WorldWorkTest, ACompareOfLongTextsIsChargedByTheirBytes) {
  // 32 texts of 64 KB, each as long as the name looked for and differing
  // only at its end: every compare reads all of both.
  const std::string text(1 << 16, 't');
  std::string setup = "setv(@a, " + text + "a)\n";
  for (std::int32_t i = 0; i < 5; ++i) setup += "addv(@a, @a)\n";
  const std::int64_t charged = WorkOf(setup, "if (inVar(@a, " + text + "b)) {\n}");
  EXPECT_GE(charged, 32 * (std::int64_t{1} << 16) / 32);
}

TEST_F(WorldWorkTest, TheWorldsUnitsAreBoundedAtTheStatementThatWouldMakeMore) {
  // Blank records up to the bound but `room`; the engine's own making is
  // not held to the bound.
  struct Case {
    const char* what;
    const char* statement;
    std::size_t room;
    bool stops;
  };
  const Case cases[] = {
      {"a unit that fits", "addUnit(squire, kingdom)", 1, false},
      {"one unit more than the room", "addUnit(squire, kingdom)", 0, true},
      // The captain brings two squires: three units for a room of two.
      {"a unit whose members do not fit", "addUnit(captain, kingdom)", 2, true},
      {"a list whose last unit does not fit", "addUnit(@two, kingdom)", 1, true},
      {"a troop that does not fit", "addTroop(captain, 10, 10, 0, on)", 2, true},
  };
  std::size_t blanks = 0;
  for (const Case& c : cases) {
    // Blank records up to the bound but the room.
    while (data.units.size() < kMostUnits - c.room) AddUnit("blank" + std::to_string(blanks++));
    while (data.units.size() > kMostUnits - c.room) {
      data.units.erase("blank" + std::to_string(--blanks));
    }
    const std::size_t before = data.units.size();
    const std::string message =
        RunMain("setv(@two, squire)\naddv(@two, squire)\nnext()\n" + std::string(c.statement));
    if (c.stops) {
      EXPECT_EQ(message, platform::Cp932ToUtf8(ScriptErrorText::TooManyUnits(
                             "test.dat", 5, static_cast<std::int64_t>(kMostUnits))))
          << c.what;
      EXPECT_EQ(data.units.size(), before) << c.what;
      EXPECT_FALSE(data.HasVar("@cln_squire")) << c.what;
    } else {
      EXPECT_EQ(message, "") << c.what;
      EXPECT_EQ(data.units.size(), kMostUnits) << c.what;
    }
    data.Variables().Clear();
  }
  // The engine makes what it must (a new game, a computer power's hiring).
  while (data.units.size() < kMostUnits) AddUnit("blank" + std::to_string(blanks++));
  EXPECT_NE(data.CreateUnit("squire", nullptr, false), nullptr);
  EXPECT_GT(data.units.size(), kMostUnits);
}

TEST_F(WorldWorkTest, EveryWriteOfAScriptKeepsTheVariablesWithinTheirBound) {
  // One value fills the table but a few bytes; a statement that would make
  // a variable (a read that makes one included) stops there and makes none,
  // one that replaces a value by one as large goes on.
  struct Case {
    const char* what;
    const char* statement;
    const char* made;  // the variable it would make; null for none
  };
  const Case cases[] = {
      {"a number set", "set(fresh, 1)", "fresh"},
      {"a number added to", "add(fresh, 1)", "fresh"},
      {"a missing variable read", "if (fresh == 0) {\n}", "fresh"},
      {"an event's end mark read", "if (yet(party)) {\n}", "@evtend_party"},
      {"a war read", "if (isWar(kingdom, empire)) {\n}", "@war_empirekingdom"},
      {"a friendship set", "setDiplo(kingdom, empire, 50)", "@frd_empirekingdom"},
      {"an item stocked", "addItem(sword)", "@stockitem"},
      {"a number replaced", "set(held, 2)", nullptr},
  };
  data.SetVar("held", 1, true);
  const std::size_t filler =
      kMostVariableBytes - data.Variables().Bytes() - ScriptVariables::BytesOf("filler", "") - 100;
  data.SetVarString("filler", std::string(filler, 'f'), true);
  for (const Case& c : cases) {
    data.SetVar("held", 1, true);
    // The engine's mark of the event's start takes no room of the test's.
    data.EraseVarValues("@evtend_" + Start("next()\n" + std::string(c.statement)));
    const std::string message = Finish();
    if (c.made != nullptr) {
      EXPECT_EQ(message, platform::Cp932ToUtf8(ScriptErrorText::TooMuchData("test.dat", 3, false,
                                                                            kMostVariableBytes)))
          << c.what;
      EXPECT_FALSE(data.HasVar(c.made)) << c.what;
    } else {
      EXPECT_EQ(message, "") << c.what;
      EXPECT_EQ(Var("held"), 2) << c.what;
    }
    EXPECT_LE(data.Variables().Bytes(), kMostVariableBytes) << c.what;
  }
}

}  // namespace
}  // namespace eventtest
