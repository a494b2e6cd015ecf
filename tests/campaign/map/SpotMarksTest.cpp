// The ring marks of the map as a whole and the world records' links to the
// icons.

#include "MapFixture.h"
#include "campaign/map/MapWorldLinks.h"
#include "campaign/map/SpotMarks.h"
#include "core/Unset.h"
#include "flow/GameEvent.h"
#include "world/power/PowerData.h"

namespace {

using maptest::MapTest;

constexpr const char* kScript = R"(
scenario s {
}
spot a {
  x = 100
  y = 100
}
spot b {
  x = 200
  y = 100
}
spot c {
  x = 300
  y = 100
}
spot hidden {
  x = 400
  y = 100
}
)";

class SpotMarksTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Load(kScript);
    p_ = data_.GetOrCreatePower("p");
    q_ = data_.GetOrCreatePower("q");
    p_->territories = {"a", "b", "hidden"};
    q_->territories = {"c"};
    for (const char* id : {"a", "b", "c", "hidden"}) Icon(id);
    for (const char* id : {"a", "b", "c"}) At(id)->Show(false);
  }
  std::int32_t KindOf(const char* id) { return At(id)->mark.shown ? At(id)->mark.kind : Unset; }
  PowerData* p_ = nullptr;
  PowerData* q_ = nullptr;
};

TEST_F(SpotMarksTest, PowerMarksKeepTheLowKinds) {
  At("a")->ShowMark(1);
  At("c")->ShowMark(7);
  data_.playerPower = p_;
  MarkPowerSpots(table_, data_, p_);
  EXPECT_EQ(KindOf("a"), 1);  // kinds 0..2 survive, also on the power's land
  EXPECT_EQ(KindOf("b"), 5);  // the player's power
  EXPECT_EQ(KindOf("c"), Unset);
  EXPECT_EQ(KindOf("hidden"), Unset);
  MarkPowerSpots(table_, data_, q_);
  EXPECT_EQ(KindOf("b"), Unset);
  EXPECT_EQ(KindOf("c"), 6);
  MarkPowerSpots(table_, data_, p_, 3);
  EXPECT_EQ(KindOf("b"), 3);
  // The neutral power has no name: marks go, none come.
  MarkPowerSpots(table_, data_, data_.neutralPower.get());
  EXPECT_EQ(KindOf("b"), Unset);
  EXPECT_EQ(KindOf("a"), 1);
}

TEST_F(SpotMarksTest, ClearingByKind) {
  At("a")->ShowMark(2);
  At("b")->ShowMark(6);
  At("c")->ShowMark(4);
  ClearSpotMarksOfKind(table_, Unset);
  EXPECT_EQ(KindOf("a"), 2);
  EXPECT_EQ(KindOf("b"), Unset);
  EXPECT_EQ(KindOf("c"), 4);
  ClearSpotMarksOfKind(table_, 4);
  EXPECT_EQ(KindOf("c"), Unset);
  ClearSpotMarks(table_);
  EXPECT_EQ(KindOf("a"), Unset);
}

// The computer power's marks of every frame: what clearing and marking
// leave, whatever marks there were (on hidden icons too), for the player's
// power, another and one without a name.
TEST_F(SpotMarksTest, MarkingOnlyAPowerLeavesWhatClearingAndMarkingLeave) {
  struct Mark {
    bool shown;
    std::int32_t kind, alpha;
    bool operator==(const Mark&) const = default;
  };
  const char* ids[] = {"a", "b", "c", "hidden"};
  auto start = [&] {
    At("a")->mark.SetKind(6);
    At("b")->mark.SetKind(1);
    At("c")->mark.SetKind(7);
    At("hidden")->mark.SetKind(2);
  };
  auto marks = [&] {
    std::vector<Mark> all;
    for (const char* id : ids)
      all.push_back({At(id)->mark.shown, At(id)->mark.kind, At(id)->mark.alpha});
    return all;
  };
  data_.playerPower = q_;
  for (PowerData* power : {p_, q_, data_.neutralPower.get()}) {
    SCOPED_TRACE(power->id);
    start();
    ClearSpotMarks(table_);
    MarkPowerSpots(table_, data_, power);
    const std::vector<Mark> both = marks();
    start();
    MarkOnlyPowerSpots(table_, data_, power);
    EXPECT_EQ(marks(), both);
  }
  EXPECT_TRUE(At("hidden")->mark.shown);  // never touched
}

TEST_F(SpotMarksTest, WorldLinksReachTheIcons) {
  GameEvent flow;
  flow.mapObjects = std::move(table_);
  MapWorldLinks links(flow);
  EXPECT_EQ(links.SpotIconRect("b"), (IntRect{184, 84, 216, 116}));
  EXPECT_EQ(links.SpotIconRect("nowhere"), IntRect{});
  links.ShowSpotMark("a", 8);
  auto* a = static_cast<Spot*>(FindSpotIcon(flow.mapObjects, "a"));
  EXPECT_TRUE(a->mark.shown);
  EXPECT_EQ(a->mark.kind, 8);
  links.ShowSpotColour("a", true, 0x336699);
  EXPECT_TRUE(a->bloom.shown);
  EXPECT_EQ(a->bloom.colour, 0x336699u);
  links.ShowSpotColour("a", false, 0);
  EXPECT_FALSE(a->bloom.shown);
  links.ClearSpotMarks();
  EXPECT_FALSE(a->mark.shown);
  // Hidden icons take no mark.
  links.ShowSpotMark("hidden", 8);
  EXPECT_FALSE(static_cast<Spot*>(FindSpotIcon(flow.mapObjects, "hidden"))->mark.shown);
}

}  // namespace
