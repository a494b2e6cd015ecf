// Marching army chips and leader flags: spawn timing, steps, arrival, and
// the flag's bob and walk.

#include <cstdlib>

#include "MapFixture.h"
#include "campaign/map/ArmyMarch.h"
#include "campaign/map/HeroFlagObj.h"
#include "campaign/map/MapContext.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using maptest::MapTest;

constexpr const char* kScript = R"(
scenario s {
}
context {
  fullbody_detail = on
}
class soldier {
}
unit star {
  class = soldier
  talent = on
  picture = star_picture
}
spot a {
  x = 100
  y = 100
}
spot b {
  x = 210
  y = 100
}
spot c {
  x = 210
  y = 203
}
spot lone {
  x = 500
  y = 500
}
)";

class MarchTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Load(kScript);
    for (const char* id : {"a", "b", "c", "lone"}) Icon(id);
    ShowAll();
    Link("a", "b");
    Link("b", "c");
    MapContext& context = TheMapContext();
    context.table = &table_;
    context.data = &data_;
    context.marchArrived = [this] { ++arrivals_; };
    context.setupBattle = [this](std::int32_t argument) { battles_.push_back(argument); };
  }
  void TearDown() override {
    ResetMapContext();
    MapTest::TearDown();
  }
  std::vector<UnitData*> Army(int count) {
    std::vector<UnitData*> army;
    for (int i = 0; i < count; ++i) army.push_back(data_.CreateUnit("soldier", nullptr, false));
    return army;
  }
  // One frame: the builder, then every chip out.
  void Frame(ArmyChipBuilder& builder) {
    builder.Act();
    if (builder.finished) return;
    for (auto* chip : builder.chips) chip->Act();
  }

  int arrivals_ = 0;
  std::vector<std::int32_t> battles_;
};

TEST_F(MarchTest, ChipsLeaveEveryOtherFrameAndWalkTwentyPixels) {
  std::unique_ptr<ArmyChipBuilder> builder(StartArmyMarch(At("c"), Army(3), At("a"), {}));
  ASSERT_NE(builder, nullptr);
  ASSERT_EQ(builder->ends.size(), 2u);
  std::vector<std::size_t> counts;
  for (int frame = 0; frame < 6; ++frame) {
    builder->Act();
    counts.push_back(builder->chips.size());
  }
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(builder->chips[0]->depth, 999);
  EXPECT_EQ(builder->chips[2]->depth, 997);

  // A chip from a (100,100) to b (210,100): 20 pixels a frame, the last
  // step cut to the 10 left, then on to c.
  ArmyChipBuilder::ArmyChip* chip = builder->chips[0];
  std::vector<std::int32_t> xs;
  for (int frame = 0; frame < 7; ++frame) {
    chip->Act();
    xs.push_back(chip->rect.left + 16);
  }
  EXPECT_EQ(xs, (std::vector<std::int32_t>{120, 140, 160, 180, 200, 210, 210}));
  EXPECT_EQ(chip->ends.size(), 1u);
  std::vector<std::int32_t> ys;
  for (int frame = 0; frame < 7; ++frame) {
    chip->Act();
    ys.push_back(chip->rect.top + 16);
  }
  // Downward the step's rounding (toward zero after adding a half) makes
  // it 19 pixels.
  EXPECT_EQ(ys, (std::vector<std::int32_t>{119, 138, 157, 176, 195, 203, 203}));
  EXPECT_TRUE(chip->ends.empty());
}

TEST_F(MarchTest, TheLastChipArrivingEndsTheMarch) {
  std::unique_ptr<ArmyChipBuilder> builder(StartArmyMarch(At("b"), Army(1), At("a"), {}));
  ASSERT_NE(builder, nullptr);
  int frames = 0;
  while (!builder->finished && frames < 100) {
    Frame(*builder);
    ++frames;
  }
  // Frame 1: out, 1 to 6: walk and land on b, 7: segment dropped, 8: the
  // chip marks the army arrived, 9: the builder ends.
  EXPECT_EQ(frames, 9);
  EXPECT_EQ(arrivals_, 1);
}

