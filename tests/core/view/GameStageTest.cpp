#include "core/view/GameStage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/view/FieldData.h"

namespace {

class GameStageTest : public testing::Test {
 protected:
  // A stage of the battle's kind: quarter view on when `quarter`.
  void View(bool quarter, std::int32_t width = 800, std::int32_t height = 600) {
    stage.quarterViewSetting = quarter;
    stage.SetViewSize(false, width, height);
  }
  GameStage stage;
};

TEST_F(GameStageTest, FlatViewIsTheIdentity) {
  for (bool setting : {false, true}) {
    stage.quarterViewSetting = setting;
    // Without the setting, flat is forced whatever the caller asks.
    stage.SetViewSize(setting, 640, 480);
    EXPECT_EQ(stage.flat, 1);
    EXPECT_FALSE(stage.IsQuarterView());
    EXPECT_EQ(stage.stageRect, (IntRect{0, 0, 640, 480}));
    for (IntPoint p : {IntPoint{0, 0}, IntPoint{-50, 77}, IntPoint{5000, -3}}) {
      EXPECT_EQ(stage.ToScreen(p), p);
      EXPECT_EQ(stage.ToStage(p), p);
    }
  }
}

TEST_F(GameStageTest, QuarterViewSizesTheStageForTheTurnedScreen) {
  View(true);
  EXPECT_TRUE(stage.IsQuarterView());
  // The screen's half diagonal is 500: the stage is 2 * 500 * 1.5 by
  // 2 * 500 * 0.75.
  EXPECT_EQ(stage.screenRect, (IntRect{0, 0, 800, 600}));
  EXPECT_EQ(stage.stageRect, (IntRect{0, 0, 1500, 750}));
  EXPECT_EQ(stage.screenCentre, (IntPoint{400, 300}));
  EXPECT_EQ(stage.stageCentre, (IntPoint{750, 375}));
  EXPECT_EQ(stage.ToScreen(stage.stageCentre), stage.screenCentre);
  EXPECT_EQ(stage.ToStage(stage.screenCentre), stage.stageCentre);
}

TEST_F(GameStageTest, QuarterViewTurnsTheStageAxes) {
  View(true);
  // 150 pixels along the stage's x axis: (100, 0) after the factor, turned
  // by 45 degrees to 70.7 right and 70.7 down.
  EXPECT_EQ(stage.ToScreen({900, 375}), (IntPoint{471, 371}));
  // Along the stage's y axis the screen point goes down and to the left.
  const IntPoint down = stage.ToScreen({750, 475});
  EXPECT_LT(down.x, 400);
  EXPECT_GT(down.y, 300);
}

// One screen pixel spans 1.5 stage pixels along the turned stage x axis, and
// the engine's rounding (add 0.5, then truncate toward zero) leans toward
// the centre for negative offsets by up to one more pixel on each screen
// axis: a stage point comes back within 4 pixels across and 2 down. A wrong
// factor or turn is off by hundreds.
TEST_F(GameStageTest, QuarterViewRoundTripStaysWithinTheRounding) {
  View(true);
  for (std::int32_t x = -400; x <= 2000; x += 37) {
    for (std::int32_t y = -300; y <= 1200; y += 41) {
      const IntPoint back = stage.ToStage(stage.ToScreen({x, y}));
      EXPECT_LE(std::abs(back.x - x), 4) << x << "," << y;
      EXPECT_LE(std::abs(back.y - y), 2) << x << "," << y;
      const IntPoint screen = stage.ToScreen(stage.ToStage({x / 2, y / 2}));
      EXPECT_LE(std::abs(screen.x - x / 2), 3) << x / 2 << "," << y / 2;
      EXPECT_LE(std::abs(screen.y - y / 2), 3) << x / 2 << "," << y / 2;
    }
  }
}

TEST_F(GameStageTest, PointVisibilityWithAndWithoutMargin) {
  View(false);
  struct Case {
    std::int32_t margin;
    IntPoint point;
    bool visible;
  };
  const Case cases[] = {
      {0, {0, 0}, true},       {0, {799, 599}, true},  {0, {800, 10}, false},
      {0, {10, 600}, false},   {0, {-1, 10}, false},   {10, {9, 300}, false},
      {10, {10, 300}, true},   {10, {789, 589}, true}, {10, {790, 300}, false},
      {10, {400, 590}, false}, {-5, {-5, -5}, true},   {-5, {-6, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stage.IsPointVisible(c.margin, c.point), c.visible)
        << c.margin << " " << c.point.x << "," << c.point.y;
  }
}

TEST_F(GameStageTest, DistanceOutsideView) {
  View(false);
  struct Case {
    IntRect rect;
    std::int32_t distance;
  };
  const Case cases[] = {
      {{100, 100, 200, 200}, 0},
      {{790, 560, 830, 640}, 50},  // 30 beyond the right edge, 40 beyond the bottom
      {{-50, 100, -10, 140}, 50},  // 50 beyond the left edge
      {{300, -25, 340, 15}, 25},   // 25 above the top
      {{760, 100, 800, 140}, 0},   // touching the right edge from inside
      {{780, 100, 820, 140}, 20},
      {{-21, -21, 0, 0}, 28},  // centre (-10, -10), half size 10: 20 and 20
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stage.DistanceOutsideView(c.rect), c.distance)
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
  }
}

TEST_F(GameStageTest, DistanceOutsideTheQuarterViewMeasuresFromTheTurnedCentre) {
  View(true);
  const IntPoint centre = stage.stageCentre;
  EXPECT_EQ(stage.DistanceOutsideView({centre.x - 20, centre.y - 20, centre.x + 20, centre.y + 20}),
            0);
  // A rect around a stage point whose screen position is 100 pixels right of
  // the screen: the box (not turned) overhangs by 100 plus its half width.
  const IntPoint far = stage.ToStage({900, 300});
  EXPECT_EQ(stage.DistanceOutsideView({far.x - 10, far.y - 10, far.x + 10, far.y + 10}),
            stage.ToScreen(far).x + 10 - 800);
}

class StageCells : public GameStageTest {
 protected:
  void SetUp() override {
    stage.mapWidth = 4;
    stage.mapHeight = 3;
    for (FieldData& cell : storage) stage.cells.push_back(&cell);
  }
  FieldData* Cell(std::size_t index) { return &storage[index]; }
  std::vector<FieldData*> Cells(std::initializer_list<std::size_t> indices) {
    std::vector<FieldData*> out;
    for (std::size_t i : indices) out.push_back(Cell(i));
    return out;
  }
  FieldData storage[12];
};

TEST_F(StageCells, CellUnderAPointIsClampedToTheMap) {
  struct Case {
    std::int32_t x, y;
    std::size_t index;
  };
  const Case cases[] = {
      {0, 0, 0},   {31, 31, 0},   {32, 0, 1},  {33, 70, 9},      {-500, 40, 4},
      {40, -1, 1}, {127, 95, 11}, {128, 0, 3}, {9999, 9999, 11}, {-1, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stage.GetCell(c.x, c.y), Cell(c.index)) << c.x << "," << c.y;
  }
}

TEST_F(StageCells, CellsUnderARectRowByRow) {
  struct Case {
    IntRect rect;
    std::vector<FieldData*> cells;
  };
  const Case cases[] = {
      {{40, 10, 100, 64}, Cells({1, 2, 3, 5, 6, 7})},
      {{-100, -5, 33, 1}, Cells({0, 1})},
      {{0, 0, 32, 32}, Cells({0})},
      {{96, 64, 9999, 9999}, Cells({11})},
      {{200, 0, 300, 50}, {}},
      {{0, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stage.GetCellsInRect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom), c.cells)
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
  }
}

TEST_F(StageCells, AnEmptyMapHasNoCells) {
  stage.cells.clear();
  stage.mapWidth = stage.mapHeight = 0;
  EXPECT_EQ(stage.GetCell(10, 10), nullptr);
  EXPECT_TRUE(stage.GetCellsInRect(0, 0, 100, 100).empty());
}

}  // namespace
