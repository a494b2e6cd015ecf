// The battle world model: filing in buckets and cells, collision depth,
// contact, missile slices and hits, free places and rectangle queries.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "FieldTestSupport.h"
#include "core/Random.h"

namespace {

using fieldtest::FakeMissile;
using fieldtest::FakeSide;
using fieldtest::FakeTroop;
using fieldtest::FakeUnit;
using fieldtest::MapBytes;
using fieldtest::StageRig;

// Most tests start from a flat field of 20 x 20 cells of 32 pixels, 640 pixels a side, filed in
// buckets. The sides' numbers, 1 and 2, are also the bits that the rectangle and distance queries
// take to choose whose units count.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed keeps random draws the same from run to run, whichever tests run before.
    SeedRand(7);
    rig.Load(MapBytes(20, 20, std::vector<std::string>(400, "\xFF")));
  }
  StageRig rig{false};
  NewGameModel& model() { return *rig.model; }
  FakeSide defenders{1, false};
  FakeSide attackers{2, true};
};

// A battle flow whose answers a test sets directly. The model keeps only a pointer to it, and the
// tests run without one unless they set it.
class FakeFlow : public FieldFlow {
 public:
  bool IsBattleRunning() const override { return running; }
  FieldSide* EnemySide() const override { return enemy; }
  FieldSide* PlayerSide() const override { return player; }
  bool running = true;
  FieldSide* enemy = nullptr;
  FieldSide* player = nullptr;
};

TEST_F(ModelTest, BucketsAreClampedToTheGrid) {
  FakeUnit low(&defenders, 0, 0), high(&defenders, 0, 0);
  // Buckets are 64 pixels wide. Negative places go to bucket 0, while 99999 / 64 = 1562 and 20000
  // / 64 = 312 are both cut to 255, the last of the 256 on a side.
  model().AddUnit(&low, -500, -70);
  model().AddUnit(&high, 99999, 20000);
  ASSERT_EQ(model().BucketAt(0, 0).size(), 1u);
  EXPECT_EQ(model().BucketAt(0, 0)[0], &low);
  EXPECT_EQ(model().BucketAt(255 * 64, 255 * 64).size(), 1u);
  EXPECT_EQ(model().bucketsPerSide, 256);
  // Moving within a bucket keeps the filing; across buckets it moves.
  model().MoveUnit(&low, 10, 10);
  EXPECT_EQ(model().BucketAt(0, 0).size(), 1u);
  // 100 / 64 = 1, so the unit leaves column 0 for column 1, where the move to (10, 10) had stayed
  // in column 0.
  model().MoveUnit(&low, 100, 10);
  EXPECT_TRUE(model().BucketAt(0, 0).empty());
  EXPECT_EQ(model().BucketAt(100, 10).size(), 1u);
  EXPECT_EQ(low.modelPosition, (IntPoint{100, 10}));
  model().RemoveUnit(&low);
  EXPECT_TRUE(model().BucketAt(100, 10).empty());
}

TEST_F(ModelTest, BindingAStageForgetsWhatWasFiledBefore) {
  const std::vector<std::uint8_t> map = MapBytes(10, 10, std::vector<std::string>(100, "\xFF"));
  for (const bool grid : {false, true}) {
    for (const bool asObject : {false, true}) {
      SCOPED_TRACE(testing::Message() << "grid " << grid << ", as object " << asObject);
      rig.Load(map, grid);
      FakeUnit unit(&defenders, 0, 0);
      // AddObject takes no position, so the unit must carry its place already. (40, 40) is cell
      // (1, 1) in the grid and bucket (0, 0) otherwise.
      unit.modelPosition = {40, 40};
      auto filed = [&] {
        return grid ? model().GridOccupant(1, 1) == &unit
                    : model().BucketAt(40, 40).size() == 1 && model().BucketAt(40, 40)[0] == &unit;
      };
      auto empty = [&] {
        return grid ? model().GridOccupant(1, 1) == nullptr : model().BucketAt(40, 40).empty();
      };
      // Filed, bound again, filed and bound again: each bind leaves nothing.
      for (int round = 0; round < 2; ++round) {
        // The unit is never removed by hand. The second round therefore shows that what it
        // remembers of an earlier filing doesn't keep it from being filed again.
        model().BindStage(grid, &rig.stage);
        if (asObject) {
          model().AddObject(&unit);
        } else {
          model().AddUnit(&unit, 40, 40);
        }
        EXPECT_TRUE(filed());
        model().BindStage(grid, &rig.stage);
        EXPECT_TRUE(empty());
      }
    }
  }
}

