// The commands that open a war's battle: the battle's title, the pictures of
// the defenders' named leaders, the zoom, one announcement for each army
// that another power sent (never for the defender's own), and the end of
// the opening.

#include <gtest/gtest.h>

#include "WorldCommandFixture.h"
#include "core/image/PictureCache.h"
#include "event/services/StageServices.h"
#include "script/GameData.h"
#include "script/tree/ScriptElement.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace eventtest {
namespace {

class PictureStage : public StageServices {
 public:
  void ShowPictureSequence(const std::vector<std::string>& units, std::int32_t side) override {
    std::string call = "pictures " + std::to_string(side);
    for (const std::string& unit : units) call += " " + unit;
    calls.push_back(call);
  }
  void OpenMiniMap() override { calls.push_back("minimap"); }
  std::vector<std::string> calls;
};

class BattleOpeningCommandsTest : public WorldCommandTest {
 protected:
  void SetUp() override {
    WorldCommandTest::SetUp();
    BuildWorld(R"(
unit scout {
  name = 斥候
  class = soldier
  talent = on
  picture = scout_pic
}
unit archer {
  name = 弓兵
  class = soldier
  talent = on
  picture = archer_pic
}
unit guard {
  name = 衛兵
  class = soldier
  talent = on
  picture = guard_pic
}
spot glade {
  name = 森
  member = scout
}
power tribe {
  master = scout
  member = glade
}
)");
    data.GetOrCreateSpot("glade");
    data.GetOrCreatePower("tribe");
    links.shown.insert("glade");
    runner.SetStageServices(&stage);
    // The empire attacks the kingdom's castle from its fort.
    runner.battleSpot = &Spot("castle");
    runner.defenderPower = &Power("kingdom");
    runner.attackerPower = &Power("empire");
    runner.armies.AddLeader(&Spot("fort"), &Unit("rival"));
    runner.playMode = 2;
  }
  void TearDown() override {
    FullbodyDetail = false;
    runner.SetStageServices(nullptr);
    WorldCommandTest::TearDown();
  }

  // The statements of the opening's list after one stepper call of pb4:
  // each as its name and its arguments. The event is read once: every
  // opening starts the same list again, which the arrivals appended to the
  // running frame must leave as it was.
  std::vector<std::string> Arrivals() {
    if (!arrivalsLoaded_) Load("event arrivals {\n pb4()\n}\n");
    arrivalsLoaded_ = true;
    runner.StartEvent("arrivals", nullptr, nullptr, false);
    runner.RunEventScript(false, false);
    std::vector<std::string> statements;
    for (const auto& element : runner.stack.Statements(runner.stack.Top())) {
      const auto* command = dynamic_cast<const ScriptFunc*>(element.get());
      if (command == nullptr || command->name == "pb4") continue;
      std::string text = command->name;
      for (const auto& arg : command->args) {
        if (const auto* word = dynamic_cast<const ExpresString*>(arg.get())) {
          text += " " + word->text;
        } else if (const auto* number = dynamic_cast<const ExpresNum*>(arg.get())) {
          text += " " + std::to_string(number->value);
        }
      }
      statements.push_back(text);
    }
    runner.ResetEventStack();
    return statements;
  }
  // A new troop leader of the definition.
  UnitData& NewUnit(const std::string& definition) {
    UnitData& unit = *data.CreateUnit(definition, nullptr, false);
    unit.troopLeader = true;
    return unit;
  }
  using Texts = std::vector<std::string>;
  PictureStage stage;

