// A save file with strategy-map objects: the game flow's links write the
// flow's table into the save's map-object section and read it back into
// fresh territory icons and roads over the loaded records, with the factory
// the strategy map's services install.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "campaign/map/MapCommands.h"
#include "campaign/map/MapServices.h"
#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "core/files/Scramble.h"
#include "flow/GameEvent.h"
#include "flow/WorldFlowLinks.h"
#include "flow/turn/GameCtrl.h"
#include "platform/sys/Files.h"
#include "script/save/LoadException.h"
#include "script/save/SaveReadBounds.h"
#include "script/save/SaveStream.h"
#include "world/game/SaveHeader.h"
#include "world/spot/SpotData.h"

namespace {

using maptest::Int;
using maptest::MapTest;
using maptest::Str;

// Checks that map icons and roads survive a trip through a save file, and that a bad file changes
// nothing. The fixture fills a table with three icons and two roads, hands it to the game flow and
// registers the flow's links, so that saving and loading the game data reaches that table. Tests
// then compare the map-object section written before and after a load, feed in hand-built sections
// that must be refused, and try the limits on the number of objects.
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
  // The order matters: icons and roads are built in table_, which is then swapped into the flow,
  // so table_ is empty once this returns and Icon() no longer files into the flow's table.
  void SetUp() override {
    MapTest::SetUp();
    Load(kScript);
    for (const char* id : {"plain", "big", "far"}) Icon(id);
    // The argument does not hide the icon: plain counts as shown afterwards. With big left unshown
    // and the escape road hidden below, the section holds both states for icons and for roads.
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
  // The links are unregistered while they still exist, and the icons are dropped before the base
  // class tears down, because they point at records in data_.
  void TearDown() override {
    SetGameFlowLinks(nullptr);
    flow.mapObjects.clear();
    std::filesystem::remove_all(folder);
    MapTest::TearDown();
  }
  // Writes the live table as text, so two maps can be compared with one string comparison.
  std::string Section() const {
    std::ostringstream out;
    SaveMapObjects(flow.mapObjects, out);
    return out.str();
  }
  std::string Path(const char* name) const { return (folder / name).string(); }

  GameEvent flow;
  GameCtrl turns;
  // Holds references to flow and turns, as services does to flow and data_; both must stay
  // declared after what they refer to, so that they are destroyed first.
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
  // Linked as big, far but filed as far+big_esc: the key does not follow the order of the
  // arguments.
  EXPECT_TRUE(flow.mapObjects.at("far+big_esc")->IsEscapeRoad());

  // Saved again: the same section.
  data_.SaveGame(Path("two.sav"), BuildSaveHeader(data_));
  data_.LoadGame(Path("two.sav"));
  EXPECT_EQ(Section(), saved);
}

TEST_F(MapSaveTest, AMapSectionNamingWhatTheFilesRecordsLackLeavesTheWorldAsItWas) {
  data_.SaveGame(Path("good.sav"), BuildSaveHeader(data_));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(platform::ReadFile(Path("good.sav"), bytes, SIZE_MAX));
  bytes.resize(DescrambleData(bytes.data(), bytes.size()));
  const std::string good(bytes.begin(), bytes.end());
  // Searched from the end, since the same text could also occur earlier in the file; everything
  // before this offset is kept for the bad files.
  const std::size_t mapSection = good.rfind(Str("00000000"));
  ASSERT_NE(mapSection, std::string::npos);
  const std::string ends = Str("22222222") + Str("33333333");
  // Icons follow the opening mark, roads follow 11111111, and each entry starts with its table
  // key. In the last case a road filed under the key far takes the place of that icon, so the next
  // road, plain+far, finds a road where it needs a territory.
  const struct {
    const char* what;
    std::string section;
  } cases[] = {
      {"a territory no record names",
       Str("00000000") + Str("plain") + Str("gone") + Int(1) + Str("11111111") + ends},
      {"a road to a territory not in the section",
       Str("00000000") + Str("plain") + Str("plain") + Int(1) + Str("11111111") + Str("plain+far") +
           Str("plain+far") + Int(1) + Str("plain") + Str("far") + Str("route") + Int(255) + ends},
      {"a road whose end was replaced by a road",
       Str("00000000") + Str("plain") + Str("plain") + Int(1) + Str("far") + Str("far") + Int(1) +
           Str("11111111") + Str("far") + Str("far") + Int(1) + Str("plain") + Str("far") +
           Str("route") + Int(255) + Str("plain+far") + Str("plain+far") + Int(1) + Str("plain") +
           Str("far") + Str("route") + Int(255) + ends},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Descrambling left only the content, so room for the scramble header has to be put back in
    // front before scrambling again.
    std::string bad =
        std::string(ScrambleHeaderSize, '\0') + good.substr(0, mapSection) + c.section;
    ScrambleData(reinterpret_cast<std::uint8_t*>(bad.data()), bad.size());
    std::ofstream(Path("bad.sav"), std::ios::binary) << bad;
    // Play went on after the good save: the loaded world must not show.
    data_.SetVar("@marker", 7, true);
    const std::string section = Section();
    EXPECT_THROW(data_.CheckSaveFile(Path("bad.sav")), LoadException);
    EXPECT_THROW(data_.LoadGame(Path("bad.sav")), LoadException);
    EXPECT_EQ(data_.GetVar("@marker").number, 7);
    EXPECT_EQ(Section(), section);
    auto* plain = static_cast<Spot*>(FindSpotIcon(flow.mapObjects, "plain"));
    ASSERT_NE(plain, nullptr);
    // The icon must still point at the live record, not at one read from the refused file.
    EXPECT_EQ(plain->spot, data_.FindSpot("plain"));
  }
  // The good file still loads.
  data_.LoadGame(Path("good.sav"));
  // The marker was set after the good save, so a real load takes it away.
  EXPECT_EQ(data_.GetVar("@marker").number, 0);
}

TEST_F(MapSaveTest, TheObjectsCountAgainstTheReadersBound) {
  const std::string saved = Section();  // three icons and two roads
  const KnownSpotCheck known = [&](const std::string& id) { return data_.FindSpot(id) != nullptr; };
  SaveReadBounds::Amounts most{};
  for (const std::uint64_t allowed : {4u, 5u}) {
    for (const bool skip : {true, false}) {
      SCOPED_TRACE(std::to_string(allowed) + (skip ? " checked" : " loaded"));
      // The table has five objects: a bound of 4 must stop the reader and a bound of 5 must just
      // suffice, both when only checking and when loading. The bound reaches the reader through
      // the stream, as the call below is not given it.
      most[static_cast<std::size_t>(SaveBound::MapObjects)] = allowed;
      std::istringstream in(saved);
      const SaveReadBounds bounds(in, most);
      if (allowed < 5) {
        EXPECT_THROW(links.LoadMapObjects(in, skip, known), SaveBoundExceeded);
      } else {
        links.LoadMapObjects(in, skip, known);
        EXPECT_EQ(bounds.Taken(SaveBound::MapObjects), 5u);
      }
    }
  }
  EXPECT_EQ(Section(), saved);
}

TEST_F(MapSaveTest, RoadsPastTheObjectsASaveHoldsAreNotMadeAndTheMapAtTheBoundLoads) {
  // 91 more territories and a road and an escape road between pairs of
  // them until the table holds what a save holds.
  std::vector<std::string> ids;
  for (int i = 0; i < 91; ++i) {
    ids.push_back("t" + std::to_string(i));
    SpotData* record = data_.GetOrCreateSpot(ids.back());
    // Filed directly, because Icon() would put it into table_ instead of the flow's table.
    FileMapObject(flow.mapObjects, std::make_unique<Spot>(*record, nullptr), record->id);
  }
  std::size_t a = 0;
  std::size_t b = 1;
  // Each pair gets a road, then an escape road, before b moves on: t0-t1 twice, t0-t2 twice, up to
  // t0-t90, then t1-t2. The 91 names give 4095 pairs and so 8190 roads; with the 96 objects
  // already there the table can reach 8286, and the bound must lie below that.
  for (bool escape = false; flow.mapObjects.size() < kMostMapObjects;) {
    ASSERT_NE(LinkSpots(flow.mapObjects, data_, nullptr, ids[a], ids[b], escape, "", {}), nullptr);
    escape = !escape;
    if (!escape && ++b == ids.size()) b = ++a + 1;
  }
  // One more is not made; a script is stopped; a road that exists is
  // shown again as before.
  const std::string& first = ids[a];
  // The pair of ids[a] and the last name ends its row, so its escape road is still unmade wherever
  // the loop stopped.
  const std::string& fresh = ids[ids.size() - 1];
  EXPECT_EQ(LinkSpots(flow.mapObjects, data_, nullptr, first, fresh, true, "", {}), nullptr);
  // An open meter stands for a running script, where the refusal throws instead of returning null.
  // The budget is huge, so the throw comes from the full table and not from spent work.
  WorkMeter::Open(
      std::int64_t{1} << 40, [](void*) {}, nullptr);
  EXPECT_THROW(LinkSpots(flow.mapObjects, data_, nullptr, first, fresh, true, "", {}),
               ScriptLimitError);
  EXPECT_NE(LinkSpots(flow.mapObjects, data_, nullptr, ids[0], ids[1], false, "", {}), nullptr);
  WorkMeter::Close();
  EXPECT_EQ(flow.mapObjects.size(), kMostMapObjects);

  const std::string saved = Section();
  data_.SaveGame(Path("full.sav"), BuildSaveHeader(data_));
  data_.LoadGame(Path("full.sav"));
  EXPECT_EQ(flow.mapObjects.size(), kMostMapObjects);
  EXPECT_EQ(Section(), saved);
}

TEST_F(MapSaveTest, WithoutTheMapsFactoryASectionWithEntriesFailsTheLoad) {
  data_.SaveGame(Path("one.sav"), BuildSaveHeader(data_));
  // Takes away the factory that the services installed, leaving the reader nothing to build the
  // saved entries with.
  links.SetMapObjectFactory(nullptr);
  EXPECT_THROW(data_.CheckSaveFile(Path("one.sav")), LoadException);
}

TEST_F(MapSaveTest, ASaveWithoutMapObjectsLoadsAnEmptyMap) {
  flow.mapObjects.clear();
  data_.SaveGame(Path("empty.sav"), BuildSaveHeader(data_));
  // Gives the live map one icon, so that the load has something to remove; otherwise the table
  // would be empty anyway.
  Icon("plain");
  flow.mapObjects.swap(table_);
  data_.LoadGame(Path("empty.sav"));
  EXPECT_TRUE(flow.mapObjects.empty());
}

}  // namespace