TEST_F(ModelTest, CollisionDepthAloneNearTheEdgeAndWithoutAUnit) {
  FakeUnit unit(&defenders, 300, 300);
  model().AddUnit(&unit, 300, 300);
  // The unit is filed at this very point, yet it does not collide with itself.
  EXPECT_EQ(model().GetCollisionDepth(&unit, 300, 300, 100), 0);
  EXPECT_EQ(model().GetCollisionDepth(&unit, 10, 300, 100), 6);  // 16 - 10 beyond the left edge
  // Without a unit only the edge counts, radius 16, whatever the limit.
  EXPECT_EQ(model().GetCollisionDepth(nullptr, 300, 300, 100), 0);
  EXPECT_EQ(model().GetCollisionDepth(nullptr, 300, 4, 100), 12);
  FakeUnit other(&attackers, 310, 300);
  model().AddUnit(&other, 310, 300);
  // Another unit stands exactly here, but a query without a unit ignores it.
  EXPECT_EQ(model().GetCollisionDepth(nullptr, 310, 300, 100), 0);
  // With a limit of 0 the edge distance alone is returned.
  EXPECT_EQ(model().GetCollisionDepth(&unit, 300, 300, 0), 0);
  // Two radii of 16 make 32 and the centres are 10 apart, which leaves a depth of 22, below the
  // limit of 100.
  EXPECT_EQ(model().GetCollisionDepth(&unit, 300, 300, 100), 32 - 10);
}

TEST_F(ModelTest, AlliesWithRadiusZeroStayEightPixelsApart) {
  FakeUnit a(&defenders, 200, 200, 0), b(&defenders, 205, 200, 0);
  model().AddUnit(&a, 200, 200);
  model().AddUnit(&b, 205, 200);
  // The centres are 5 apart, so 8 - 5 = 3 although both radii are 0. The next query measures from
  // the point passed in, not from where the unit is filed: 205 - 192 = 13 is past 8, which gives
  // 0.
  EXPECT_EQ(model().GetCollisionDepth(&a, 200, 200, 100), 3);
  EXPECT_EQ(model().GetCollisionDepth(&a, 192, 200, 100), 0);
}

TEST_F(ModelTest, GatesLetRetreatingDefendersPass) {
  FakeUnit gate(&defenders, 200, 200);
  gate.gate = true;
  gate.isStatic = true;
  model().AddUnit(&gate, 200, 200);
  FakeUnit defender(&defenders, 0, 0), attacker(&attackers, 0, 0);
  // Both retreat, so the side alone makes the difference below. The attacker meets the gate with
  // full radii, 32 - 4 = 28, and the defender gets only 4.
  defender.retreating = attacker.retreating = true;
  EXPECT_EQ(model().GetCollisionDepth(&defender, 204, 200, 100), 4);
  EXPECT_EQ(model().GetCollisionDepth(&attacker, 204, 200, 100), 28);
}

TEST_F(ModelTest, UnitsBlockOneAnotherUntilTheBattleHasEnded) {
  FakeUnit a(&defenders, 200, 200), b(&attackers, 210, 200);
  model().AddUnit(&a, 200, 200);
  model().AddUnit(&b, 210, 200);
  FakeFlow flow;
  model().flow = &flow;
  // 16 + 16 - 10 = 22 while the battle runs. Once it has ended the same two units no longer count
  // for each other.
  EXPECT_EQ(model().GetCollisionDepth(&a, 200, 200, 100), 22);
  flow.running = false;
  EXPECT_EQ(model().GetCollisionDepth(&a, 200, 200, 100), 0);
  // The flow is a local of this test, while the model belongs to the fixture and outlives it.
  // Without the reset the model would be left with a dangling pointer.
  model().flow = nullptr;
}

