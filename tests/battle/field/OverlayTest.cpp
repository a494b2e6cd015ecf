// The fog of war, castle points, attack rays and reach circles.

#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "battle/field/objects/Blind.h"
#include "battle/field/objects/Castler.h"
#include "battle/field/objects/Rays.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"

namespace {

using fieldtest::FakeSide;
using fieldtest::FakeUnit;
using fieldtest::MapBytes;
using fieldtest::StageRig;

class FakeFog : public FogFlow {
 public:
  std::int32_t BattleStateCount() const override { return state; }
  bool IsBattleRunning() const override { return running; }
  bool IsLocked() const override { return locked; }
  bool IsDungeonFloor() const override { return dungeon; }
  bool DeploysArmies() const override { return armies; }
  std::int32_t state = 1;
  bool running = true, locked = false, dungeon = false, armies = true;
};

class FogTest : public ::testing::Test {
 protected:
  void SetUp() override { fog.Build({0, 0, 320, 320}, 160, &flow); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) fog.Act();
  }
  FakeFog flow;
  Blind fog;
  FakeSide side{1, false};
};

TEST_F(FogTest, AClearedPointFadesBackInSteps) {
  EXPECT_EQ(fog.columns, 11);
  EXPECT_EQ(fog.rows, 11);
  FakeUnit unit(&side, 160, 160);
  unit.sight = 2;
  fog.Reveal(unit);
  EXPECT_TRUE(fog.IsRevealed(5, 5));
  EXPECT_TRUE(fog.IsRevealed(4, 5));
  EXPECT_FALSE(fog.IsRevealed(7, 5));
  EXPECT_EQ(fog.PointAlpha(5, 5), 0);
  const std::int32_t expected[] = {0, 0, 40, 80, 120, 160};  // after steps 1..6
  for (std::int32_t step = 0; step < 6; ++step) {
    Frames(30);
    EXPECT_EQ(fog.PointAlpha(5, 5), expected[step]) << "step " << step + 1;
    EXPECT_EQ(fog.IsRevealed(5, 5), step < 5) << "step " << step + 1;
  }
  EXPECT_TRUE(fog.fadeList.empty());
}

TEST_F(FogTest, SeenAgainRestartsWithoutASecondEntry) {
  FakeUnit unit(&side, 160, 160);
  unit.sight = 1;
  fog.Reveal(unit);
  const std::size_t entries = fog.fadeList.size();
  Frames(90);
  EXPECT_EQ(fog.PointAlpha(5, 5), 40);
  fog.Reveal(unit);
  EXPECT_EQ(fog.fadeList.size(), entries);
  EXPECT_EQ(fog.PointAlpha(5, 5), 0);
  Frames(60);
  EXPECT_EQ(fog.PointAlpha(5, 5), 0);
}

TEST_F(FogTest, LocksStopTheFadeAndTheEndOfTheBattleSuspends) {
  FakeUnit unit(&side, 160, 160);
  fog.Reveal(unit);
  flow.locked = true;
  Frames(300);
  EXPECT_EQ(fog.PointAlpha(5, 5), 0);
  flow.locked = false;
  flow.state = 5;
  fog.Act();
  EXPECT_EQ(fog.suspended, 1);
  Chara sprite;
  sprite.rect = {0, 0, 10, 10};
  EXPECT_FALSE(fog.IsHidden(sprite));
}

TEST_F(FogTest, SpritesInFogAreHidden) {
  Chara sprite;
  sprite.rect = {100, 100, 130, 130};
  EXPECT_TRUE(fog.IsHidden(sprite));
  FakeUnit unit(&side, 96, 160);  // clears column 3..4 around row 5
  unit.sight = 1;
  fog.Reveal(unit);
  EXPECT_TRUE(fog.IsRevealed(3, 5));
  sprite.rect = {96, 150, 100, 170};  // corner (3, 5) revealed
  EXPECT_FALSE(fog.IsHidden(sprite));
  sprite.rect = {200, 200, 230, 230};
  EXPECT_TRUE(fog.IsHidden(sprite));
}

