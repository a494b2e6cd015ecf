// The battle map as the war sees it: the tiles a castle battle's objects
// take, the castle point the troops of a fallen one fall back to, the
// battle clock, the walls that break, whether the player's lone hero
// fights, and the stand-in fight's rule.

#include <gtest/gtest.h>

#include <map>

#include "WarFixture.h"
#include "core/view/Chara.h"
#include "flow/war/BattleClock.h"
#include "flow/war/BattleField.h"
#include "flow/war/CastleFallback.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace wartest {
namespace {

// Objects stand where the test puts them.
class PlacedObjects : public BattleField {
 public:
  std::optional<IntPoint> ObjectPoint(Chara& object) const override {
    auto it = points.find(&object);
    if (it == points.end()) return std::nullopt;
    return it->second;
  }
  std::map<const Chara*, IntPoint> points;
};

class WallFight : public BattleFight {
 public:
  void VanishStaticUnit(Chara&) override { ++vanished; }
  int vanished = 0;
};

class BattleMapTest : public WarTest {
 protected:
  void SetUp() override {
    WarTest::SetUp();
    Build();
    flow.SetBattleField(&field);
    flow.castleFlags = {true, true, true};
    flow.fieldRect = {0, 0, 640, 480};
  }
  void TearDown() override {
    flow.SetBattleField(nullptr);
    WarTest::TearDown();
  }
  // An object of the map standing at the point.
  Chara& Object(IntPoint point) {
    objects.push_back(std::make_unique<Chara>());
    field.points[objects.back().get()] = point;
    flow.AddFieldObject(objects.back().get());
    return *objects.back();
  }
  PlacedObjects field;
  std::vector<std::unique_ptr<Chara>> objects;
};

TEST_F(BattleMapTest, AnObjectTakesTheTwoByTwoTilesAboveAndLeftOfIt) {
  Object({64, 64});
  Object({10, 10});
  Object({70, 70});  // the same tile as the first: nothing more
  flow.BuildOccupancyGrid();
  for (const auto& [x, y] : {std::pair{32, 32}, {64, 32}, {32, 64}, {64, 64}, {0, 0}})
    EXPECT_TRUE(flow.IsTileOccupied(x + 5, y + 5)) << x << "," << y;
  EXPECT_EQ(flow.occupiedTiles.size(), 5u);
  EXPECT_FALSE(flow.IsTileOccupied(96, 64));
  // A broken wall frees its tiles.
  flow.FreeTilesAround({64, 64});
  EXPECT_FALSE(flow.IsTileOccupied(40, 40));
  EXPECT_TRUE(flow.IsTileOccupied(5, 5));
  // Outside a castle battle nothing is occupied.
  flow.castleFlags[0] = false;
  EXPECT_FALSE(flow.IsTileOccupied(5, 5));
  flow.occupiedTiles.clear();
  flow.BuildOccupancyGrid();
  EXPECT_TRUE(flow.occupiedTiles.empty());
}

TEST_F(BattleMapTest, TileKeysPackTheRowAboveTheColumn) {
  EXPECT_EQ(GameEvent::TileKey(64, 96), 3 * 65536 + 2);
  EXPECT_EQ(GameEvent::TileKey(31, 31), 0);
  // A foot just left of or above the map is on no tile of the map.
  EXPECT_NE(GameEvent::TileKey(-1, 0), GameEvent::TileKey(0, 0));
  EXPECT_NE(GameEvent::TileKey(0, -1), GameEvent::TileKey(0, 0));
}

TEST(CastleFallbackTest, TheHighestLowerLevelThenTheNearest) {
  // The fallen point of level 1 at (0, 0); two of level 0, the second
  // nearer.
  std::vector<CastlePoint> points = {
      {{0, 0}, 1, true}, {{100, 0}, 0, false}, {{30, 40}, 0, false}, {{10, 0}, 1, false}};
  EXPECT_EQ(ChooseFallbackCastle(points, 0), std::optional<std::size_t>(2));
  // Only higher or equal levels left: none.
  points = {{{0, 0}, 1, true}, {{10, 0}, 1, false}, {{20, 0}, 2, false}};
  EXPECT_EQ(ChooseFallbackCastle(points, 0), std::nullopt);
  // Fallen points and levels of -10 and below are never chosen; equal
  // distances keep the first.
  points = {{{0, 0}, 3, true},
            {{5, 0}, 2, true},
            {{0, 5}, -10, false},
            {{9, 0}, 1, false},
            {{-9, 0}, 1, false}};
  EXPECT_EQ(ChooseFallbackCastle(points, 0), std::optional<std::size_t>(3));
}

TEST(BattleClockTest, ALimitCountsDownAndNoLimitCountsUp) {
  BattleClock clock;
  clock.Start(2);
  EXPECT_EQ(clock.Remaining(), 2);
  clock.Tick();
  clock.Tick();
  clock.Tick();
  EXPECT_EQ(clock.Remaining(), 0);
  EXPECT_EQ(clock.Elapsed(), 3);
  clock.Start(Unset);
  clock.Tick();
  EXPECT_FALSE(clock.HasLimit());
  EXPECT_EQ(clock.Remaining(), BattleClock::kNoLimit);
  // A script's limit gives the battle one.
  clock.SetRemaining(300);
  EXPECT_TRUE(clock.HasLimit());
  EXPECT_EQ(clock.Remaining(), 300);
  clock.SetRemaining(-5);
  EXPECT_EQ(clock.Remaining(), 0);
}

TEST_F(BattleMapTest, WallsBreakOnceWithTheirSound) {
  WallFight walls;
  flow.SetFight(&walls);
  flow.playMode = 2;
  flow.BreakStaticUnits();  // nothing to break: nothing
  Chara a, b;
  flow.AddStaticUnit(&a);
  flow.AddStaticUnit(&b);
  flow.BreakStaticUnits();
  EXPECT_EQ(walls.vanished, 2);
  EXPECT_TRUE(flow.staticUnits.empty());
  flow.SetFight(&fight);
}

TEST_F(BattleMapTest, TheLoneHeroFightsOnTheSideTheWarPutHimOn) {
  UnitData& hero = Unit("red2");
  data.SetHero(&hero);
  data.playerPower = nullptr;
  flow.playerAttacks = true;
  EXPECT_FALSE(flow.IsHeroInBattle(true));  // not commanding
  hero.heroInWar = true;
  EXPECT_TRUE(flow.IsHeroInBattle(true));
  EXPECT_FALSE(flow.IsHeroInBattle(false));
  // A player leading a power has no lone hero.
  data.playerPower = &Power("red");
  EXPECT_FALSE(flow.IsHeroInBattle(true));
}

}  // namespace
}  // namespace wartest
