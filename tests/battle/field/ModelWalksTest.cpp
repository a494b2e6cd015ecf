// The model's walks over rectangles keep to the field: a rectangle of any
// size costs at most the field's probes, meets what stands on the field as
// the whole walk does, and its arithmetic stays in range.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "FieldTestSupport.h"
#include "battle/field/FieldGeometry.h"
#include "core/Random.h"

namespace {

using fieldtest::FakeMissile;
using fieldtest::FakeSide;
using fieldtest::FakeUnit;
using fieldtest::MapBytes;
using fieldtest::StageRig;

constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();

// The walk every probe of it: points every `step` pixels from 64 before the
// rect to 64 beyond it, rows outer, each raised to the ground when asked,
// the buckets in the order first met.
std::vector<std::size_t> WholeWalk(NewGameStage& stage, const NewGameModel& model,
                                   const IntRect& rect, std::int32_t step, bool raise = true) {
  std::vector<std::size_t> met;
  for (std::int64_t y = std::int64_t{rect.top} - 64; y <= std::int64_t{rect.bottom} + 64;
       y += step) {
    for (std::int64_t x = std::int64_t{rect.left} - 64; x <= std::int64_t{rect.right} + 64;
         x += step) {
      const IntPoint at{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
      const IntPoint p = raise ? stage.ElevatePoint(at.x, at.y, true) : at;
      const std::int32_t column = std::clamp(std::max(p.x, 0) / 64, 0, model.bucketsPerSide - 1);
      const std::int32_t row = std::clamp(std::max(p.y, 0) / 64, 0, model.bucketsPerSide - 1);
      const std::size_t bucket = static_cast<std::size_t>(row * model.bucketsPerSide + column);
      if (std::find(met.begin(), met.end(), bucket) == met.end()) met.push_back(bucket);
    }
  }
  return met;
}

// The buckets of a list that hold something, in its order.
std::vector<std::size_t> Holding(const NewGameModel& model, const std::vector<std::size_t>& list) {
  std::vector<std::size_t> kept;
  for (std::size_t bucket : list) {
    const std::int32_t row = static_cast<std::int32_t>(bucket) / model.bucketsPerSide;
    const std::int32_t column = static_cast<std::int32_t>(bucket) % model.bucketsPerSide;
    if (!model.BucketAt(column * 64, row * 64).empty()) kept.push_back(bucket);
  }
  return kept;
}

// A 20 x 20 map of hills and grass, in the quarter view when asked, with a
// unit on each corner of the field and one in its middle.
class ModelWalksTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    SeedRand(3);
    std::vector<std::string> cells;
    for (int i = 0; i < 400; ++i)
      cells.push_back(i % 3 == 0 ? std::string("\x00h\xFF", 3) : std::string("\x00g\xFF", 3));
    rig.Load(MapBytes(20, 20, cells));
    const IntRect& field = rig.stage.stageRect;
    const IntPoint points[] = {{field.left + 8, field.top + 8},
                               {field.right - 8, field.top + 8},
                               {field.left + 8, field.bottom - 8},
                               {field.right - 8, field.bottom - 8},
                               {(field.left + field.right) / 2, (field.top + field.bottom) / 2}};
    for (const IntPoint& p : points) {
      units.push_back(std::make_unique<FakeUnit>(&side, p.x, p.y));
      rig.model->AddUnit(units.back().get(), p.x, p.y);
    }
  }
  NewGameModel& model() { return *rig.model; }

  StageRig rig{GetParam()};
  FakeSide side{1, false};
  std::vector<std::unique_ptr<FakeUnit>> units;
};

TEST_P(ModelWalksTest, RectsNearTheFieldMeetTheBucketsOfTheWholeWalk) {
  const IntRect& field = rig.stage.stageRect;
  // Within the field: the whole walk, bucket for bucket.
  for (const IntRect& rect :
       {IntRect{100, 100, 140, 130},
        IntRect{field.left + 10, field.top + 10, field.left + 300, field.top + 90}}) {
    for (std::int32_t step : {16, 64}) {
      EXPECT_EQ(model().BucketsAround(rect, step, true), WholeWalk(rig.stage, model(), rect, step))
          << rect.left << " " << rect.top << " / " << step;
    }
  }
  // Across the field's edges and outside it: the buckets that hold
  // anything, in the same order.
  const IntRect across[] = {
      {field.left - 40, field.top - 40, field.left + 20, field.top + 20},
      {field.right - 30, field.bottom - 10, field.right + 50, field.bottom + 60},
      {-300, -300, -200, -200},
      {field.left - 200, field.top - 200, field.right + 200, field.bottom + 200},
  };
  for (const IntRect& rect : across) {
    for (std::int32_t step : {16, 64}) {
      for (bool raise : {true, false}) {
        EXPECT_EQ(Holding(model(), model().BucketsAround(rect, step, raise)),
                  Holding(model(), WholeWalk(rig.stage, model(), rect, step, raise)))
            << rect.left << " " << rect.top << " " << rect.right << " " << rect.bottom << " / "
            << step << (raise ? " raised" : "");
      }
    }
  }
}