TEST_F(MarchTest, AHugeArmySendsOutItsFirstChipsOnlyAndArrivesWithThem) {
  const std::vector<UnitData*> army = Army(static_cast<int>(kMostMarchChips) + 40);
  std::unique_ptr<ArmyChipBuilder> builder(StartArmyMarch(At("b"), army, At("a"), {}));
  ASSERT_NE(builder, nullptr);
  int frames = 0;
  while (!builder->finished && frames < 5000) {
    Frame(*builder);
    ++frames;
  }
  EXPECT_TRUE(builder->finished);
  EXPECT_EQ(arrivals_, 1);
  ASSERT_EQ(builder->chips.size(), kMostMarchChips);
  // The last chip out ends the march as a single chip's arrival does, 8
  // frames after it leaves (every other frame from the first).
  EXPECT_EQ(frames, 2 * static_cast<int>(kMostMarchChips) - 1 + 8);
}

TEST_F(MarchTest, AMarchWithoutARouteStartsNothingAndTellsNobody) {
  EXPECT_EQ(StartArmyMarch(At("lone"), Army(2), At("a"), {}), nullptr);
  EXPECT_EQ(arrivals_, 0);
}

TEST_F(MarchTest, MarchesWaitForDialogs) {
  bool pending = true;
  TheMapContext().dialogPending = [&] { return pending; };
  std::unique_ptr<ArmyChipBuilder> builder(StartArmyMarch(At("b"), Army(2), At("a"), {}));
  builder->Act();
  EXPECT_TRUE(builder->chips.empty());
  pending = false;
  builder->Act();
  EXPECT_EQ(builder->chips.size(), 1u);
}

TEST_F(MarchTest, LeaderFlagBobsWhileIdleAndWalksEightPixels) {
  UnitData* hero = data_.CreateUnit("soldier", nullptr, false);
  data_.GetOrCreateSpot("a")->AddTroop(*hero);
  ASSERT_EQ(hero->GetSpotData(), data_.FindSpot("a"));
  HeroFlagObj flag;
  flag.Reset(nullptr);
  flag.Attach(hero, 7, true);
  ASSERT_TRUE(flag.shown);
  EXPECT_EQ(flag.rect, (IntRect{84, 84, 116, 116}));
  flag.Act();
  EXPECT_EQ(flag.rect.bottom, 114);
  for (int i = 0; i < 23; ++i) flag.Act();
  EXPECT_EQ(flag.rect.bottom, 116 - 48);
  for (int i = 0; i < 24; ++i) flag.Act();
  EXPECT_EQ(flag.rect.bottom, 116);

  ASSERT_TRUE(flag.MoveTo(data_.FindSpot("b"), false));
  EXPECT_EQ(flag.route.size(), 2u);
  flag.Act();  // stands on a already
  EXPECT_EQ(flag.index, 1);
  std::vector<std::int32_t> feet;
  while (flag.IsMoving()) {
    flag.Act();
    feet.push_back(flag.rect.left + 16);
  }
  // 110 pixels: thirteen steps of 8, the last one of 6, then the arrival.
  EXPECT_EQ(feet.size(), 15u);
  EXPECT_EQ(feet[0], 108);
  EXPECT_EQ(feet[13], 210);
  EXPECT_EQ(feet[14], 210);
  EXPECT_EQ(battles_, std::vector<std::int32_t>{7});
  EXPECT_FALSE(flag.shown);
}

TEST_F(MarchTest, AFlagWithABattleSetsItUpStandingOnTheTargetThenLeaves) {
  UnitData* hero = data_.CreateUnit("soldier", nullptr, false);
  data_.GetOrCreateSpot("a")->AddTroop(*hero);
  HeroFlagObj flag;
  flag.Reset(nullptr);
  flag.Attach(hero, 3, true);
  bool shownAtSetup = false;
  IntPoint footAtSetup{};
  TheMapContext().setupBattle = [&](std::int32_t argument) {
    battles_.push_back(argument);
    shownAtSetup = flag.shown && flag.unit == hero;
    footAtSetup = {flag.rect.left + 16, flag.rect.bottom};
  };
  ASSERT_TRUE(flag.MoveTo(data_.FindSpot("c"), false));
  for (int frame = 0; frame < 100 && flag.IsMoving(); ++frame) flag.Act();
  EXPECT_EQ(battles_, std::vector<std::int32_t>{3});
  EXPECT_TRUE(shownAtSetup);
  // On c's foot (the walk's last step may stop a pixel short).
  const Spot* c = At("c");
  EXPECT_LE(std::abs(footAtSetup.x - c->CentreX()), 1);
  EXPECT_LE(std::abs(footAtSetup.y - c->rect.bottom), 1);
  EXPECT_FALSE(flag.shown);
  EXPECT_EQ(flag.unit, nullptr);
  EXPECT_EQ(flag.battleArgument, 0);
}

