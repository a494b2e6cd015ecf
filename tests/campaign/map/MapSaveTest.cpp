// A save file with strategy-map objects: the game flow's links write the
// flow's table into the save's map-object section and read it back into
// fresh territory icons and roads over the loaded records, with the factory
// the strategy map's services install.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MapFixture.h"
#include "campaign/map/MapServices.h"
#include "flow/GameEvent.h"
#include "flow/WorldFlowLinks.h"
#include "flow/turn/GameCtrl.h"
#include "script/save/LoadException.h"
#include "world/game/SaveHeader.h"
#include "world/spot/SpotData.h"

namespace {

using maptest::MapTest;

constexpr const char* kScript = R"(
scenario s {
}
spot plain {
  x = 100
  y = 100
}
spot big {
  x = 200
  y = 100
  big = 48
}
spot far {
  x = 400
  y = 100
}
)";

class MapSaveTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Load(kScript);
    for (const char* id : {"plain", "big", "far"}) Icon(id);
    At("plain")->Show(false);
    At("far")->Show(false);
    Link("plain", "far");
    Link("big", "far", true, 7)->Hide();
    // The flow's table takes the objects as they are.
    flow.mapObjects.swap(table_);
    services.Install(nullptr, &links);
    SetGameFlowLinks(&links);
    folder = std::filesystem::temp_directory_path() /
             ("map_save_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    SetGameFlowLinks(nullptr);
    flow.mapObjects.clear();
    std::filesystem::remove_all(folder);
    MapTest::TearDown();
  }
  std::string Section() const {
    std::ostringstream out;
    SaveMapObjects(flow.mapObjects, out);
    return out.str();
  }
  std::string Path(const char* name) const { return (folder / name).string(); }

  GameEvent flow;
  GameCtrl turns;
  WorldFlowLinks links{flow, turns};
  MapServices services{flow, data_};
  std::filesystem::path folder;
};

TEST_F(MapSaveTest, TheMapObjectsComeBackWithTheSave) {
  const std::string saved = Section();
  data_.SaveGame(Path("one.sav"), BuildSaveHeader(data_));
  // Play goes on: a road is hidden, an icon is dropped.
  flow.mapObjects.at("plain+far")->Hide();
  flow.mapObjects.erase("big");

  data_.CheckSaveFile(Path("one.sav"));
  data_.LoadGame(Path("one.sav"));
  ASSERT_EQ(flow.mapObjects.size(), 5u);
  EXPECT_FALSE(flow.mapObjectsMissing);
  EXPECT_EQ(Section(), saved);
  // The icons stand for the loaded records.
  auto* plain = static_cast<Spot*>(FindSpotIcon(flow.mapObjects, "plain"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->spot, data_.FindSpot("plain"));
  EXPECT_TRUE(plain->IsShown());
  EXPECT_TRUE(flow.mapObjects.at("plain+far")->IsShown());
  EXPECT_TRUE(flow.mapObjects.at("far+big_esc")->IsEscapeRoad());

  // Saved again: the same section.
  data_.SaveGame(Path("two.sav"), BuildSaveHeader(data_));
  data_.LoadGame(Path("two.sav"));
  EXPECT_EQ(Section(), saved);
}

TEST_F(MapSaveTest, WithoutTheMapsFactoryASectionWithEntriesFailsTheLoad) {
  data_.SaveGame(Path("one.sav"), BuildSaveHeader(data_));
  links.SetMapObjectFactory(nullptr);
  EXPECT_THROW(data_.CheckSaveFile(Path("one.sav")), LoadException);
}

TEST_F(MapSaveTest, ASaveWithoutMapObjectsLoadsAnEmptyMap) {
  flow.mapObjects.clear();
  data_.SaveGame(Path("empty.sav"), BuildSaveHeader(data_));
  Icon("plain");
  flow.mapObjects.swap(table_);
  data_.LoadGame(Path("empty.sav"));
  EXPECT_TRUE(flow.mapObjects.empty());
}

}  // namespace
