// A world at each of its limits plays a turn with the computer powers
// deciding, is saved, and the save loads into an equal world: saved again,
// the two saves hold the same world (savediff's comparison). Whatever the
// definitions and the engine's own making let the world hold, the game can
// save and load.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SaveCompare.h"
#include "core/WorldLimits.h"
#include "flow/WorldFlowLinks.h"
#include "flow/com/ComFixture.h"
#include "script/GameData.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "world/game/SaveHeader.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using comtest::ComTest;

// A war that only stamps its armies as having acted, as the war flow's
// raising of the armies does: the turn goes on without battles.
class StampedWars : public WarDeclaration {
 public:
  void SetupBattle(SpotData&, const std::vector<SortieArmy>& armies) override {
    for (const SortieArmy& army : armies) {
      for (UnitData* leader : army.leaders) leader->SetActedTurn();
    }
  }
};

// "prefix0, prefix1, ..." of n names.
std::string Names(const std::string& prefix, std::size_t n, std::size_t from = 0) {
  std::string names;
  for (std::size_t i = from; i < from + n; ++i) {
    names += (i > from ? (i % 20 == 0 ? ",\n" : ", ") : "") + prefix + std::to_string(i);
  }
  return names;
}

// A scenario of `powers` powers on `spots` territories in a row (each
// power's first territory holds its master and a soldier), with more keys
// for the scenario, each power and the first territory, and more
// definitions.
struct World {
  std::size_t powers = 5;
  std::size_t spots = 10;
  std::string scenarioKeys;
  std::string powerKeys;
  std::string firstSpotKeys;
  std::string more;

  std::string Script() const {
    std::string text = "scenario s {\n  spot = " + Names("t", spots) +
                       ";\n  power = " + Names("p", powers) + ";\n" + scenarioKeys + "\n}\n" +
                       "class soldier {\n  race = human\n  cost = 1\n  price = 1\n}\n" + more;
    const std::size_t owned = std::max<std::size_t>(spots / powers, 1);
    for (std::size_t p = 0; p < powers; ++p) {
      text += "unit m" + std::to_string(p) + " {\n  class = soldier\n  talent = on\n}\n";
      text += "power p" + std::to_string(p) + " {\n  master = m" + std::to_string(p) +
              "\n  money = 5000\n  member = " + Names("t", owned, p * owned) + "\n" + powerKeys +
              "\n}\n";
    }
    for (std::size_t s = 0; s < spots; ++s) {
      const std::size_t p = s / owned;
      // The first territory's own keys come first: a key's first value
      // wins.
      text += "spot t" + std::to_string(s) + " {\n  gain = 10\n" + (s == 0 ? firstSpotKeys : "") +
              "  member = " + (p < powers && s == p * owned ? "m" + std::to_string(p) + ", " : "") +
              "soldier\n}\n";
    }
    return text;
  }
};

class WorldAtItsLimitsTest : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    SetWarDeclaration(&stamped_);
    SetGameFlowLinks(&links_);
  }
  void TearDown() override {
    SetGameFlowLinks(nullptr);
    ComTest::TearDown();
  }

  // A new game of the world, its territories joined in a row.
  void NewGame(const World& world) {
    Load(world.Script());
    data.Init();
    data.NewGame("s");
    for (std::size_t s = 0; s + 1 < world.spots; ++s) {
      Join("t" + std::to_string(s), "t" + std::to_string(s + 1));
    }
  }

  // One turn with the computer powers deciding, the save, the load, and
  // the save of the loaded world compared with the first.
  void PlayATurnSaveAndLoad(const char* what) {
    ctrl.StartNewGame();
    const std::int32_t start = ctrl.turn;
    for (int frame = 0; frame < 20000 && ctrl.turn == start; ++frame) Frame();
    ASSERT_GT(ctrl.turn, start) << what;
    const std::string first = (folder_.Path() / "first.sav").string();
    const std::string again = (folder_.Path() / "again.sav").string();
    data.SaveGame(first, BuildSaveHeader(data));
    data.LoadGame(first);
    data.SaveGame(again, BuildSaveHeader(data));
    const SaveComparison same =
        CompareSaves(testsupport::ReadBytes(first), testsupport::ReadBytes(again));
    EXPECT_TRUE(same.same) << what << ": " << same.difference;
  }

  std::size_t Values(const std::string& variable) { return data.GetVarList(variable).size(); }

  StampedWars stamped_;
  WorldFlowLinks links_{flow, ctrl};
  testsupport::TempDir folder_;
};