 private:
  bool arrivalsLoaded_ = false;
};

TEST_F(BattleOpeningCommandsTest, TheTitleNamesTheSpotTheDefenderAndTheAttacker) {
  const std::string sides = Power("kingdom").GetName() + Cp(" ｖｓ ") + Power("empire").GetName();
  EXPECT_EQ(Run("pb2()"), "");
  EXPECT_EQ(screen.calls.front(), "dialog " + Cp("城の戦い\n") + sides + "  1 25");
  screen.calls.clear();
  runner.castleFlags[0] = true;
  EXPECT_EQ(Run("pb2()"), "");
  EXPECT_EQ(screen.calls.front(), "dialog " + Cp("城の攻城戦\n") + sides + "  1 25");
  // A dungeon floor is announced instead.
  screen.calls.clear();
  battle.dungeon = "ruins";
  battle.floor = 2;
  EXPECT_EQ(Run("pb2()"), "");
  EXPECT_EQ(screen.calls.front(), "dialog ruins 2  1 25");
}

TEST_F(BattleOpeningCommandsTest, TheZoomOutAndInAndTheEndOfTheOpening) {
  EXPECT_EQ(Run("pb1() pb3()"), "");
  const Texts zooms = {screen.calls[0], screen.calls[1]};
  EXPECT_EQ(zooms, (Texts{"zoom 150", "zoom 0"}));
  EXPECT_EQ(stage.calls, Texts{"minimap"});
  EXPECT_EQ(runner.openingCounter, 0);
  // pb44 lets the stepper go on: the next statement runs in the same call.
  Load("event ending {\n pb44()\n set(after, 1)\n next()\n}\n");
  runner.StartEvent("ending", nullptr, nullptr, false);
  runner.RunEventScript(false, false);
  EXPECT_EQ(runner.openingCounter, 1);
  EXPECT_EQ(Var("after"), 1);
  runner.ResetEventStack();
}

TEST_F(BattleOpeningCommandsTest, NamedDefendersShowTheirPicturesOnlyWithFullBodyDetail) {
  Spot("castle").AddTroop(NewUnit("archer"));
  Spot("castle").AddTroop(NewUnit("guard"));
  EXPECT_EQ(Run("pb1()"), "");
  EXPECT_EQ(stage.calls, Texts{"minimap"});
  FullbodyDetail = true;
  stage.calls.clear();
  EXPECT_EQ(Run("pb1()"), "");
  // The king has no picture; archer and guard are dealt to the two lists.
  EXPECT_EQ(stage.calls, (Texts{"minimap", "pictures 1 archer", "pictures 0 guard"}));
}

TEST_F(BattleOpeningCommandsTest, AWarWithoutReinforcementsOnlyEndsTheOpening) {
  EXPECT_EQ(Arrivals(), Texts{"pb44"});
  // The defender's own armies from its other territories are not announced.
  runner.armies.AddLeader(&Spot("town"), &NewUnit("archer"));
  runner.reinforcements.Set(&Spot("town"), {&Power("kingdom"), true});
  EXPECT_EQ(Arrivals(), Texts{"pb44"});
}

TEST_F(BattleOpeningCommandsTest, EachSentArmyIsAnnouncedAtItsFirstLeader) {
  runner.armies.AddLeader(&Spot("glade"), &Unit("scout"));
  runner.reinforcements.Set(&Spot("glade"), {&Power("tribe"), true});
  // A mercenary army: an empty territory whose icon is hidden.
  SpotData* spare = data.NextSpareSpot();
  UnitData& archer = NewUnit("archer");
  runner.armies.AddLeader(spare, &archer);
  runner.reinforcements.Set(spare, {data.neutralPower.get(), false});
  const std::string tribe = Power("tribe").GetName();
  const std::string empire = Power("empire").GetName();
  EXPECT_EQ(Arrivals(),
            (Texts{"scroll scout", "wait",
                   "dialog scout " + Cp("森から") + tribe + Cp("\nの援軍が到着しました"),
                   "scroll archer", "wait",
                   "dialog archer " + Cp("弓兵が") + empire + Cp("陣営で\n参戦しました"), "pb44"}));
  // With full-body pictures each announcement first slides the leaders'
  // pictures in, one per list.
  FullbodyDetail = true;
  runner.reinforcements.Erase(spare);
  runner.armies.AddLeader(&Spot("glade"), &NewUnit("guard"));
  runner.armies.AddLeader(&Spot("glade"), &NewUnit("archer"));
  EXPECT_EQ(Arrivals(),
            (Texts{"scroll scout", "wait", "cutin scout_pic 8 0", "cutin guard_pic 8 1",
                   "dialog scout " + Cp("森から") + tribe + Cp("\nの援軍が到着しました"), "pb44"}));
}

TEST_F(BattleOpeningCommandsTest, ManyArmiesAreAllAnnounced) {
  // More statements than one battle of the old statement pools could hold.
  for (int i = 0; i < 120; ++i) {
    SpotData* origin = data.NextSpareSpot();
    if (runner.armies.Find(origin) != nullptr) origin = &Spot("glade");
    runner.armies.AddLeader(origin, &NewUnit("archer"));
    runner.reinforcements.Set(origin, {&Power("tribe"), true});
  }
  const Texts statements = Arrivals();
  EXPECT_GT(statements.size(), 150u);
  EXPECT_EQ(statements.back(), "pb44");
}

}  // namespace
}  // namespace eventtest
