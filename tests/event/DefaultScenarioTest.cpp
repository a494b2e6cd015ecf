// The default scenario's events run through the stepper without an error:
// the "world" event over several turns, with what its world-editing and
// query commands leave in the world, and every event on its own. Commands
// of subsystems not built yet are looked up and passed over.

#include <gtest/gtest.h>

#include "EventFixture.h"
#include "FakeWorld.h"
#include "WorldCommandFixture.h"
#include "event/services/WorldRecordQueries.h"
#include "script/reader/ScriptFileReader.h"
#include "script/reader/ScriptLoader.h"
#include "script/tree/ScriptDatabase.h"
#include "script/vars/TurnSource.h"
#include "support/Fixtures.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace eventtest {
namespace {

class DefaultScenarioTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    const std::string folder = (testsupport::SourceDir() / "a_default" / "script").string() + "/";
    ScriptFileReader reader(data.Database());
    reader.BeginPass(false);
    const std::vector<std::string> files = ListScriptFiles(folder);
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
      const ParseMessage error = reader.ParseFile(file);
      ASSERT_FALSE(error.has_value()) << file;
    }
    data.SetScenarioName("frontier");
    data.SetTurnSource(&turnSource);
    runner.SetTurnQueries(&turn);
    BuildRoster();
    data.SetPlayerPower(data.FindPower("altea"));
    runner.SetRecordQueries(&records);
    runner.playMode = 1;
    // Every territory is on the map, as the scenario's opening shows them.
    formerLinks_ = GetWorldLinks();
    for (const auto& [id, spot] : data.spots) links.shown.insert(id);
    SetWorldLinks(&links);
  }
  void TearDown() override {
    SetWorldLinks(formerLinks_);
    data.SetTurnSource(nullptr);
    runner.SetTurnQueries(nullptr);
    runner.SetRecordQueries(nullptr);
    EventTest::TearDown();
  }

  // The scenario's spots and then its powers, as a new game builds them.
  void BuildRoster() {
    data.InitRecordTables();
    data.spot_capacity = data.GetProperty("frontier", "spot_capacity", "scenario").number;
    for (const std::string& id :
         ListTexts(data.GetScenarioPropertyList("scenario", "frontier", "spot"))) {
      data.GetOrCreateSpot(id);
    }
    for (const std::string& id :
         ListTexts(data.GetScenarioPropertyList("scenario", "frontier", "power"))) {
      data.GetOrCreatePower(id);
    }
    ASSERT_NE(data.FindPower("altea"), nullptr);
    ASSERT_NE(data.FindPower("mist"), nullptr);
  }

  // Steps until the stack is empty, entering the battle scene whenever an
  // event battle waits for it.
  void StepAll() {
    for (int call = 0; call < 2000 && !runner.stack.Empty(); ++call) {
      runner.eventBattle = false;
      runner.RunEventScript(false, false);
    }
    EXPECT_TRUE(runner.stack.Empty());
  }

  TurnCounter turnSource;
  FakeTurn turn;
  WorldRecordQueries records;
  FakeLinks links;
  WorldLinks* formerLinks_ = nullptr;
};

TEST_F(DefaultScenarioTest, TheWorldEventRunsAtEveryTurn) {
  turn.newTurn = true;
  const std::int32_t crossroadsGain = data.FindSpot("crossroads")->gain;
  data.FindUnit("alnos")->loyalty = 80;
  for (std::int32_t t = 0; t < 12; ++t) {
    SCOPED_TRACE(t);
    turnSource.turn = t;
    runner.CallEventBlock("world", 1, false, 1);
    ASSERT_NO_THROW(StepAll());
  }
  // The opening ran at the first turn, the wanderer at the third.
  EXPECT_EQ(Var("@evtend_opening"), 1);
  EXPECT_EQ(Var("@evtend_wanderer"), 1);
  EXPECT_EQ(Var("@evtend_tenth_turn"), 1);
  // The undead power stands: it threatens from the sixth turn and has not
  // fallen.
  EXPECT_EQ(Var("@evtend_mist_threat"), 1);
  EXPECT_EQ(Var("@evtend_mist_fallen"), 0);
  // Its threat weighs its troops against the kingdom's (which has more).
  const std::int32_t mist = data.FindPower("mist")->SumSpotStrength();
  const std::int32_t altea = data.FindPower("altea")->SumSpotStrength();
  EXPECT_GT(altea, 0);
  EXPECT_GT(mist, 0);
  EXPECT_EQ(Var("altea_holds_the_line"), altea > mist ? 1 : 0) << altea << " " << mist;
  // The merchant of the fifth turn left one of his goods in stock.
  EXPECT_EQ(Var("@evtend_merchant"), 1);
  EXPECT_EQ(data.GetVarList("@stockitem").size(), 1u);
  EXPECT_EQ(Var("gift_count"), 1);

  // What the world-editing and query commands of the events left: the
  // player's figures at the opening, the strongest power named at the
  // second turn, the toll the merchant left, the undead raised at the
  // tower with their leader's new skill and the alliance's common enemy,
  // and the loyalty of the tenth turn.
  EXPECT_EQ(Var("opening_lands"), 3);
  EXPECT_EQ(Var("opening_money"), data.FindPower("altea")->money);
  EXPECT_EQ(Var("power_count"), 5);
  EXPECT_GE(Var("strongest_lands"), 1);
  EXPECT_EQ(Var("crossroads_gain"), crossroadsGain + 2);
  EXPECT_EQ(data.FindSpot("crossroads")->gain, crossroadsGain + 2);
  EXPECT_GE(Var("skeleton_count"), 2);
  const auto& skills = data.FindUnit("nephira")->skills;
  EXPECT_NE(std::find(skills.begin(), skills.end(), "raise_dead"), skills.end());
  EXPECT_EQ(data.FindVarValues("@com_altea", "mist").size(), 1u);
  EXPECT_GT(Var("talent_count"), 0);
  // Loyalty: 5 for the bridge battle (no bandit stands in this world) and 5
  // for the tenth turn.
  EXPECT_EQ(data.FindUnit("alnos")->loyalty, 90);
}

TEST_F(DefaultScenarioTest, EveryEventAndTheFightRunOnTheirOwn) {
  for (const auto& [tag, definition] : *data.Database().FindKind("event")) {
    SCOPED_TRACE(tag);
    runner.ResetEventStack();
    runner.StartEvent(tag, nullptr, nullptr, false);
    ASSERT_NO_THROW(StepAll());
  }
  runner.PushBattleScript();
  ASSERT_NO_THROW(StepAll());
}

}  // namespace
}  // namespace eventtest
