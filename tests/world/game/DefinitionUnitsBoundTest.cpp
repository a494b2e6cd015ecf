// Units the engine makes itself from definitions count against the world's
// most units as a script's do: a new game whose territory lists a soldier
// 4,000,000 times, or whose class brings as many members, makes units up
// to the bound, in the making order, and leaves the rest out (without an
// error); a script that makes units is still stopped with its error.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FakeFlowLinks.h"
#include "WorldTestSupport.h"
#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::FakeFlowLinks;
using worldtest::WorldTest;

class DefinitionUnitsBoundTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SetGameFlowLinks(&links_);
  }
  void TearDown() override {
    SetGameFlowLinks(nullptr);
    WorldTest::TearDown();
  }

  FakeFlowLinks links_;
};

TEST_F(DefinitionUnitsBoundTest, ATerritoryNamingASoldierMillionsOfTimesFillsTheWorldAndStops) {
  Load(R"(
scenario s {
  spot = a, b;
  roam = wanderer;
}
spot a {
  member = chief, soldier*4000000, late
}
spot b {
  member = keeper
}
class soldier {
}
unit chief {
  talent = on
  member = soldier*3
}
unit late {
  talent = on
}
unit keeper {
  talent = on
}
unit wanderer {
  talent = on
  home = b
}
)");
  data_.Init();
  data_.NewGame("s");
  EXPECT_EQ(data_.units.size(), kMostUnits);
  // The making order: the chief with its members, then the soldiers; the
  // list's rest, the next territory and the roamers are left out.
  SpotData* a = data_.FindSpot("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->members.size(), kMostUnits);
  ASSERT_NE(data_.FindUnit("chief"), nullptr);
  EXPECT_EQ(data_.FindUnit("chief")->members.size(), 3u);
  EXPECT_NE(data_.FindUnit("soldier+" + std::to_string(kMostUnits - 2)), nullptr);
  EXPECT_EQ(data_.FindUnit("soldier+" + std::to_string(kMostUnits - 1)), nullptr);
  EXPECT_EQ(data_.FindUnit("late"), nullptr);
  EXPECT_EQ(data_.FindUnit("keeper"), nullptr);
  EXPECT_EQ(data_.FindUnit("wanderer"), nullptr);
  EXPECT_TRUE(data_.FindSpot("b")->members.empty());
  EXPECT_TRUE(data_.roamers.empty());
}

TEST_F(DefinitionUnitsBoundTest, AClassBringingMillionsOfMembersStopsAtTheBound) {
  Load(R"(
scenario s {
  spot = a;
}
spot a {
  member = captain, captain
}
class grunt {
}
class captain {
  member = grunt*4000000
}
)");
  data_.Init();
  data_.NewGame("s");
  EXPECT_EQ(data_.units.size(), kMostUnits);
  // The first captain's troop takes the world; the second is not made.
  UnitData* first = data_.FindUnit("captain+0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->members.size(), kMostUnits - 1);
  EXPECT_EQ(data_.FindUnit("captain+1"), nullptr);
  EXPECT_EQ(data_.FindSpot("a")->members.size(), kMostUnits);

  // A script that makes a unit in the full world is still stopped.
  WorkMeter::Open(
      std::int64_t{1} << 40, [](void*) { FAIL() << "the run's work overran"; }, nullptr);
  EXPECT_TRUE(data_.HasRoomForUnit());
  EXPECT_THROW(data_.CreateUnit("grunt", nullptr, false), ScriptLimitError);
  WorkMeter::Close();
  EXPECT_FALSE(data_.HasRoomForUnit());
  EXPECT_EQ(data_.units.size(), kMostUnits);
}

}  // namespace
