/*
 * Exercises GameModel, which files objects in 128-pixel cells by the centre of their rect and
 * answers rect queries with seven buckets, one per layer from -3 to 3. Points outside the fixed
 * grid go to an overflow map keyed by the cell's corner. Adding an object hands it a serial, which
 * moves renew at cell borders and queries use to break ties of depth in layer 0. Several tests
 * change a rect without telling the model, since removal and moving must work from where the
 * object was filed. Clear deletes ordinary objects, so tests that call it keep those on the heap
 * or take them out first.
 */
#include "core/view/GameModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/view/Chara.h"
#include "core/view/F_Chara.h"
#include "core/loop/NoDeletedObject.h"

namespace {

// A sprite with a chosen layer and a destructor that can be counted.
class Sprite : public Chara {
 public:
  explicit Sprite(IntRect r, std::int32_t layerNumber = 0, std::int32_t depthValue = 0,
                  int* deaths = nullptr)
      : layer_(layerNumber), deaths_(deaths) {
    rect = r;
    depth = depthValue;
  }
  ~Sprite() override {
    if (deaths_ != nullptr) ++*deaths_;
  }
  std::int32_t GetLayer() override { return layer_; }

 private:
  std::int32_t layer_;
  int* deaths_;
};

// Stands for the pooled kind: Clear resets its inUse and does not delete it, which is why the test
// can keep it on the stack.
class Effect : public F_Chara {};

// The NoDeletedObject base makes Clear drop the object from its cells without deleting it.
class Resident : public Chara, public NoDeletedObject {};

// A 32-pixel square sprite centred on (x, y).
IntRect Around(std::int32_t x, std::int32_t y, std::int32_t size = 32) {
  // The centre is exact for even sizes: Around(10, 10) gives {-6, -6, 26, 26}. An odd size loses a
  // pixel to the division.
  return {x - size / 2, y - size / 2, x + size / 2, y + size / 2};
}

// True for exactly one entry, so a duplicate filing fails as well. A null cell, as a lookup in a
// missing overflow cell gives, counts as not holding the object.
bool Holds(const GameModel::Cell* cell, const Chara* chara) {
  return cell != nullptr && std::count(cell->begin(), cell->end(), chara) == 1;
}

// How many entries of the grid and the overflow cells name the object.
int Filings(const GameModel& model, const Chara* chara) {
  // Walks all cells and ignores the object's rect, so an entry left behind in an old cell is still
  // counted.
  int count = 0;
  for (const auto& cell : model.grid) {
    count += static_cast<int>(std::count(cell.begin(), cell.end(), chara));
  }
  for (const auto& [point, cell] : model.overflow) {
    count += static_cast<int>(std::count(cell.begin(), cell.end(), chara));
  }
  return count;
}

class GameModelTest : public testing::Test {
 protected:
  GameModel model{128};
};

TEST_F(GameModelTest, PointsInsideTheGridUseItsCellsAndOthersTheOverflowMap) {
  struct Case {
    std::int32_t x, y;
    bool inGrid;
    std::pair<std::int32_t, std::int32_t> overflowKey;
  };
  // Overflow keys are rounded down, not toward zero: x = -1 belongs to -128 and -129 to -256. The
  // grid ends at 128 cells of 128 pixels, so 16383 is the last coordinate inside and 16384 the
  // first outside.
  const Case cases[] = {
      {0, 0, true, {}},
      {16383, 16383, true, {}},
      {-1, 300, false, {-128, 256}},
      {16384, 0, false, {16384, 0}},
      {-129, -1, false, {-256, -128}},
      {50, 16500, false, {0, 16384}},
  };
  for (const Case& c : cases) {
    // This lookup must come before the creating one below: with false, a point outside the grid
    // gives null and makes no cell.
    EXPECT_EQ(model.GetCell(c.x, c.y, false) == nullptr, !c.inGrid) << c.x << "," << c.y;
    GameModel::Cell* made = model.GetCell(c.x, c.y, true);
    ASSERT_NE(made, nullptr);
    if (c.inGrid) {
      // Row by row with 128 cells to a row: (16383, 16383) is row 127, column 127, index 127 * 128
      // + 127 = 16383.
      const std::size_t index = static_cast<std::size_t>(c.y / 128 * 128 + c.x / 128);
      EXPECT_EQ(made, &model.grid[index]);
    } else {
      ASSERT_EQ(model.overflow.count(c.overflowKey), 1u) << c.x << "," << c.y;
      EXPECT_EQ(made, &model.overflow.at(c.overflowKey));
      // Any point of the same 128-pixel square finds the same cell.
      EXPECT_EQ(model.GetCell(c.overflowKey.first + 127, c.overflowKey.second, false), made);
    }
  }
  // Four cases lie outside, each in its own square; the grid points added nothing to the map.
  EXPECT_EQ(model.overflow.size(), 4u);
}

TEST_F(GameModelTest, ObjectsAreFiledByTheCentreOfTheirRect) {
  Sprite a({100, 100, 200, 200});   // centre (150, 150)
  Sprite b({250, 0, 260, 130});     // centre (255, 65)
  Sprite c({-10, 40, 6, 56});       // centre (-2, 48)
  Sprite d({16380, 5, 16390, 10});  // centre (16385, 7)
  // AddObject returns the serial it stores in the object, counting from 1.
  EXPECT_EQ(model.AddObject(&a), 1);
  EXPECT_EQ(model.AddObject(&b), 2);
  EXPECT_EQ(model.AddObject(&c), 3);
  EXPECT_EQ(model.AddObject(&d), 4);
  EXPECT_EQ(a.serial, 1);
  EXPECT_EQ(d.serial, 4);
  EXPECT_TRUE(Holds(model.GetCell(128, 128, false), &a));
  EXPECT_TRUE(Holds(model.GetCell(128, 0, false), &b));
  // b reaches across the border at x = 256, but its centre at 255 decides, so the neighbouring
  // cell does not name it.
  EXPECT_FALSE(Holds(model.GetCell(256, 0, false), &b));
  EXPECT_TRUE(Holds(model.GetCell(-128, 0, false), &c));
  EXPECT_TRUE(Holds(model.GetCell(16384, 0, false), &d));
}

TEST_F(GameModelTest, RemovalSwapsInTheLastEntryAndIgnoresStrangers) {
  Sprite a(Around(10, 10)), b(Around(20, 20)), c(Around(30, 30)), stranger(Around(40, 40));
  for (Sprite* s : {&a, &b, &c}) model.AddObject(s);
  GameModel::Cell& cell = *model.GetCell(0, 0, false);
  model.RemoveObject(&stranger);
  EXPECT_EQ(cell, (GameModel::Cell{&a, &b, &c}));
  model.RemoveObject(&a);
  // The last entry fills the gap, so {a, b, c} becomes {c, b}: a removal does not keep the order
  // of a cell.
  EXPECT_EQ(cell, (GameModel::Cell{&c, &b}));
  // Filed at (30, 30) and since centred elsewhere: still found there.
  c.rect = Around(300, 300);
  model.RemoveObject(&c);
  EXPECT_EQ(cell, (GameModel::Cell{&b}));
  model.RemoveObject(&c);
  EXPECT_EQ(cell, (GameModel::Cell{&b}));
  // Nothing is made for a removal from a missing overflow cell.
  Sprite outside(Around(-500, -500));
  model.RemoveObject(&outside);
  EXPECT_TRUE(model.overflow.empty());
}

TEST_F(GameModelTest, MovingWithinACellKeepsTheSerialAndAcrossABorderRenewsIt) {
  Sprite s(Around(120, 60)), other(Around(5, 5));
  model.AddObject(&s);
  model.AddObject(&other);
  model.MoveObject(&s, 127, 10);
  EXPECT_EQ(s.serial, 1);
  EXPECT_TRUE(Holds(model.GetCell(0, 0, false), &s));
  model.MoveObject(&s, 128, 10);
  // Serials 1 and 2 went to the two additions, so crossing from x = 127 to 128 takes the next one,
  // 3. The step to 127 stayed in the cell and used none.
  EXPECT_EQ(s.serial, 3);
  EXPECT_FALSE(Holds(model.GetCell(0, 0, false), &s));
  EXPECT_TRUE(Holds(model.GetCell(128, 0, false), &s));
  EXPECT_TRUE(Holds(model.GetCell(0, 0, false), &other));

  // Not filed where its rect says: still filed in the new cell.
  Sprite lost(Around(700, 700));
  model.MoveObject(&lost, -5, 900);
  EXPECT_TRUE(Holds(model.GetCell(-128, 896, false), &lost));
  EXPECT_EQ(lost.serial, 4);
}

TEST_F(GameModelTest, ObjectsMovedBehindTheModelsBackAreTakenOutWhereTheyWereFiled) {
  struct Case {
    std::int32_t fromX, fromY, toX, toY;
  };
  const Case cases[] = {
      {60, 60, 70, 50},        // within the cell
      {60, 60, 1000, 2000},    // to another grid cell
      {60, 60, -300, 40},      // out of the grid
      {-300, 40, 500, 500},    // from an overflow cell into the grid
      {16400, 10, 16900, 10},  // between overflow cells
  };
  int deaths = 0;
  int deleted = 0;
  for (const Case& c : cases) {
    auto* sprite = new Sprite(Around(c.fromX, c.fromY), 0, 0, &deaths);
    // Shares the sprite's starting cell, so a removal that took out the wrong entry would show in
    // its count.
    Sprite neighbour(Around(c.fromX, c.fromY));
    model.AddObject(sprite);
    model.AddObject(&neighbour);
    // The sprite's own rect operation: the model is not told.
    sprite->SetCenter(c.toX, c.toY);
    model.RemoveObject(sprite);
    EXPECT_EQ(Filings(model, sprite), 0) << c.toX << "," << c.toY;
    EXPECT_EQ(Filings(model, &neighbour), 1) << c.toX << "," << c.toY;
    // The rect covers the start and end points of all the cases, so a leftover entry would turn up
    // in the query. Index 3 is layer 0.
    const auto& layer0 = model.QueryRect({-1000, -1000, 17000, 3000}, nullptr)[3];
    EXPECT_EQ(std::count(layer0.begin(), layer0.end(), sprite), 0) << c.toX << "," << c.toY;
    // Removed for deletion: the scene's end deletes it before the model is
    // cleared, so the model must hold nothing that names it.
    delete sprite;
    ++deleted;
    // The neighbour lives on the stack: it has to leave the model before its scope ends, or the
    // model would keep a dangling pointer that Clear would later try to delete.
    model.RemoveObject(&neighbour);
  }
  model.Clear();
  // Clear deletes whatever ordinary objects it finds, so equal counts mean that no sprite was
  // still filed.
  EXPECT_EQ(deaths, deleted);
}

TEST_F(GameModelTest, MovingAnObjectMovedBehindTheModelsBackRefilesItFromWhereItWasFiled) {
  Sprite s(Around(60, 60));
  model.AddObject(&s);
  s.SetCenter(300, 60);
  // Its rect already lies in the cell at 256; the model still has it at 0.
  model.MoveObject(&s, 310, 60);
  EXPECT_EQ(Filings(model, &s), 1);
  EXPECT_TRUE(Holds(model.GetCell(256, 0, false), &s));
  EXPECT_EQ(s.serial, 2);
  // Filed and centred alike again: a step within the cell keeps the serial.
  s.SetCenter(310, 60);
  model.MoveObject(&s, 320, 70);
  // 310 and 320 both lie in 256 to 383, and 60 and 70 both in 0 to 127.
  EXPECT_EQ(s.serial, 2);
  model.RemoveObject(&s);
  EXPECT_EQ(Filings(model, &s), 0);
}

TEST_F(GameModelTest, AnObjectFiledTwiceIsTakenOutOnceByEachRemoval) {
  Sprite s(Around(60, 60));
  model.AddObject(&s);
  s.SetCenter(700, 60);
  model.AddObject(&s);
  // The two filings are in the cells at 640 and 0; the rect now points to neither, so it cannot
  // help the removals find them.
  s.SetCenter(5000, 5000);
  model.RemoveObject(&s);
  EXPECT_EQ(Filings(model, &s), 1);
  model.RemoveObject(&s);
  EXPECT_EQ(Filings(model, &s), 0);
  model.RemoveObject(&s);
  EXPECT_EQ(Filings(model, &s), 0);
}

TEST_F(GameModelTest, QuerySortsEachLayerIntoItsOwnBucket) {
  std::vector<std::unique_ptr<Sprite>> sprites;
  // Added from the top layer down, so a bucket's index cannot match by the order of filing alone.
  for (std::int32_t layer = 3; layer >= -3; --layer) {
    sprites.push_back(std::make_unique<Sprite>(Around(200 + layer * 20, 200), layer));
    model.AddObject(sprites.back().get());
  }
  const GameModel::Buckets& buckets = model.QueryRect({0, 0, 800, 600}, nullptr);
  for (std::int32_t layer = -3; layer <= 3; ++layer) {
    // Layer -3 is bucket 0, layer 0 is bucket 3 and layer 3 is bucket 6.
    const auto& bucket = buckets[static_cast<std::size_t>(layer + 3)];
    ASSERT_EQ(bucket.size(), 1u) << layer;
    EXPECT_EQ(bucket[0]->GetLayer(), layer);
  }
}

TEST_F(GameModelTest, LayerZeroIsOrderedByDepthThenSerialAndOtherLayersKeepCellOrder) {
  Sprite deep(Around(10, 10), 0, 5), shallow(Around(20, 20), 0, -2),
      sameDepth(Around(30, 30), 0, 5);
  Sprite firstAbove(Around(40, 40), 2, 9), secondAbove(Around(50, 50), 2, 1);
  for (Sprite* s : {&deep, &shallow, &sameDepth, &firstAbove, &secondAbove}) model.AddObject(s);
  const GameModel::Buckets& buckets = model.QueryRect({0, 0, 100, 100}, nullptr);
  // Serials are 1 for deep, 2 for shallow and 3 for sameDepth. Depth -2 comes first, and the two
  // of depth 5 follow by serial.
  EXPECT_EQ(buckets[3], (std::vector<Chara*>{&shallow, &deep, &sameDepth}));
  // The query itself fills the sort keys of filed layer 0 objects from depth and serial.
  EXPECT_EQ(deep.firstSortKey, 5);
  EXPECT_EQ(deep.secondSortKey, deep.serial);
  // Layer 2 is never sorted, whatever its depths.
  EXPECT_EQ(buckets[5], (std::vector<Chara*>{&firstAbove, &secondAbove}));

  // Crossing a cell border gives a new, larger serial: the object now sorts
  // after others of equal depth filed earlier.
  model.MoveObject(&deep, 200, 10);
  // Queries test the rect, so it is set to the position the object has just been filed under. Its
  // serial is now 6, behind sameDepth's 3.
  deep.rect = Around(200, 10);
  EXPECT_EQ(model.QueryRect({0, 0, 300, 100}, nullptr)[3],
            (std::vector<Chara*>{&shallow, &sameDepth, &deep}));
}

TEST_F(GameModelTest, OnlyObjectsOverlappingTheRectAreReturned) {
  struct Case {
    IntRect rect;
    bool found;
  };
  // Right and bottom edges are exclusive: the target covers pixels 500 to 531, so a rect starting
  // at 531 overlaps and one starting at 532 does not.
  const Case cases[] = {
      {{500, 500, 532, 532}, true},  {{531, 531, 563, 563}, true},  // one pixel of overlap
      {{532, 500, 564, 532}, false},                                // touching on the right
      {{468, 500, 500, 532}, false},                                // touching on the left
      {{500, 532, 532, 564}, false},                                // touching below
      {{500, 468, 532, 500}, false},                                // touching above
  };
  Sprite target({500, 500, 532, 532});
  model.AddObject(&target);
  for (const Case& c : cases) {
    const auto& layer0 = model.QueryRect(c.rect, nullptr)[3];
    EXPECT_EQ(layer0.size(), c.found ? 1u : 0u) << c.rect.left << "," << c.rect.top;
  }
}

TEST_F(GameModelTest, OnlyOneCellBeyondTheRectIsVisited) {
  // 700 wide, centred at x = 724: it overlaps a rect starting at 1024 but
  // is filed two cells to its left.
  Sprite wide({374, 100, 1074, 132});
  // Centred one cell beyond: found.
  Sprite near({800, 100, 1100, 132});  // centre 950, cell 896
  model.AddObject(&wide);
  model.AddObject(&near);
  // The rect starts in the cell at 1024, so the visit begins one cell earlier, at 896. That takes
  // in the centre at 950 but not the one at 724, whose cell starts at 640. An object much wider
  // than a cell can therefore be missed although it overlaps.
  const auto& layer0 = model.QueryRect({1024, 0, 1200, 300}, nullptr)[3];
  EXPECT_EQ(layer0, (std::vector<Chara*>{&near}));
}

TEST_F(GameModelTest, ObjectsInOverflowCellsAreFound) {
  Sprite left(Around(-40, 100)), right(Around(16400, 100));
  model.AddObject(&left);
  model.AddObject(&right);
  // This rect spans the border at x = 0, so the query has to combine overflow cells with grid
  // cells.
  EXPECT_EQ(model.QueryRect({-100, 0, 100, 200}, nullptr)[3], (std::vector<Chara*>{&left}));
  EXPECT_EQ(model.QueryRect({16300, 0, 16500, 200}, nullptr)[3], (std::vector<Chara*>{&right}));
}

class Fog : public GameModel::BlindFilter {
 public:
  // Records each object it is asked about and hides those whose left edge is at 100 or beyond.
  bool IsHidden(Chara& chara) override {
    asked.push_back(&chara);
    return chara.rect.left >= 100;
  }
  std::vector<Chara*> asked;
};

TEST_F(GameModelTest, TheFilterDecidesOnlyForObjectsThatAskForIt) {
  // Left edges are 134, 4 and 154. The unflagged sprite would be hidden too if the filter were
  // asked, so its presence in the result proves that it was not.
  Sprite hiddenFlagged(Around(150, 20)), shownFlagged(Around(20, 20)), unflagged(Around(170, 40));
  hiddenFlagged.viewFilter = 1;
  shownFlagged.viewFilter = 1;
  for (Sprite* s : {&hiddenFlagged, &shownFlagged, &unflagged}) model.AddObject(s);
  const IntRect all{0, 0, 300, 300};

  // Takes a copy of the bucket, because sorting must not touch the model's own and the next query
  // empties it. Both sides are sorted by address, so the tests compare contents and not drawing
  // order.
  auto found = [&] {
    auto layer0 = model.QueryRect(all, nullptr)[3];
    std::sort(layer0.begin(), layer0.end());
    return layer0;
  };
  auto sorted = [](std::vector<Chara*> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // With no filter set, even flagged objects are returned.
  EXPECT_EQ(found(), sorted({&hiddenFlagged, &shownFlagged, &unflagged}));

  Fog fog;
  model.filter = &fog;
  EXPECT_EQ(found(), sorted({&shownFlagged, &unflagged}));
  EXPECT_EQ(sorted(fog.asked), sorted({&hiddenFlagged, &shownFlagged}));

  // Reset installs the filter it is given, here none, and leaves the objects filed.
  model.Reset(nullptr);
  EXPECT_EQ(model.filter, nullptr);
  EXPECT_EQ(found().size(), 3u);
}

TEST_F(GameModelTest, ExtraObjectsJoinLayerZeroWithTheirOwnSortKeys) {
  Sprite a(Around(10, 10), 0, 10), b(Around(20, 20), 0, 30);
  model.AddObject(&a);
  model.AddObject(&b);
  // A standing floor cell far away, not filed: it is taken as it is.
  Sprite standing(Around(5000, 5000));
  // Key 20 lies between the depths 10 and 30, while the depth of 99 would sort it last. Landing in
  // the middle shows that the query uses an extra object's keys as they are and does not refill
  // them.
  standing.firstSortKey = 20;
  standing.secondSortKey = 0;
  standing.depth = 99;
  const std::vector<Chara*> extra{&standing};
  EXPECT_EQ(model.QueryRect({0, 0, 100, 100}, &extra)[3], (std::vector<Chara*>{&a, &standing, &b}));
  EXPECT_EQ(standing.firstSortKey, 20);
}

TEST_F(GameModelTest, BucketsAreEmptiedByEveryQuery) {
  Sprite s(Around(10, 10), 1);
  model.AddObject(&s);
  EXPECT_EQ(model.QueryRect({0, 0, 50, 50}, nullptr)[4].size(), 1u);
  // The buckets are reused between queries, so layer 1, at index 4, must not still hold the sprite
  // from the first one.
  EXPECT_TRUE(model.QueryRect({1000, 1000, 1050, 1050}, nullptr)[4].empty());
}

TEST_F(GameModelTest, ClearFreesPooledKeepsLongLivedAndDeletesTheRest) {
  int deaths = 0;
  Effect effect;
  effect.rect = Around(10, 10);
  effect.inUse = 1;
  Resident resident;
  resident.rect = Around(-300, 40);
  auto* sprite = new Sprite(Around(20, 20), 0, 0, &deaths);
  auto* twice = new Sprite(Around(5000, 5000), 0, 0, &deaths);
  model.AddObject(&effect);
  model.AddObject(&resident);
  model.AddObject(sprite);
  model.AddObject(twice);
  // Clear has to recognise the second entry as the same object, or it would delete it twice.
  model.AddObject(twice);  // filed twice, deleted once

  model.Clear();
  EXPECT_EQ(effect.inUse, 0);
  // One death for sprite and one for twice.
  EXPECT_EQ(deaths, 2);
  EXPECT_TRUE(model.GetCell(0, 0, false)->empty());
  EXPECT_TRUE(model.GetCell(5000, 5000, false)->empty());
  // Overflow cells stay in the map, empty.
  ASSERT_NE(model.GetCell(-300, 40, false), nullptr);
  EXPECT_TRUE(model.GetCell(-300, 40, false)->empty());
  EXPECT_TRUE(model.QueryRect({-400, -400, 6000, 6000}, nullptr)[3].empty());
}

TEST_F(GameModelTest, ResetForgetsTheSerialsButNotTheCells) {
  Sprite s(Around(10, 10));
  model.AddObject(&s);
  model.AddObject(&s);
  model.Reset(nullptr);
  // The two additions had brought the counter to 2. Since the cells keep their entries, serials
  // handed out after a Reset can repeat earlier ones.
  EXPECT_EQ(model.serialCounter, 0);
  EXPECT_EQ(model.GetCell(0, 0, false)->size(), 2u);
  Sprite t(Around(30, 30));
  EXPECT_EQ(model.AddObject(&t), 1);
}

TEST(CompareCharaSortKeysTest, DepthFirstThenSerial) {
  struct Case {
    std::int32_t depthA, serialA, depthB, serialB;
    bool less;
  };
  // The first two cases let a large serial lose to depth. Equal keys must give false in both
  // directions, as std::sort requires of its comparison. The extreme depths would overflow a
  // comparison made by subtraction, and the serials -1 and 1 must compare as signed numbers.
  const Case cases[] = {
      {1, 9, 2, 0, true},  {2, 0, 1, 9, false}, {3, 4, 3, 5, true},
      {3, 5, 3, 4, false}, {3, 4, 3, 4, false}, {-2147483647 - 1, 0, 2147483647, 0, true},
      {0, -1, 0, 1, true},
  };
  for (const Case& c : cases) {
    Chara a, b;
    a.firstSortKey = c.depthA;
    a.secondSortKey = c.serialA;
    b.firstSortKey = c.depthB;
    b.secondSortKey = c.serialB;
    EXPECT_EQ(CompareCharaSortKeys(&a, &b), c.less)
        << c.depthA << "/" << c.serialA << " vs " << c.depthB << "/" << c.serialB;
  }
}

}  // namespace