TEST_F(WorldAtItsLimitsTest, ListsAtTheirBoundsPlaySaveAndLoad) {
  World world;
  world.powerKeys =
      "  merce = soldier*1500, knight, archer, priest, mage\n  staff = " + Names("r", 1500) + "\n";
  world.scenarioKeys =
      "  item_hold = herb*4000000, speed_ring\n  item_sale = herb*4000000, bronze_sword\n";
  world.firstSpotKeys = "  merce = soldier*5000\n  monster = wolf*5000\n";
  world.more = "unit friendly {\n  class = soldier\n  talent = on\n  friend = " + Names("f", 1500) +
               "\n}\nskill herb {\n  item_type = 0\n}\n";
  NewGame(world);
  data.CreateUnit("friendly", Power("p0"), false)->Friends();
  for (const auto& [id, power] : data.powers) {
    EXPECT_EQ(power->mercenaries.size(), kMostMercenaries) << id;
    EXPECT_EQ(power->staff.size(), kMostStaff) << id;
  }
  EXPECT_EQ(Unit("friendly")->friends.size(), kMostFriends);
  EXPECT_EQ(Values("@stockitem"), kMostListedItems);
  EXPECT_EQ(Values("@item0"), kMostListedItems);
  PlayATurnSaveAndLoad("lists");
  EXPECT_EQ(Power("p0")->mercenaries.size(), kMostMercenaries);
  EXPECT_EQ(Unit("friendly")->friends.size(), kMostFriends);
}

TEST_F(WorldAtItsLimitsTest, TerritoriesAndPowersAtTheirBoundsPlaySaveAndLoad) {
  World world;
  world.powers = kMostPowers + 40;
  world.spots = kMostSpots + 200;
  NewGame(world);
  EXPECT_EQ(data.spots.size(), kMostSpots);
  EXPECT_EQ(data.powers.size(), kMostPowers);
  PlayATurnSaveAndLoad("territories and powers");
  EXPECT_EQ(data.spots.size(), kMostSpots);
  EXPECT_EQ(data.powers.size(), kMostPowers);
}

TEST_F(WorldAtItsLimitsTest, UnitsAtTheirBoundPlaySaveAndLoad) {
  // A captain whose class brings more soldiers than the world holds: his
  // troop takes the world's units.
  World world;
  world.firstSpotKeys = "  member = m0, captain\n";
  world.more = "class captain {\n  race = human\n  member = soldier*" +
               std::to_string(kMostUnits + 100) + "\n}\n";
  NewGame(world);
  EXPECT_EQ(data.units.size(), kMostUnits);
  PlayATurnSaveAndLoad("units");
  EXPECT_EQ(data.units.size(), kMostUnits);
}

TEST_F(WorldAtItsLimitsTest, TroopsAtTheUnitsBoundPlaySaveAndLoad) {
  // A territory whose list makes every unit the world holds a troop of its
  // own, in a scenario without zones: each computer phase takes every troop
  // out and places it again.
  World world;
  world.scenarioKeys = "  nozone = on\n";
  world.firstSpotKeys = "  member = m0, soldier*" + std::to_string(kMostUnits) + "\n";
  NewGame(world);
  EXPECT_EQ(data.units.size(), kMostUnits);
  EXPECT_EQ(Spot("t0")->CountTroops(), static_cast<std::int32_t>(kMostUnits));
  PlayATurnSaveAndLoad("troops");
  std::size_t troops = 0;
  for (const auto& [id, spot] : data.spots) troops += static_cast<std::size_t>(spot->CountTroops());
  EXPECT_EQ(troops, kMostUnits);
}

TEST_F(WorldAtItsLimitsTest, RecordsFullOfLongListsPlaySaveAndLoad) {
  // Every soldier carries a thousand items of long names: the engine's own
  // making stops where the records are full.
  std::string items;
  for (int i = 0; i < 10; ++i) {
    items += (i ? ", " : "") + std::string(200, static_cast<char>('a' + i)) + "*100";
  }
  World world;
  world.firstSpotKeys = "  member = m0, heavy*5000\n";
  world.more = "class heavy {\n  race = human\n  item = 1, " + items + "\n}\n";
  NewGame(world);
  EXPECT_GE(data.RecordBytes(), kMostRecordBytes);
  PlayATurnSaveAndLoad("records");
}

TEST_F(WorldAtItsLimitsTest, VariablesAtTheScriptsBoundPlaySaveAndLoad) {
  World world;
  NewGame(world);
  // What a script may store: the variables at their bound.
  const std::string text(200, 'v');
  for (std::size_t i = 0; data.Variables().Bytes() < kMostVariableBytes; ++i) {
    data.SetVarString("@v" + std::to_string(i), text, false);
  }
  PlayATurnSaveAndLoad("variables");
  EXPECT_GE(data.Variables().Bytes(), kMostVariableBytes);
}

}  // namespace
