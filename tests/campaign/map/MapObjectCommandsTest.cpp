// The scenario's map commands run through the event runtime with the
// strategy map's services installed: the icons and roads they make in the
// game flow's table, and the default scenario's opening map.

#include <gtest/gtest.h>

#include <memory>

#include "MapFixture.h"
#include "campaign/map/MapServices.h"
#include "core/loop/Options.h"
#include "event/expr/ConditionFunctions.h"
#include "flow/GameEvent.h"
#include "script/reader/ScriptLoader.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "world/spot/SpotData.h"

namespace {

using maptest::MapTest;

constexpr const char* kScript = R"(
scenario s {
  showSpot(west, middle, east, nowhere)
  linkSpot(west, middle)
  linkSpot(middle, west)
  linkEscape(middle, west, 100)
  linkSpot(east, middle, road2, 64)
  linkSpot(east, far)
}
spot west {
  x = 100
  y = 100
}
spot middle {
  x = 200
  y = 100
}
spot east {
  x = 300
  y = 100
}
event unlink { hideLink(middle, west) }
event unescape { hideEscape(west, middle) }
event relink { linkSpot(west, middle) }
event hideeast { hideSpot(east, nowhere) }
spot far {
  x = 400
  y = 100
}
)";

// A game flow whose runtime runs commands, with the map's services on it.
class MapCommandsRun {
 public:
  explicit MapCommandsRun(GameData& data) : services(flow, data) {
    flow.data = &data;
    flow.commands.Build();
    BuildConditionFunctionTable();
    flow.InstallExpressions();
    services.Install(nullptr, nullptr);
  }
  ~MapCommandsRun() { flow.mapObjects.clear(); }
  // The scenario's own statements, as a new game's opening map runs them.
  void RunScenarioBlock(GameData& data) {
    flow.RunStatementsNow(
        data.GetInheritedPropertyList(data.ScenarioName(), "scenario", "block").items);
  }
  // The statements of an event, run at once.
  void Run(GameData& data, const std::string& event) {
    flow.RunStatementsNow(
        data.GetPropertyList("block", "event", event, ListMode::FirstHolder).items);
  }
  std::size_t Count(SpotElm::Kind kind) const {
    std::size_t count = 0;
    for (const auto& [name, object] : flow.mapObjects)
      count += object->GetKind() == kind && object->IsShown() ? 1 : 0;
    return count;
  }
  SpotPath* Road(const std::string& name) const {
    auto it = flow.mapObjects.find(name);
    return it == flow.mapObjects.end() ? nullptr : dynamic_cast<SpotPath*>(it->second.get());
  }

  GameEvent flow;
  MapServices services;
};

class MapObjectCommandsTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Load(kScript);
    for (const char* id : {"west", "middle", "east", "far"}) data_.GetOrCreateSpot(id);
    run = std::make_unique<MapCommandsRun>(data_);
  }
  void TearDown() override {
    run.reset();
    MapTest::TearDown();
  }
  std::unique_ptr<MapCommandsRun> run;
};

TEST_F(MapObjectCommandsTest, TheScenarioBlockMakesIconsAndRoads) {
  run->RunScenarioBlock(data_);
  const MapObjectMap& table = run->flow.mapObjects;
  // Three icons; "nowhere" is no territory and "far" was never shown.
  EXPECT_EQ(run->Count(SpotElm::Kind::Territory), 3u);
  EXPECT_EQ(FindSpotIcon(table, "far"), nullptr);
  EXPECT_EQ(table.count("nowhere"), 0u);

  // Both directions name one road; the escape road is another.
  SpotPath* road = run->Road(RoadName("west", "middle", false));
  SpotPath* escape = run->Road(RoadName("west", "middle", true));
  ASSERT_NE(road, nullptr);
  ASSERT_NE(escape, nullptr);
  EXPECT_NE(road, escape);
  EXPECT_EQ(road->GetKind(), SpotElm::Kind::Road);
  EXPECT_EQ(escape->GetKind(), SpotElm::Kind::EscapeRoad);
  EXPECT_EQ(road->image, "route");
  EXPECT_EQ(road->alpha, 255);
  EXPECT_EQ(escape->image, "route_esc");
  EXPECT_EQ(escape->alpha, 100);
  SpotPath* east = run->Road(RoadName("east", "middle", false));
  ASSERT_NE(east, nullptr);
  EXPECT_EQ(east->image, "road2");
  EXPECT_EQ(east->alpha, 64);
  EXPECT_EQ(run->Count(SpotElm::Kind::Road), 2u);
  EXPECT_EQ(run->Count(SpotElm::Kind::EscapeRoad), 1u);
  // No road to a territory without an icon.
  EXPECT_EQ(run->Road(RoadName("east", "far", false)), nullptr);

  // The runtime's road searches see the roads.
  EXPECT_NE(
      run->flow.Map().IsSpotConnected(*data_.FindSpot("west"), *data_.FindSpot("east"), false), 0);
}