TEST_F(MarchTest, AFlagThatArrivedBobsAtItsUnitsNewTerritory) {
  // A roaming hero moves from a to c: the records change at once, the flag
  // walks a, b, c.
  UnitData* hero = data_.CreateUnit("soldier", nullptr, false);
  data_.MakeRoamer(*hero, *data_.GetOrCreateSpot("a"));
  HeroFlagObj flag;
  flag.Reset(nullptr);
  flag.Attach(hero, 0, false);
  ASSERT_TRUE(flag.MoveTo(data_.FindSpot("c"), false));
  data_.RemoveRoamer(hero);
  data_.MakeRoamer(*hero, *data_.GetOrCreateSpot("c"));
  for (int frame = 0; frame < 100 && flag.IsMoving(); ++frame) flag.Act();
  ASSERT_FALSE(flag.IsMoving());
  EXPECT_TRUE(flag.shown);
  // Two whole bobs later it still stands on c's foot, never on a's.
  const Spot* c = At("c");
  const IntPoint foot{c->CentreX(), c->rect.bottom};
  for (int frame = 0; frame < 2 * 48; ++frame) {
    flag.Act();
    ASSERT_EQ(flag.rect.left + 16, foot.x) << frame;
    ASSERT_LE(flag.rect.bottom, foot.y) << frame;
    ASSERT_GE(flag.rect.bottom, foot.y - 48) << frame;
  }
  EXPECT_EQ(flag.base, foot);
}

TEST_F(MarchTest, ATalentsPictureHoldsTheNextChipBack) {
  std::vector<std::string> shown;
  bool cutIn = false;
  std::int32_t amount = 0;
  TheMapContext().showMarchPicture = [&](UnitData& unit, Spot& source) {
    shown.push_back(unit.id + "@" + source.id);
  };
  TheMapContext().pictureCutInShown = [&] { return cutIn; };
  TheMapContext().pictureAmount = [&] { return amount; };
  std::vector<UnitData*> army = Army(1);
  army.insert(army.begin(), data_.CreateUnit("star", nullptr, false));
  army.push_back(data_.CreateUnit("soldier", nullptr, false));
  std::unique_ptr<ArmyChipBuilder> builder(StartArmyMarch(At("b"), army, At("a"), {}));
  std::vector<int> leaves;
  for (int frame = 1; frame <= 14; ++frame) {
    const std::size_t before = builder->chips.size();
    builder->Act();
    if (builder->chips.size() > before) leaves.push_back(frame);
  }
  // The talent leaves first with its picture; the next chip nine frames
  // later, the one after two frames after that.
  EXPECT_EQ(leaves, (std::vector<int>{1, 10, 12}));
  EXPECT_EQ(shown, (std::vector<std::string>{army[0]->id + "@a"}));

  // A picture on screen without a picture amount holds the march.
  std::unique_ptr<ArmyChipBuilder> held(StartArmyMarch(At("b"), Army(2), At("a"), {}));
  cutIn = true;
  for (int frame = 0; frame < 5; ++frame) held->Act();
  EXPECT_TRUE(held->chips.empty());
  // With an amount the chips go on, showing no picture.
  amount = 3;
  held->Act();
  EXPECT_EQ(held->chips.size(), 1u);
}

TEST_F(MarchTest, FlagOfAUnitInAHiddenTerritoryIsDetached) {
  UnitData* hero = data_.CreateUnit("soldier", nullptr, false);
  data_.GetOrCreateSpot("lone")->AddTroop(*hero);
  At("lone")->Hide();
  HeroFlagObj flag;
  flag.Reset(nullptr);
  flag.Attach(hero, 0, false);
  EXPECT_FALSE(flag.shown);
  EXPECT_FALSE(flag.MoveTo(data_.FindSpot("a"), false));
}

TEST_F(MarchTest, AFlagWithoutAUnitStandsForThePlayersHero) {
  // The watcher's stored hero is not the player's.
  UnitData* stored = data_.CreateUnit("soldier", nullptr, false);
  data_.GetOrCreateSpot("b")->AddTroop(*stored);
  data_.SetVarString("@hero", stored->id, true);
  HeroFlagObj flag;
  flag.Reset(nullptr);
  flag.Attach(nullptr, 0, false);
  EXPECT_FALSE(flag.shown);
  UnitData* hero = data_.CreateUnit("soldier", nullptr, false);
  data_.GetOrCreateSpot("a")->AddTroop(*hero);
  data_.hero = hero;
  flag.Attach(nullptr, 0, false);
  EXPECT_EQ(flag.unit, hero);
  EXPECT_TRUE(flag.shown);
  data_.hero = nullptr;
}

}  // namespace