TEST_P(ModelWalksTest, AHugeRectWalksTheFieldAndMeetsWhatTheWholeWalkMeets) {
  const IntRect& field = rig.stage.stageRect;
  // Far past the margin, yet a walk the test can still take whole.
  const IntRect wide{field.left - 3000, field.top - 3000, field.right + 3000, field.bottom + 3000};
  const std::vector<std::size_t> whole = WholeWalk(rig.stage, model(), wide, 16);
  EXPECT_EQ(Holding(model(), model().BucketsAround(wide, 16, true)), Holding(model(), whole));
  ASSERT_EQ(Holding(model(), whole).size(), 5u) << "each unit in a bucket of its own";

  // The largest rect: the field's buckets at most, the same units met.
  const std::vector<std::size_t> largest =
      model().BucketsAround({kLeast, kLeast, kMost, kMost}, 16, true);
  const std::size_t fieldBuckets = static_cast<std::size_t>((field.right - field.left) / 64 + 12) *
                                   static_cast<std::size_t>((field.bottom - field.top) / 64 + 20);
  EXPECT_LE(largest.size(), fieldBuckets);
  EXPECT_EQ(Holding(model(), largest), Holding(model(), whole));
}

TEST_P(ModelWalksTest, HugeMissilesAndRectsFindTheUnitsWithoutLeavingTheRange) {
  FakeSide enemies{2, true};
  FakeUnit shooter(&enemies, 50, 50);
  for (const bool turns : {false, true}) {
    for (const IntRect& box :
         {IntRect{kLeast, kLeast, kMost, kMost}, IntRect{kLeast, 0, kMost, 40},
          IntRect{0, kLeast, 40, kMost}, IntRect{kMost, kMost, kLeast, kLeast}}) {
      FakeMissile missile;
      missile.owner = &shooter;
      missile.box = box;
      missile.turns = turns;
      EXPECT_LE(model().Slices(missile).size(), 100u);
      (void)model().FindFirstHit(missile);
      const std::vector<Chara*>& hits = model().CollectHits(missile);
      EXPECT_LE(hits.size(), units.size());
    }
  }
  FakeMissile everything;
  everything.owner = &shooter;
  everything.box = {kLeast, kLeast, kMost, kMost};
  EXPECT_EQ(model().CollectHits(everything).size(), units.size());
  std::vector<FieldUnit*> found;
  model().FindUnitInRect({kLeast, kLeast, kMost, kMost}, 1, &found);
  EXPECT_EQ(found.size(), units.size());
}

TEST_P(ModelWalksTest, RadiiOfAnySizeOverlapWithoutLeavingTheRange) {
  FakeSide enemies{2, true};
  const IntPoint middle = units.back()->position;
  FakeUnit huge(&enemies, middle.x + 40, middle.y, kMost);
  huge.contactReach = kMost;
  huge.allyRadius = kMost;
  EXPECT_GE(model().GetCollisionDepth(&huge, middle.x + 40, middle.y, 5), 5);
  EXPECT_GE(model().GetCollisionDepth(&huge, middle.x + 40, middle.y, kMost), 5);
  EXPECT_NE(model().FindContactEnemy(&huge), nullptr);
  (void)model().HasAllyAhead(&huge, 0.0);
  FakeUnit small(&enemies, middle.x + 40, middle.y);
  units.back()->collisionRadius = kMost;
  EXPECT_GE(model().GetCollisionDepth(&small, middle.x + 40, middle.y, kMost), 5);
}

TEST(ClampProbesTest, TheProbesWithinTheBoundsAndTheNearestBeyondEach) {
  const std::int64_t wide = std::int64_t{kLeast} - 64;
  const struct {
    std::int64_t from, to, step, low, high;
    std::int64_t first, last;
  } cases[] = {
      {0, 100, 10, -50, 200, 0, 100},                          // within: the whole walk
      {-100, 100, 10, 0, 50, -10, 60},                         // cut on both sides
      {-100, -50, 10, 0, 50, -50, -50},                        // all before: the last
      {100, 200, 10, 0, 50, 100, 100},                         // all beyond: the first
      {-95, 95, 10, -3, 3, -5, 5},                             // none within: one each side
      {wide, std::int64_t{kMost} + 64, 16, 0, 640, -16, 656},  // the largest
      {5, 4, 1, 0, 10, 0, -1},                                 // no probes
  };
  for (const auto& c : cases) {
    const field::ProbeSpan span = field::ClampProbes(c.from, c.to, c.step, c.low, c.high);
    EXPECT_EQ(span.first, c.first) << c.from << ".." << c.to;
    EXPECT_EQ(span.last, c.last) << c.from << ".." << c.to;
  }
}

INSTANTIATE_TEST_SUITE_P(Views, ModelWalksTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& view) {
                           return view.param ? "Quarter" : "Flat";
                         });

}  // namespace
