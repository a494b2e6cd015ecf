// The world's tables hold their limits whoever fills them: a new game whose
// definitions bring more territories or powers than the world holds makes
// them up to the bound and leaves the rest out, a running script that would
// make one more is stopped, and the engine's own making of units stops
// where the records hold all that scripts may give them, so that a world
// the definitions build always fits its save.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FakeFlowLinks.h"
#include "WorldTestSupport.h"
#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::FakeFlowLinks;
using worldtest::WorldTest;

class WorldRecordBoundsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SetGameFlowLinks(&links_);
  }
  void TearDown() override {
    WorkMeter::Close();
    SetGameFlowLinks(nullptr);
    WorldTest::TearDown();
  }
  static void OpenMeter() {
    WorkMeter::Open(
        std::int64_t{1} << 40, [](void*) { FAIL() << "the run's work overran"; }, nullptr);
  }

  FakeFlowLinks links_;
};

TEST_F(WorldRecordBoundsTest, EventPowersNamingMoreTerritoriesThanTheWorldHoldsStopAtTheBound) {
  // Two event powers' lists name 1,500 new territories each (each list
  // within its own bound), 3,000 together.
  std::string script = "scenario s {\n  power = a, b;\n}\n";
  for (const char* power : {"a", "b"}) {
    script += std::string("power ") + power + " {\n  event = on\n  member = ";
    for (int i = 0; i < 1500; ++i)
      script += (i ? ", " : "") + std::string(power) + std::to_string(i);
    script += "\n}\n";
  }
  Load(script);
  data_.Init();
  data_.NewGame("s");
  EXPECT_EQ(data_.spots.size(), kMostSpots);
  ASSERT_NE(data_.FindPower("b"), nullptr);
  // The first power's list came whole; the second's past the bound not.
  EXPECT_EQ(data_.FindPower("a")->territories.size(), 1500u);
  EXPECT_EQ(data_.FindPower("b")->territories.size(), kMostSpots - 1500);
  EXPECT_EQ(data_.FindSpot("b600"), nullptr);

  // A script is stopped at the same bound; a territory that exists is
  // found as before.
  OpenMeter();
  EXPECT_EQ(data_.GetOrCreateSpot("a7"), data_.FindSpot("a7"));
  EXPECT_THROW(data_.GetOrCreateSpot("b600"), ScriptLimitError);
  WorkMeter::Close();
  EXPECT_EQ(data_.spots.size(), kMostSpots);
}

TEST_F(WorldRecordBoundsTest, FriendPowersPastTheWorldsMostAreLeftOut) {
  // Three hundred power definitions name the scenario their friend.
  std::string script = "scenario s {\n  spot = t;\n}\n";
  for (int i = 0; i < 300; ++i) script += "power p" + std::to_string(i) + " {\n  friend = s\n}\n";
  Load(script);
  data_.Init();
  data_.NewGame("s");
  EXPECT_EQ(data_.powers.size(), kMostPowers);
  EXPECT_FALSE(data_.HasRoomForPower("another"));
  EXPECT_TRUE(data_.HasRoomForPower(data_.powers.begin()->first));
  OpenMeter();
  EXPECT_THROW(data_.GetOrCreatePower("another"), ScriptLimitError);
  WorkMeter::Close();
  EXPECT_EQ(data_.GetOrCreatePower("another"), nullptr);
  EXPECT_EQ(data_.powers.size(), kMostPowers);
}

TEST_F(WorldRecordBoundsTest, UnitsWithLongListsStopWhereTheRecordsAreFull) {
  // Every soldier carries a thousand items of long names (some 300 KB of
  // its records): a territory of 100,000 of them would hold 30 GB.
  std::string items;
  for (int i = 0; i < 10; ++i) {
    items += (i ? ", " : "") + std::string(60, static_cast<char>('a' + i)) + "*100";
  }
  Load(
      "scenario s {\n  spot = t, u;\n}\nspot t {\n  member = soldier*100000\n}\n"
      "spot u {\n  member = soldier\n}\nclass soldier {\n  item = " +
      items + "\n}\n");
  data_.Init();
  data_.NewGame("s");
  ASSERT_NE(data_.FindUnit("soldier+0"), nullptr);
  EXPECT_EQ(data_.FindUnit("soldier+0")->backItems.size() +
                data_.FindUnit("soldier+0")->frontItems.size(),
            kMostListedItems);
  EXPECT_LT(data_.units.size(), 1000u);
  data_.RecountRecordBytes();
  EXPECT_GE(data_.RecordBytes(), kMostRecordBytes);
  EXPECT_LT(data_.RecordBytes(), kMostRecordBytes + kMostRecordBytes / 16);
  EXPECT_EQ(data_.UnitsLeft(), 0u);
  EXPECT_FALSE(data_.HasRoomForUnit());
}

}  // namespace