TEST_F(FogTest, SightZeroClearsNothingAndFarUnitsAreClamped) {
  FakeUnit blind(&side, 160, 160);
  blind.sight = 0;
  fog.Reveal(blind);
  EXPECT_TRUE(fog.fadeList.empty());
  FakeUnit far(&side, -100000, 2000000000);
  far.sight = 1000000;
  fog.Reveal(far);
  FakeUnit wide(&side, 160, 160);
  wide.sight = 1000;
  fog.Reveal(wide);
  EXPECT_TRUE(fog.IsRevealed(0, 0));
  EXPECT_TRUE(fog.IsRevealed(10, 10));
  Chara sprite;
  sprite.rect = {-5000, -5000, 99999, 99999};
  EXPECT_FALSE(fog.IsHidden(sprite));
}

TEST_F(FogTest, AlphaAboveTheRangeIsReadAs255) {
  Blind dark;
  dark.Build({0, 0, 64, 64}, 300, &flow);
  EXPECT_EQ(dark.fogAlpha, 255);
  EXPECT_EQ(dark.PointAlpha(0, 0), 255);
  Blind never;
  Chara sprite;
  EXPECT_FALSE(never.IsHidden(sprite));
}

TEST(CastleTest, HoldAndFallCounts) {
  StageRig rig(false);
  rig.Load(MapBytes(20, 20, std::vector<std::string>(400, "\xFF")));
  FakeSide defenders(1, false), attackers(2, true);
  std::vector<std::unique_ptr<FakeUnit>> units;
  auto place = [&](FakeSide* side, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
      units.push_back(std::make_unique<FakeUnit>(
          side, 300 + 10 * static_cast<std::int32_t>(units.size()), 300));
      rig.model->AddUnit(units.back().get(), units.back()->position.x, 300);
    }
  };
  std::vector<std::unique_ptr<Castler>> castles;
  castles.push_back(std::make_unique<Castler>(320, 300, 0, 1));
  castles[0]->Init(200, *rig.model, rig.stage, false);
  EXPECT_EQ(castles[0]->box, (IntRect{120, 100, 520, 500}));
  EXPECT_FALSE(
      castles[0]->CheckCapture(castles, *rig.model, attackers, defenders));  // nobody: holds
  place(&defenders, 3);
  place(&attackers, 1);
  EXPECT_FALSE(
      castles[0]->CheckCapture(castles, *rig.model, attackers, defenders));  // 3 >= round(3)
  units.clear();
  rig.model->BindStage(false, &rig.stage);
  place(&defenders, 2);
  place(&attackers, 2);
  EXPECT_TRUE(castles[0]->CheckCapture(castles, *rig.model, attackers, defenders));  // 2 < 3
  EXPECT_EQ(castles[0]->fallen, 1);
  EXPECT_FALSE(castles[0]->CheckCapture(castles, *rig.model, attackers, defenders));
}

TEST(CastleTest, AFallenCastleTakesHigherNumbersWithIt) {
  StageRig rig(false);
  rig.Load(MapBytes(20, 20, std::vector<std::string>(400, "\xFF")));
  FakeSide defenders(1, false), attackers(2, true);
  std::vector<std::unique_ptr<Castler>> castles;
  for (std::int32_t number : {-1, 0, 1, 2})
    castles.push_back(std::make_unique<Castler>(100, 100, 0, number));
  for (auto& castle : castles) castle->Init(200, *rig.model, rig.stage, false);
  // The castles are shown; one that falls leaves the view.
  GameWindow window;
  window.view = new GameView();
  rig.stage.window = &window;
  for (auto& castle : castles) castle->Init(200, *rig.model, rig.stage, true);
  EXPECT_EQ(window.view->frontCharas.size(), 4u);
  castles[2]->fallen = 1;
  EXPECT_TRUE(castles[3]->CheckCapture(castles, *rig.model, attackers, defenders));
  EXPECT_EQ(window.view->frontCharas.size(), 3u);
  EXPECT_FALSE(castles[0]->CheckCapture(castles, *rig.model, attackers, defenders));
  EXPECT_FALSE(castles[1]->CheckCapture(castles, *rig.model, attackers, defenders));
}