TEST_F(ModelTest, ContactEnemyAndConfusion) {
  FakeUnit a(&defenders, 200, 200), enemy(&attackers, 230, 200), ally(&defenders, 190, 200);
  for (FakeUnit* u : {&a, &enemy, &ally}) model().AddUnit(u, u->position.x, u->position.y);
  // The ally is nearer, 10 pixels against 30, but is passed over as long as the unit is not
  // confused.
  EXPECT_EQ(model().FindContactEnemy(&a), &enemy);
  // The unit's own position and the model's filing are separate, so a test that moves a unit
  // updates both.
  enemy.MoveFoot(300, 200);
  model().MoveUnit(&enemy, 300, 200);
  EXPECT_EQ(model().FindContactEnemy(&a), nullptr);
  // A confused unit takes its ally for an enemy at the configured rate.
  a.confusion = -1;
  // Rates of 100 and 0 make the outcome certain whatever the random draw. The enemy has already
  // moved off, so the ally is the only possible answer.
  model().confusionMissPercent = 100;
  EXPECT_EQ(model().FindContactEnemy(&a), &ally);
  model().confusionMissPercent = 0;
  EXPECT_EQ(model().FindContactEnemy(&a), nullptr);
}

TEST_F(ModelTest, GridModeHoldsOneOccupantACellAndChecksItsBounds) {
  rig.Load(MapBytes(10, 10, std::vector<std::string>(100, "\xFF")), true);
  FakeUnit a(&defenders, 0, 0), b(&attackers, 0, 0);
  model().AddUnit(&a, 40, 40);
  EXPECT_EQ(model().GridOccupant(1, 1), &a);
  // The grid answers by cell, not by pixels of overlap: 0 for the occupied cell (1, 1) and 1 for
  // the empty cell (2, 1).
  EXPECT_EQ(model().GetCollisionDepth(&b, 40, 40, 5), 0);
  EXPECT_EQ(model().GetCollisionDepth(&b, 80, 40, 5), 1);
  EXPECT_EQ(model().GetCollisionDepth(&b, 400, 40, 5), 0);  // off the field
  model().AddUnit(&b, 40, 40);                              // replaces
  EXPECT_EQ(model().GridOccupant(1, 1), &b);
  model().AddUnit(&a, -40, 40);  // no cell: nothing changes
  // Column 300 lies far beyond the 10 columns of this field. Neither filing there nor asking for
  // its occupant reaches a cell.
  model().AddUnit(&a, 32 * 300, 32);
  EXPECT_EQ(model().GridOccupant(300, 1), nullptr);
  // The start cell (1, 1) is taken by the other unit, so the search steps to (1, 0) and returns
  // that cell's centre: 32 + 16 = 48 and 16.
  const auto free = model().FindFreeCell(&a, 40, 40, 0);
  ASSERT_TRUE(free.has_value());
  EXPECT_EQ(*free, (IntPoint{48, 16}));  // facing up first
  // The rectangle covers the occupied cell, yet the query gives null in grid mode.
  EXPECT_EQ(model().CollectUnitsInRect({0, 0, 320, 320}, 3, nullptr), nullptr);
}

TEST_F(ModelTest, FreePlaceSearchesAreBounded) {
  FakeUnit unit(&defenders, 0, 0);
  unit.collisionRadius = 16;
  // A spot that is free answers at once.
  EXPECT_EQ(model().FindFreeCell(&unit, 300, 300, 0),
            (std::optional<IntPoint>{IntPoint{300, 300}}));
  // A crowd around the point: the nearest free place beyond it.
  std::vector<std::unique_ptr<FakeUnit>> crowd;
  // Nine units in a 3 x 3 block, 30 pixels apart with the middle one on (300, 300), so their
  // circles of radius 16 overlap and leave no gap along a row or column.
  for (int i = 0; i < 9; ++i) {
    crowd.push_back(std::make_unique<FakeUnit>(&attackers, 270 + 30 * (i % 3), 270 + 30 * (i / 3)));
    model().AddUnit(crowd.back().get(), crowd.back()->position.x, crowd.back()->position.y);
  }
  const auto found = model().FindFreeCellWithin(&unit, 300, 300, 0, 200);
  ASSERT_TRUE(found.has_value());
  // A found place may still overlap something a little; the test asks only for a depth below 16.
  EXPECT_LT(model().GetCollisionDepth(&unit, found->x, found->y, 16), 16);
  // A reach of 20 pixels ends inside the crowd, so there is no answer.
  EXPECT_FALSE(model().FindFreeCellWithin(&unit, 300, 300, 0, 20).has_value());
  // A unit larger than the map never finds room, and the search ends.
  FakeUnit giant(&defenders, 0, 0, 5000);
  EXPECT_FALSE(model().FindFreeCell(&giant, 320, 320, 0).has_value());
}

