// What scripts make the world's records keep: every command that writes a
// text or a list into a unit, a power or a territory is held to the
// records' bound before it writes anything, the count of what the records
// hold stays exact through adds and erases, and a change of one entry costs
// what the entry costs, not what the record holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "WorldWorkFixture.h"
#include "core/ScriptLimitError.h"
#include "event/ScriptErrors.h"
#include "event/services/WorldRecordQueries.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/tables/RecordBytes.h"
#include "world/unit/UnitData.h"

namespace eventtest {
namespace {

class RecordBoundsTest : public WorldWorkTest {
 protected:
  void SetUp() override {
    WorldWorkTest::SetUp();
    runner.SetRecordQueries(&records_);
    ballast_ = AddUnit("ballast");
    data.RecountRecordBytes();
  }
  void TearDown() override {
    runner.SetRecordQueries(nullptr);
    WorldWorkTest::TearDown();
  }

  // The records hold all they may but `room` bytes: the ballast unit's race
  // takes the rest (a write of the engine's, which no bound holds).
  void FillBut(std::size_t room) {
    ballast_->race.clear();
    data.RecountRecordBytes();
    ballast_->race.assign(kMostRecordBytes - data.RecordBytes() - room, 'r');
    data.RecountRecordBytes();
    ASSERT_EQ(data.RecordBytes(), kMostRecordBytes - room);
  }
  // What a fresh count of the world finds; the running count is left as
  // it was.
  std::size_t Recounted() {
    const std::size_t running = data.RecordBytes();
    data.RecountRecordBytes();
    const std::size_t counted = data.RecordBytes();
    data.CountRecordBytes(running, counted);
    return counted;
  }
  static std::string Expected(std::int32_t line) {
    return platform::Cp932ToUtf8(
        ScriptErrorText::TooMuchRecordData("test.dat", line, kMostRecordBytes));
  }

  UnitData* ballast_ = nullptr;