TEST(CastleTest, GatesDecideAndContainsUsesHalfTheRadius) {
  StageRig rig(false);
  rig.Load(MapBytes(20, 20, std::vector<std::string>(400, "\xFF")));
  FakeSide defenders(1, false), attackers(2, true);
  FakeUnit gate(&defenders, 320, 400), farGate(&defenders, 600, 600);
  gate.gate = farGate.gate = true;
  rig.model->AddUnit(&gate, 320, 400);
  rig.model->AddUnit(&farGate, 600, 600);
  std::vector<std::unique_ptr<Castler>> castles;
  castles.push_back(std::make_unique<Castler>(320, 300, 0, 0));
  castles[0]->Init(200, *rig.model, rig.stage, false);
  ASSERT_EQ(castles[0]->gates.size(), 1u);
  // Attackers fill the box, but a standing gate holds the castle.
  FakeUnit attacker(&attackers, 320, 300);
  rig.model->AddUnit(&attacker, 320, 300);
  EXPECT_FALSE(castles[0]->CheckCapture(castles, *rig.model, attackers, defenders));
  gate.dead = true;
  EXPECT_TRUE(castles[0]->CheckCapture(castles, *rig.model, attackers, defenders));
  FakeUnit near(&defenders, 320, 399), outside(&defenders, 320, 400);
  EXPECT_TRUE(castles[0]->Contains(near));
  EXPECT_FALSE(castles[0]->Contains(outside));
  // The disc: centre, then a closed rim of 100 points.
  EXPECT_EQ(castles[0]->disc[0].diffuse, 0x00808080u);
  EXPECT_EQ(castles[0]->disc[1].diffuse, 0x30808080u);
  EXPECT_FLOAT_EQ(castles[0]->disc[1].x, castles[0]->disc[100].x);
  EXPECT_FLOAT_EQ(castles[0]->disc[1].y, castles[0]->disc[100].y);
}

TEST(RaysTest, TheFiveHundredAndFirstRayIsDropped) {
  AttackRays rays;
  for (int i = 0; i < 501; ++i) rays.AddRay({i, 0}, {i, 10}, 0xFF0000);
  EXPECT_EQ(rays.points.size(), 1000u);
  EXPECT_EQ(rays.values.size(), 500u);
  EXPECT_EQ(rays.points.back(), (IntPoint{499, 10}));
}

TEST(RaysTest, ReachCircles) {
  EXPECT_EQ(CircleSegments(100), 36);
  EXPECT_EQ(CircleSegments(300), 60);
  EXPECT_EQ(CircleSegments(2000), 360);
  FakeSide side(1, false);
  FakeUnit unit(&side, 500, 400);
  CircleRays circles;
  circles.AddCircle(unit, {15, false, false});
  EXPECT_TRUE(circles.values.empty());
  circles.AddCircle(unit, {100, true, true});
  ASSERT_EQ(circles.values.size(), 1u);
  EXPECT_EQ(circles.values[0], 38);
  EXPECT_EQ(circles.points.size(), 38u);
  EXPECT_EQ(circles.points[0], (IntPoint{500, 400}));
  EXPECT_EQ(circles.points[1], (IntPoint{500, 300}));  // the rim starts straight up
  EXPECT_EQ(circles.points[37], circles.points[1]);
  EXPECT_EQ(circles.circleColour, 0xFFA000u);
  EXPECT_EQ(circles.filled, 1);
  circles.AddCircle(unit, {100, false, false});
  EXPECT_EQ(circles.circleColour, 0x00FFA0u);
  circles.Clear();
  EXPECT_TRUE(circles.points.empty());
}

}  // namespace

namespace {

TEST(CastleTest, ClearingTheSceneLeavesStageOwnedOverlaysAlive) {
  // The model deletes what it files at the end of a scene unless the object
  // is long-lived; these live on the stack here, so a deletion would crash.
  GameModel model(4);
  Castler castle(10, 10, 0, 0);
  AttackRays rays;
  CircleRays circles;
  Blind fog;
  for (Chara* chara : std::initializer_list<Chara*>{&castle, &rays, &circles, &fog})
    model.AddObject(chara);
  model.Clear();
  EXPECT_EQ(castle.number, 0);
}

}  // namespace
