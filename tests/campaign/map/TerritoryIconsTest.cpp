// The territory icons of a map table without its roads, kept between walks
// while no territory icon is made or destroyed: what the ring marks walk at
// every frame of a computer power's phase costs the territories, however
// many roads join them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "campaign/map/SpotMarks.h"
#include "campaign/map/TerritoryIcons.h"
#include "support/MeteredWork.h"

namespace {

using maptest::MapTest;
using testsupport::ChargedUnits;

constexpr int kTerritories = 30;

class TerritoryIconsTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    std::string script = "scenario s {\n}\n";
    for (int i = 0; i < kTerritories; ++i) {
      script += "spot t" + std::to_string(i) + " {\n  x = " + std::to_string(40 * i) + "\n}\n";
    }
    Load(script);
    for (int i = 0; i < kTerritories; ++i) Icon(Name(i));
    ShowAll();
    // Every pair joined: 435 roads beside the 30 territories.
    for (int i = 0; i < kTerritories; ++i) {
      for (int j = i + 1; j < kTerritories; ++j) Link(Name(i), Name(j));
    }
  }
  static std::string Name(int i) { return "t" + std::to_string(i); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Spot* icon : TerritoryIcons(table_)) names.push_back(icon->id);
    return names;
  }
};

TEST_F(TerritoryIconsTest, TheTerritoriesInNameOrderWithoutTheRoads) {
  std::vector<std::string> expected;
  for (const auto& [name, object] : table_) {
    if (object->IsTerritory()) expected.push_back(name);
  }
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(kTerritories));
  EXPECT_GT(table_.size(), 400u);
  EXPECT_EQ(Names(), expected);
}

TEST_F(TerritoryIconsTest, TheListFollowsIconsMadeAndDestroyed) {
  EXPECT_EQ(Names().size(), static_cast<std::size_t>(kTerritories));
  Load("spot late {\n  x = 5\n}\n");
  Icon("late");
  std::vector<std::string> names = Names();
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kTerritories) + 1);
  EXPECT_NE(std::find(names.begin(), names.end(), "late"), names.end());
  table_.erase("late");
  names = Names();
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kTerritories));
  EXPECT_EQ(std::find(names.begin(), names.end(), "late"), names.end());
  // Another table has its own icons.
  MapObjectMap other;
  EXPECT_TRUE(TerritoryIcons(other).empty());
  EXPECT_EQ(Names().size(), static_cast<std::size_t>(kTerritories));
}

// The first walk of a table pays for the table; the next ones for the
// territories alone, not the roads.
TEST_F(TerritoryIconsTest, MarksCostTheTerritoriesNotTheRoads) {
  const std::int64_t first = ChargedUnits([&] { ClearSpotMarks(table_); });
  EXPECT_GE(first, static_cast<std::int64_t>(table_.size()));
  const std::int64_t again = ChargedUnits([&] { ClearSpotMarks(table_); });
  EXPECT_EQ(again, kTerritories);
}

}  // namespace