 private:
  WorldRecordQueries records_;
};

// Every command that writes a text or a list into a record, with the text
// in @w.
const char* const kWrites[] = {
    "addSkill(king, @w)",
    "addSkill2(king, @w)",
    "equipItem(king, @w)",
    "addFriend(king, @w)",
    "changeClass(king, @w)",
    "changeRace(king, @w)",
    "addPowerMerce(kingdom, @w)",
    "addPowerStaff(kingdom, @w)",
    "changePowerName(kingdom, @w)",
    "changePowerFlag(kingdom, @w)",
    "changeSpotImage(castle, @w)",
    "changeMap(castle, @w)",
    "changeDungeon(castle, @w)",
    "addUnit(@w, kingdom)",
    // A unit named twice changes once and is counted once.
    "setv(@kk, king) addv(@kk, king) addFriend(@kk, @w)",
    "setv(@kk, king) addv(@kk, king) addSkill(@kk, @w)",
    "setv(@kk, king) addv(@kk, king) changeRace(@kk, @w)",
};

TEST_F(RecordBoundsTest, AWriteThatWouldPassTheBoundStopsAtItsStatementWithNothingWritten) {
  // 4 KB of room: a word of 8 KB passes it in every command, a short word
  // fits in every one (so that the stop is the bound's, not the command's).
  const std::string longWord(8192, 'w');
  for (const char* statement : kWrites) {
    FillBut(4096);
    const std::size_t units = data.units.size();
    const std::string message = RunMain("setv(@w, " + longWord + ")\nnext()\n" + statement);
    EXPECT_EQ(message, Expected(4)) << statement;
    EXPECT_EQ(Recounted(), kMostRecordBytes - 4096) << statement;
    EXPECT_EQ(data.units.size(), units) << statement;
    EXPECT_FALSE(data.HasVar("@cln_" + longWord)) << statement;
  }
  for (const char* statement : kWrites) {
    FillBut(4096);
    EXPECT_EQ(RunMain("setv(@w, a_word_longer_than_any_field)\nnext()\n" + std::string(statement)),
              "")
        << statement;
    EXPECT_EQ(data.RecordBytes(), Recounted()) << statement;
  }
}

TEST_F(RecordBoundsTest, OnlyATrueExcessStopsAScript) {
  // The engine takes the ballast away without telling the count, which
  // then holds more than the records do: the write that seems to pass the
  // bound is measured against a fresh count, fits, and leaves the count
  // exact.
  FillBut(1024);
  ballast_->race.clear();
  const std::string word(1 << 20, 'w');
  EXPECT_EQ(RunMain("setv(@w, " + word + ")\nnext()\naddFriend(king, @w)"), "");
  EXPECT_EQ(Unit("king").friends.count(word), 1u);
  EXPECT_EQ(data.RecordBytes(), Recounted());
}

TEST_F(RecordBoundsTest, WhatIsAddedAndErasedAgainAndAgainNeverReachesTheBound) {
  // Each pass adds a megabyte (a skill its compiled record besides) and
  // takes it away again: 200 passes write some times what the bound allows
  // and hold a few megabytes at most, with room for eight. The count
  // follows every write exactly.
  struct Case {
    const char* what;
    const char* add;
    const char* erase;
  };
  const Case cases[] = {
      {"a friend", "addFriend(king, @w)", "eraseFriend(king, @w)"},
      {"a skill", "addSkill(king, @w)", "eraseSkill(king, @w)"},
      {"a mercenary", "addPowerMerce(kingdom, @w)", "erasePowerMerce(kingdom)"},
      {"a staff name", "addPowerStaff(kingdom, @w)", "erasePowerStaff(kingdom)"},
      {"a class", "changeClass(king, @w)", "changeClass(king, fighter)"},
      {"a power's name", "changePowerName(kingdom, @w)", "changePowerName(kingdom, realm)"},
      {"a territory's map", "changeMap(castle, @w)", "changeMap(castle, plain)"},
  };
  const std::string word(1 << 20, 'w');
  for (const Case& c : cases) {
    FillBut(std::size_t{8} << 20);
    const std::string body = "setv(@w, " + word + ")\nset(i, 0)\nwhile (i < 200) {\n" + c.add +
                             "\n" + c.erase + "\nadd(i, 1)\nnext()\n}";
    EXPECT_EQ(RunMain(body), "") << c.what;
    // Five runs of forty passes each.
    for (std::int32_t more = 0; more < 40 && !runner.stack.Empty(); ++more) {
      EXPECT_EQ(Finish(), "") << c.what;
    }
    EXPECT_EQ(Var("i"), 200) << c.what;
    EXPECT_EQ(data.RecordBytes(), Recounted()) << c.what;
  }
}

TEST_F(RecordBoundsTest, UnitsMadeAndErasedAreCountedUntilTheyAreFreed) {
  // An erased unit is kept (others may point to it) and counts until the
  // end of the scene frees it.
  const std::size_t before = Recounted();
  EXPECT_EQ(RunMain("addUnit(captain, kingdom)\neraseUnitTroop(captain)"), "");
  EXPECT_EQ(data.RecordBytes(), Recounted());
  EXPECT_GT(data.RecordBytes(), before);
  data.ReleaseRetiredRecords();
  EXPECT_EQ(data.RecordBytes(), Recounted());
  EXPECT_EQ(data.RecordBytes(), before);
}

TEST_F(RecordBoundsTest, APowersMercenaryListHoldsAThousandEntries) {
  PowerData& kingdom = Power("kingdom");
  kingdom.mercenaries.assign(kMostMercenaries - 1, "soldier");
  data.RecountRecordBytes();
  EXPECT_EQ(RunMain("addPowerMerce(kingdom, soldier, squire)"),
            platform::Cp932ToUtf8(ScriptErrorText::TooManyMercenaries(
                "test.dat", 2, static_cast<std::int64_t>(kMostMercenaries))));
  EXPECT_EQ(kingdom.mercenaries.size(), kMostMercenaries - 1);
  EXPECT_EQ(RunMain("addPowerMerce(kingdom, squire)"), "");
  EXPECT_EQ(kingdom.mercenaries.size(), kMostMercenaries);
  EXPECT_EQ(kingdom.mercenaries.back(), "squire");
}

TEST_F(RecordBoundsTest, ASetOfNamesHoldsItsBoundAndNamesAlreadyThereCostNothing) {
  struct Case {
    const char* what;
    std::set<std::string>* set;
    std::size_t most;
    const char* command;  // given the names after the record's
    const char* list;     // the list's name in the message (UTF-8)
  };
  const Case cases[] = {
      {"staff", &Power("kingdom").staff, kMostStaff, "addPowerStaff(kingdom, ",
       "勢力のリーダーにできる種族とクラスが"},
      {"friends", &Unit("king").friends, kMostFriends, "addFriend(king, ",
       "ユニットの仲間の名前が"},
  };
  for (const Case& c : cases) {
    c.set->clear();
    for (std::size_t i = 0; i + 1 < c.most; ++i) c.set->insert("n" + std::to_string(i));
    data.RecountRecordBytes();
    // Two new names pass the bound by one: nothing is written.
    EXPECT_EQ(RunMain(std::string(c.command) + "n0, x, y)"),
              platform::Cp932ToUtf8(ScriptErrorText::TooLongList(
                  "test.dat", 2, c.list, static_cast<std::int64_t>(c.most))))
        << c.what;
    EXPECT_EQ(c.set->size(), c.most - 1) << c.what;
    // A name the set holds adds nothing, a new one fills it.
    EXPECT_EQ(RunMain(std::string(c.command) + "n0, n1, x)"), "") << c.what;
    EXPECT_EQ(c.set->size(), c.most) << c.what;
    EXPECT_EQ(RunMain(std::string(c.command) + "n2)"), "") << c.what;
    EXPECT_EQ(c.set->size(), c.most) << c.what;
    c.set->clear();
  }
}

TEST_F(RecordBoundsTest, AChangeOfOneEntryCostsWhatTheEntryCosts) {
  // A record that holds forty times as much is changed for about the same
  // work: nothing is copied, rebuilt or walked whole for one entry.
  struct Case {
    const char* what;
    void (*fill)(UnitData& king, PowerData& kingdom, std::int32_t n);
    const char* statement;
  };
  const Case cases[] = {
      {"a friend added to many",
       [](UnitData& king, PowerData&, std::int32_t n) {
         for (std::int32_t i = 0; i < n; ++i) king.friends.insert("f" + std::to_string(i));
       },
       "addFriend(king, newcomer)"},
      {"a friend erased from many",
       [](UnitData& king, PowerData&, std::int32_t n) {
         for (std::int32_t i = 0; i < n; ++i) king.friends.insert("f" + std::to_string(i));
       },
       "eraseFriend(king, f7)"},
      {"a staff name added to many",
       [](UnitData&, PowerData& kingdom, std::int32_t n) {
         for (std::int32_t i = 0; i < n; ++i) kingdom.staff.insert("s" + std::to_string(i));
       },
       "addPowerStaff(kingdom, newcomer)"},
      {"a mercenary added to many",
       [](UnitData&, PowerData& kingdom, std::int32_t n) {
         kingdom.mercenaries.assign(static_cast<std::size_t>(n) / 100, "soldier");
       },
       "addPowerMerce(kingdom, squire)"},
  };
  for (const Case& c : cases) {
    std::int64_t charged[2] = {};
    // Forty times within the lists' bounds (kMostFriends, kMostStaff).
    for (const std::int32_t n : {20, 800}) {
      Unit("king").friends.clear();
      Power("kingdom").staff.clear();
      Power("kingdom").mercenaries.clear();
      c.fill(Unit("king"), Power("kingdom"), n);
      data.RecountRecordBytes();
      charged[n == 800] = WorkOf("", c.statement);
    }
    EXPECT_LT(charged[1] - charged[0], 100) << c.what;
  }
}

TEST_F(RecordBoundsTest, SkillsGivenTogetherArePutInOrderOnce) {
  // The skills of one statement are put in their normal form once for the
  // unit: four times the skills cost some four times the work, not
  // sixteen, and the list is the one putting it in order after each skill
  // would give.
  std::int64_t charged[2] = {};
  for (const std::int32_t n : {1000, 4000}) {
    Unit("king").skills.clear();
    Unit("king").backItems.clear();
    std::string setup = "setv(@s, skill0)\n";
    for (std::int32_t i = 1; i < n; ++i) setup += "addv(@s, skill" + std::to_string(i) + ")\n";
    charged[n == 4000] = WorkOf(setup, "addSkill(king, @s)");
  }
  EXPECT_LT(charged[1], 6 * charged[0]);

  Load(R"(
skill blade {
  fkey = edge*1
  sortkey = 2
}
skill sabre {
  fkey = edge*3
  sortkey = 0
}
skill knife {
  fkey = edge*3
  sortkey = 0
}
skill bow {
  sortkey = 1
}
)");
  UnitData& king = Unit("king");
  king.skills = {"bow"};
  king.backItems.clear();
  EXPECT_EQ(RunMain("setv(@s, blade)\naddv(@s, sabre)\naddv(@s, knife)\naddv(@s, bow)\n"
                    "addSkill(king, @s)"),
            "");
  std::vector<std::string> oneByOne = {"bow"};
  for (const char* skill : {"blade", "sabre", "knife", "bow"}) {
    oneByOne.push_back(skill);
    data.NormalizeSkillList(oneByOne);
  }
  EXPECT_EQ(king.skills, oneByOne);
  EXPECT_EQ(king.skills, (std::vector<std::string>{"sabre", "bow"}));
  EXPECT_EQ(king.backItems, (std::vector<std::string>{"blade", "sabre", "knife", "bow"}));
}

}  // namespace
}  // namespace eventtest