TEST_F(ModelTest, RotatingMissilesAreTestedAsSquares) {
  // A field wide enough for the longest box and the targets along it.
  rig.Load(MapBytes(130, 20, std::vector<std::string>(130 * 20, "\xFF")));
  FakeUnit shooter(&defenders, 100, 100);
  model().AddUnit(&shooter, 100, 100);
  struct Case {
    IntRect box;
    std::size_t squares;
    std::int32_t side;
  };
  // 200 / 32 gives 6 squares of 200 / 6 = 33 pixels. 4000 / 32 would give 125 squares of 32, but
  // the count stops at 100 and the side stays 32.
  const Case cases[] = {{{400, 400, 600, 420}, 6, 33}, {{0, 400, 4000, 410}, 100, 32}};
  for (const Case& c : cases) {
    FakeMissile missile;
    missile.owner = &shooter;
    missile.box = c.box;
    missile.turns = true;
    // A target just beyond the box's middle is met by one of the squares.
    FakeUnit target(&attackers, (c.box.left + c.box.right) / 2 + 8, c.box.bottom + 20);
    model().AddUnit(&target, target.position.x, target.position.y);
    EXPECT_EQ(model().FindFirstHit(missile), &target);
    const auto& hits = model().CollectHits(missile);
    EXPECT_EQ(hits.size(), 1u);
    // The target lives for one round only, so it must leave the model before the next round or the
    // model would keep a pointer to a destroyed unit.
    model().RemoveUnit(&target);
    const std::vector<IntRect> slices = model().Slices(missile);
    ASSERT_EQ(slices.size(), c.squares);
    for (const IntRect& slice : slices) {
      // A square extends half a side either way from its centre, and the halving drops the odd
      // pixel: 33 / 2 * 2 = 32.
      EXPECT_EQ(slice.right - slice.left, c.side / 2 * 2);
      EXPECT_EQ(slice.bottom - slice.top, c.side / 2 * 2);
    }
    // Along the box's long axis, through its middle.
    EXPECT_EQ((slices.front().top + slices.front().bottom) / 2, (c.box.top + c.box.bottom) / 2);
  }
}

TEST_F(ModelTest, MissilesPassWallsWithoutSpeedAndDefendersPassLowWalls) {
  ObjectChipDef lowWall = ObjectChipDef::Invisible(ObjectType::Wall2);
  lowWall.noWall2 = 0;  // attackers' missiles never pass
  Block* wall = PlaceBlock(lowWall, nullptr, 300, 300, false);
  model().AddObject(wall);
  FakeUnit attacker(&attackers, 100, 100), defender(&defenders, 500, 500);
  FakeMissile missile;
  missile.box = {290, 290, 310, 310};
  missile.owner = &attacker;
  EXPECT_EQ(model().FindFirstHit(missile), wall);
  missile.speed = 0;
  EXPECT_EQ(model().FindFirstHit(missile), nullptr);
  // The speed is put back so that the owner's side alone explains why the missile now passes.
  missile.speed = 10;
  missile.owner = &defender;
  EXPECT_EQ(model().FindFirstHit(missile), nullptr);
}

