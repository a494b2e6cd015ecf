// The commands of the view, the ring marks and the strategy windows: where
// a scroll or a jump goes for each kind of target, the origin a scroll
// keeps for backScroll, the unit the view follows, the marks by territory,
// unit and power, and what the window commands ask of the windows.

#include <gtest/gtest.h>

#include "WorldCommandFixture.h"
#include "core/view/Chara.h"
#include "event/ScriptErrors.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace eventtest {
namespace {

// Runs short statements against the fixture's world and compares the calls recorded by the screen,
// map and window fakes with the expected texts. ScreenCalls and MapCalls each empty their record
// first, require that the run gave no error, and return what was asked. Tests that expect an
// error, or that look at the runner or the variables afterwards, call Run directly. The fixture
// starts in play mode 1, and a test that needs the other behaviour sets runner.playMode to 2
// itself.
class ViewCommandsTest : public WorldCommandTest {
 protected:
  void SetUp() override {
    WorldCommandTest::SetUp();
    BuildWorld();
    // Width 33 and height 41 are odd, so the centre is rounded down: (500 + 533) / 2 = 516 and
    // (600 + 641) / 2 = 620, the point the scroll cases expect.
    sprite.rect = {500, 600, 533, 641};
  }
  // The view calls the statements made (the event's own end, which closes
  // the message and may fade, left out).
  std::vector<std::string> ScreenCalls(const std::string& statements) {
    screen.calls.clear();
    EXPECT_EQ(Run(statements), "") << statements;
    std::vector<std::string> calls = screen.calls;
    std::erase_if(calls, [](const std::string& call) {
      return call == "end-all" || call.rfind("fade ", 0) == 0;
    });
    return calls;
  }
  std::vector<std::string> MapCalls(const std::string& statements) {
    map.calls.clear();
    EXPECT_EQ(Run(statements), "") << statements;
    return map.calls;
  }
  using Calls = std::vector<std::string>;
  // Battle units are given its address as their sprite, and the focus test compares followTarget
  // with that same address.
  Chara sprite;
};

TEST_F(ViewCommandsTest, AScrollCentresItsTargetAndKeepsTheOriginForBackScroll) {
  EXPECT_EQ(ScreenCalls("backScroll()"), Calls{"scroll 0 0"});
  screen.origin = {10, 20};
  EXPECT_EQ(ScreenCalls("scroll(castle)"), Calls{"scroll-centre 100 100"});
  screen.origin = {70, 80};
  // scroll2 moves the view without saving: the origin is 70 80 by now, yet the backScroll below
  // returns to the 10 20 that scroll(castle) kept.
  EXPECT_EQ(ScreenCalls("scroll2(town)"), Calls{"scroll-centre 300 100"});
  EXPECT_EQ(ScreenCalls("backScroll()"), Calls{"scroll 10 20"});
  // A target that is nothing still saves the origin.
  EXPECT_EQ(ScreenCalls("scroll(nothing) backScroll()"), Calls{"scroll 70 80"});
}

TEST_F(ViewCommandsTest, TargetsAreIconsBattleUnitsAndUnitRecordsInThatOrder) {
  battle.units.push_back({"knight+2", 2, false});
  battle.units.back().sprite = &sprite;
  runner.playMode = 2;
  // The bare name knight reaches the battle unit knight+2, since the record knight stands in no
  // territory. The king has no battle unit, so his record leads to castle, where he is a member.
  // The numbers after castle change nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"scroll(300, 200)", "scroll-centre 400 300"},
      {"locate(300, 200)", "jump-centre 400 300"},
      {"locate(castle, 5, 6)", "jump-centre 100 100"},
      {"scroll(knight+2)", "scroll-centre 516 620"},
      {"scroll(knight)", "scroll-centre 516 620"},
      {"scroll(king)", "scroll-centre 100 100"},
  };
  for (const auto& [statement, call] : cases)
    EXPECT_EQ(ScreenCalls(statement), Calls{call}) << statement;
  EXPECT_EQ(ScreenCalls("locate(nothing)"), Calls{});
}