TEST_F(MapObjectCommandsTest, HidingTakesIconsAndRoadsOffTheMap) {
  run->RunScenarioBlock(data_);
  SpotPath* road = run->Road(RoadName("west", "middle", false));
  SpotPath* escape = run->Road(RoadName("west", "middle", true));
  ASSERT_NE(road, nullptr);
  ASSERT_NE(escape, nullptr);

  run->Run(data_, "unlink");
  EXPECT_FALSE(road->IsShown());
  EXPECT_TRUE(escape->IsShown());
  run->Run(data_, "unescape");
  EXPECT_FALSE(escape->IsShown());
  EXPECT_EQ(run->Count(SpotElm::Kind::Road), 1u);

  // Shown again: the same road, not a second one.
  const std::size_t objects = run->flow.mapObjects.size();
  run->Run(data_, "relink");
  EXPECT_TRUE(road->IsShown());
  EXPECT_EQ(run->flow.mapObjects.size(), objects);

  run->Run(data_, "hideeast");
  EXPECT_FALSE(FindSpotIcon(run->flow.mapObjects, "east")->IsShown());
  EXPECT_EQ(run->Count(SpotElm::Kind::Territory), 2u);
}

TEST_F(MapObjectCommandsTest, ScriptsMarkRepaintAndMeasureIconsThroughTheMap) {
  run->RunScenarioBlock(data_);
  run->flow.playMode = 1;
  Load(R"(
class soldier {
  name = soldier
}
power p {
  member = west, middle
}
event marks {
  spotmark(p, 4)
  changeSpotImage(east, tower)
  pushSpotPos(west, x, y)
  spotmark(east, -1)
}
event unmark { hideSpotMark() }
event troops { addUnit(soldier, p) }
)");
  data_.GetOrCreatePower("p");
  run->Run(data_, "marks");
  Spot* west = dynamic_cast<Spot*>(FindSpotIcon(run->flow.mapObjects, "west"));
  Spot* middle = dynamic_cast<Spot*>(FindSpotIcon(run->flow.mapObjects, "middle"));
  Spot* east = dynamic_cast<Spot*>(FindSpotIcon(run->flow.mapObjects, "east"));
  ASSERT_TRUE(west && middle && east);
  EXPECT_TRUE(west->mark.shown);
  EXPECT_EQ(west->mark.kind, 4);
  EXPECT_TRUE(middle->mark.shown);
  EXPECT_FALSE(east->mark.shown);
  EXPECT_EQ(east->image, "tower");
  EXPECT_EQ(data_.FindSpot("east")->image, "tower");
  EXPECT_TRUE(east->fire.playing);
  EXPECT_TRUE(east->fire.attacker);
  EXPECT_EQ(data_.GetVar("x").number, 100);
  EXPECT_EQ(data_.GetVar("y").number, 100);
  run->Run(data_, "unmark");
  EXPECT_FALSE(west->mark.shown);

  // A unit sent to the power goes to its nearest territory with room: the
  // home (its first territory) is full, the road leads on to west.
  data_.FindSpot("middle")->capacity = 0;
  data_.FindSpot("west")->capacity = 3;
  run->Run(data_, "troops");
  EXPECT_EQ(data_.FindSpot("west")->members.count("soldier+0"), 1u);
  EXPECT_TRUE(data_.FindSpot("middle")->members.empty());
}

// The default scenario's opening statements, run through the runtime as the
// opening map runs them, make its territories and roads.
class DefaultScenarioMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(testsupport::SourceDir());
    ScenarioFolder = "a_default/";
    DefaultFolder = "a_default/";
    SetCurrentGameData(&data_);
    LoadAllScripts(data_.Database());
    data_.SetScenarioName("frontier");
    data_.InitRecordTables();
    for (const std::string& id :
         ListTexts(data_.GetScenarioPropertyList("scenario", "frontier", "spot"))) {
      data_.GetOrCreateSpot(id);
      spots_.push_back(id);
    }
  }
  void TearDown() override {
    data_.Reset();
    SetCurrentGameData(nullptr);
    cwd_.reset();
    ResetOptions();
  }
  GameData data_;
  std::vector<std::string> spots_;
  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;
};

TEST_F(DefaultScenarioMapTest, TheOpeningMapHasItsTerritoriesAndRoads) {
  MapCommandsRun run(data_);
  run.RunScenarioBlock(data_);
  EXPECT_EQ(spots_.size(), 13u);
  EXPECT_EQ(run.Count(SpotElm::Kind::Territory), spots_.size());
  for (const std::string& id : spots_) EXPECT_NE(FindSpotIcon(run.flow.mapObjects, id), nullptr);
  EXPECT_EQ(run.Count(SpotElm::Kind::Road), 19u);
  EXPECT_EQ(run.Count(SpotElm::Kind::EscapeRoad), 1u);
  // Every territory is reached from the first over the roads.
  for (const std::string& id : spots_) {
    if (id == spots_.front()) continue;
    EXPECT_EQ(
        run.flow.Map().IsSpotConnected(*data_.FindSpot(spots_.front()), *data_.FindSpot(id), false),
        1)
        << id;
  }
}

}  // namespace