// A rectangle's units are found bucket by bucket, row by row. One far
// larger than the field finds the field's units in the same order as the
// field's own rectangle, without walking the field's outside.
TEST_F(ModelTest, ARectangleFarLargerThanTheFieldFindsWhatTheFieldsDoes) {
  FakeUnit right(&attackers, 500, 100), low(&attackers, 100, 500), first(&attackers, 100, 100),
      corner(&attackers, 630, 630);
  for (FakeUnit* u : {&right, &low, &first, &corner})
    model().AddUnit(u, u->position.x, u->position.y);
  // Not the order of filing. Row 1 holds the units in columns 1 and 7, then come row 7 and row 9,
  // as 100 / 64 = 1, 500 / 64 = 7 and 630 / 64 = 9.
  const std::vector<FieldUnit*> expected = {&first, &right, &low, &corner};
  // Widening a rectangle with these edges by even one pixel overflows 32 bits, so this case also
  // covers the arithmetic of the walk's margins.
  constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  for (const IntRect& rect :
       {IntRect{0, 0, 640, 640}, IntRect{-2000000000, -2000000000, 2000000000, 2000000000},
        IntRect{kLeast, kLeast, kMost, kMost}}) {
    std::vector<FieldUnit*> found;
    model().CollectUnitsInRect(rect, 2, &found);
    EXPECT_EQ(found, expected) << rect.left << ", " << rect.right;
  }
}

TEST_F(ModelTest, RectangleAndDistanceQueries) {
  FakeUnit a(&defenders, 100, 100), b(&attackers, 120, 100), dead(&attackers, 110, 100),
      gate(&defenders, 400, 400);
  dead.dead = true;
  gate.gate = true;
  gate.isStatic = true;
  for (FakeUnit* u : {&a, &b, &dead, &gate}) model().AddUnit(u, u->position.x, u->position.y);
  std::vector<FieldUnit*> found;
  // With a list to fill, the query collects every match and returns null. The dead unit lies
  // inside the rectangle but is left out, and the gate is outside it.
  EXPECT_EQ(model().CollectUnitsInRect({90, 90, 130, 130}, 1 | 2, &found), nullptr);
  EXPECT_EQ(found.size(), 2u);
  found.clear();
  model().CollectUnitsInRect({90, 90, 130, 130}, 2, &found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], &b);
  // Without a list the first match itself is returned. The rectangle ends at y = 100, just where
  // the unit stands, and that still counts.
  EXPECT_NE(model().FindUnitInRect({90, 70, 130, 100}, 1, nullptr), nullptr);
  // 4 is the bit of neither side here, so nothing matches.
  EXPECT_EQ(model().FindUnitInRect({90, 70, 130, 100}, 4, nullptr), nullptr);
  const auto& gates = model().CollectGatesNear(350, 350, 450, 450);
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_EQ(gates[0], &gate);

  FakeFlow flow;
  // The dead unit comes first and is nearer, 10 pixels against 20, so finding the other shows that
  // the dead are skipped.
  attackers.units = {&dead, &b};
  flow.enemy = &attackers;
  model().flow = &flow;
  EXPECT_EQ(model().FindUnitWithin(2, 100, 100, nullptr, 30), &b);
  // The distance is exactly 20, so the limit is exclusive.
  EXPECT_EQ(model().FindUnitWithin(2, 100, 100, nullptr, 20), nullptr);
  model().flow = nullptr;

  FakeTroop troop(64);
  Block* rock = PlaceBlock(ObjectChipDef::Invisible(ObjectType::Coll), nullptr, 600, 600, false);
  model().AddObject(rock);
  // 40 pixels below the block's place counts as near for this troop; 60 pixels below does not.
  EXPECT_TRUE(model().IsObjectNear(troop, 600, 640));
  EXPECT_FALSE(model().IsObjectNear(troop, 600, 660));
}

TEST_F(ModelTest, AllyAheadOfAnotherTroop) {
  FakeTroop mine, theirs;
  // 48 pixels straight up from the shooter, which is the direction of angle 0.
  FakeUnit shooter(&defenders, 200, 200), ahead(&defenders, 200, 152);
  shooter.troop = &mine;
  ahead.troop = &theirs;
  for (FakeUnit* u : {&shooter, &ahead}) model().AddUnit(u, u->position.x, u->position.y);
  EXPECT_TRUE(model().HasAllyAhead(&shooter, 0));
  ahead.noCover = true;
  EXPECT_FALSE(model().HasAllyAhead(&shooter, 0));
  // Cleared again so that sharing a troop is the only reason left for the last answer.
  ahead.noCover = false;
  ahead.troop = &mine;
  EXPECT_FALSE(model().HasAllyAhead(&shooter, 0));
}

}  // namespace