TEST_F(ViewCommandsTest, ZoomOutsideTheStrategyMapAndTheScrollsEasing) {
  // Still in play mode 1, where zoom is dropped without an error.
  EXPECT_EQ(ScreenCalls("zoom(150)"), Calls{});
  runner.playMode = 2;
  EXPECT_EQ(ScreenCalls("zoom(150) scrollSpeed(12)"), (Calls{"zoom 150", "easing 12"}));
  EXPECT_EQ(Run("zoom(far)"), "zoom" + ScriptErrorText::ArgumentKind());
}

TEST_F(ViewCommandsTest, TheViewFollowsALivingBattleUnitUntilFocusIsCleared) {
  battle.units.push_back({"soldier+1", 2, true});
  battle.units.back().sprite = &sprite;
  // Unlike scroll(knight) above, focus needs the full id: soldier alone does not find soldier+1.
  Run("focus(soldier)");
  EXPECT_EQ(runner.followTarget, nullptr);
  Run("focus(soldier+1)");
  EXPECT_EQ(runner.followTarget, &sprite);
  Run("focus()");
  EXPECT_EQ(runner.followTarget, nullptr);
}

TEST_F(ViewCommandsTest, MarksByTerritoryUnitAndPower) {
  // Without a number the mark is of kind 3. A power stands for all its territories, where -1
  // starts a battle with the attacker flag and -2 without it. A list entry that names nothing is
  // passed over, and hideSpotMark clears all marks even when given a name.
  const std::pair<const char*, Calls> cases[] = {
      {"spotmark(castle)", {"mark castle 3"}},
      {"showSpotMark(king, 2)", {"mark castle 2"}},
      {"spotmark(kingdom, -1)", {"battle castle attacker", "battle town attacker"}},
      {"setv(@m, empire) addv(@m, nothing) spotmark(@m, -2)", {"battle fort defender"}},
      {"spotmark()", {"clear-marks"}},
      {"hideSpotMark(castle)", {"clear-marks"}},
  };
  for (const auto& [statement, calls] : cases) EXPECT_EQ(MapCalls(statement), calls) << statement;
  runner.playMode = 2;
  EXPECT_EQ(MapCalls("spotmark(castle) hideSpotMark()"), Calls{});
}

TEST_F(ViewCommandsTest, TheWindowCommands) {
  Run("worldskin() showDungeon(town) reloadMenu() reloadMenu(all)");
  EXPECT_EQ(map.calls, Calls{"light"});
  EXPECT_EQ(windows.calls, (Calls{"dungeon town", "refresh", "refresh-more"}));
  Run("showPolitics(on) showCamp(off)");
  // The variables say what is hidden, so on stores 0 and off stores 1.
  EXPECT_EQ(data.GetVar("@politics_hide").number, 0);
  EXPECT_EQ(data.GetVar("@camp_hide").number, 1);
  // ON in capitals does not count as on, so the 0 left by the run above turns into 1.
  Run("showPolitics(ON)");
  EXPECT_EQ(data.GetVar("@politics_hide").number, 1);
  // Cleared first, so that the true checked below can only come from resetZone.
  data.SetZonesOff(false);
  Run("resetZone()");
  EXPECT_TRUE(data.ZonesOff());
  EXPECT_EQ(data.GetVar("@mode_nozone").number, 1);
}

TEST_F(ViewCommandsTest, ThePoliticsEventsEndTakesTheErasedPoliticsUnitsOut) {
  Load(
      "unit clerk {\n  class = soldier\n  politics = erase\n}\n"
      "unit scribe {\n  class = soldier\n}");
  for (const char* unit : {"clerk", "scribe"}) {
    data.CreateUnit(unit, nullptr, false);
    Spot("town").members.insert(unit);
  }
  windows.gridSpot = "town";
  Load("event politics {\n  ppl1()\n  addv(trace, after)\n}");
  // Stepped by hand, not through Run, so that the town can be checked between ppl1 and the addv
  // that follows it.
  runner.StartEvent("politics", nullptr, nullptr, false);
  runner.RunEventScript(false, false);
  // The command stops the stepper for the frame.
  EXPECT_EQ(Trace(), "");
  EXPECT_EQ(Members("town"), "scribe");
  EXPECT_EQ(windows.calls, Calls{"politics"});
  RunToEnd();
  EXPECT_EQ(Trace(), "after");
}

}  // namespace
}  // namespace eventtest
