// The strategy map's leader flags: one flag a unit, at most 100, units
// standing nowhere get none, a roster click takes down the flags of the
// units standing in it (not those walking), and the hiring window's close
// prunes them by whether the player is a lone hero.

#include <vector>

#include "MapFixture.h"
#include "campaign/map/LeaderFlags.h"
#include "campaign/map/MapContext.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using maptest::MapTest;

constexpr const char* kScript = R"(
scenario s {
}
class soldier {
}
spot a {
  x = 100
  y = 100
}
spot b {
  x = 210
  y = 100
}
spot hidden {
  x = 500
  y = 500
}
)";

class LeaderFlagsTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Load(kScript);
    for (const char* id : {"a", "b", "hidden"}) Icon(id);
    At("a")->Show(false);
    At("b")->Show(false);
    Link("a", "b");
    MapContext& context = TheMapContext();
    context.table = &table_;
    context.data = &data_;
    flags_.Reset(nullptr);
  }
  void TearDown() override {
    ResetMapContext();
    MapTest::TearDown();
  }
  UnitData* UnitAt(const char* spot) {
    UnitData* unit = data_.CreateUnit("soldier", nullptr, false);
    data_.GetOrCreateSpot(spot)->AddTroop(*unit);
    return unit;
  }

  LeaderFlags flags_;
};

TEST_F(LeaderFlagsTest, AUnitHasOneFlagAndTheHundredAndFirstNone) {
  UnitData* first = UnitAt("a");
  flags_.Attach(*first);
  flags_.Attach(*first);
  EXPECT_EQ(flags_.InUse(), 1u);
  EXPECT_EQ(flags_.Slot(0).unit, first);
  EXPECT_TRUE(flags_.Slot(0).shown);
  for (std::size_t i = 1; i < LeaderFlags::kSlots; ++i) flags_.Attach(*UnitAt("b"));
  EXPECT_EQ(flags_.InUse(), LeaderFlags::kSlots);
  UnitData* late = UnitAt("b");
  flags_.Attach(*late);
  EXPECT_EQ(flags_.InUse(), LeaderFlags::kSlots);
  for (std::size_t i = 0; i < LeaderFlags::kSlots; ++i) EXPECT_NE(flags_.Slot(i).unit, late);
  flags_.FreeAll();
  EXPECT_EQ(flags_.InUse(), 0u);
  EXPECT_FALSE(flags_.Slot(0).shown);
}

TEST_F(LeaderFlagsTest, AUnitOnAHiddenTerritoryTakesNoSlot) {
  flags_.Attach(*UnitAt("hidden"));
  EXPECT_EQ(flags_.InUse(), 0u);
  // The slot stays free for the next unit.
  UnitData* next = UnitAt("a");
  flags_.Attach(*next);
  EXPECT_EQ(flags_.Slot(0).unit, next);
}

TEST_F(LeaderFlagsTest, ARosterClickTakesDownTheStandingFlagsOfItsTerritory) {
  UnitData* walker = UnitAt("a");
  UnitData* stayer = UnitAt("a");
  UnitData* elsewhere = UnitAt("b");
  for (UnitData* unit : {walker, stayer, elsewhere}) flags_.Attach(*unit);
  ASSERT_TRUE(flags_.Slot(0).MoveTo(data_.FindSpot("b"), false));
  EXPECT_TRUE(flags_.IsFirstMoving());
  flags_.DetachAt(*data_.FindSpot("a"));
  EXPECT_EQ(flags_.InUse(), 2u);
  EXPECT_EQ(flags_.Slot(0).unit, walker);
  EXPECT_EQ(flags_.Slot(1).unit, nullptr);
  EXPECT_EQ(flags_.Slot(2).unit, elsewhere);
  // The freed slot is the first free one again.
  flags_.Attach(*stayer);
  EXPECT_EQ(flags_.Slot(1).unit, stayer);
}

TEST_F(LeaderFlagsTest, PruningKeepsServingUnitsUnlessThePlayerIsALoneHero) {
  UnitData* serving = UnitAt("a");
  UnitData* roaming = UnitAt("b");
  roaming->roamingSpot = "b";
  flags_.Attach(*serving);
  flags_.Attach(*roaming);
  flags_.Prune(data_);
  EXPECT_EQ(flags_.InUse(), 1u);
  EXPECT_EQ(flags_.Slot(0).unit, serving);

  data_.hero = serving;
  data_.playerPower = nullptr;
  flags_.Attach(*roaming);
  flags_.Prune(data_);
  EXPECT_EQ(flags_.InUse(), 0u);
}

}  // namespace
