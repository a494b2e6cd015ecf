// Field objects: placement rules, hit squares, the pool and script
// pictures.

#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "core/Unset.h"

namespace {

using fieldtest::MapBytes;
using fieldtest::SetChip;
using fieldtest::StageRig;

// Builds object definitions in code, turns them into Blocks and checks where they stand, what they
// block and how they draw. The fixture makes the Block pool before each test and destroys it
// afterwards, so pool counts start afresh. PlaceBlock sets the rect, depth and flags from the
// definition, and RaiseBlock then adjusts a placed Block using a loaded stage, so the stage must
// be loaded first. Script pictures are held by a unique_ptr outside the pool. Definitions start
// from the invisible one of their type, and a test changes only the fields it is about.
ObjectChipDef Def(std::int32_t type, std::int32_t w, std::int32_t h, const std::string& image) {
  ObjectChipDef def = ObjectChipDef::Invisible(type);
  def.width = w;
  def.height = h;
  def.image = image;
  return def;
}

class BlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateBlockPool();
    // Only pic is given a chip here, which makes absent a name with no image.
    SetChip("pic");
  }
  void TearDown() override { DestroyBlockPool(); }
};

TEST_F(BlockTest, PlacementByTypeStandsOnTheTile) {
  struct Case {
    std::int32_t type;
    std::uint8_t movement, missiles, chance;
    bool floor;
  };
  // Wall stops movement and missiles for certain. Wall2 also sets the chance flag, and Floor
  // blocks nothing but is marked as a floor.
  const Case cases[] = {{ObjectType::None, 0, 0, 0, false},
                        {ObjectType::Floor, 0, 0, 0, true},
                        {ObjectType::Coll, 1, 0, 0, false},
                        {ObjectType::Wall, 1, 1, 0, false},
                        {ObjectType::Wall2, 1, 1, 1, false}};
  for (const Case& c : cases) {
    // For a 40 by 56 image at (100, 200), left is 100 - 20 = 80, bottom is 200 + 16 = 216 and top
    // is 216 - 56 = 160.
    Block* block = PlaceBlock(Def(c.type, 40, 56, "pic"), nullptr, 100, 200, false);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->battleFlags[BattleFlag::MapObject], 1);
    EXPECT_EQ(block->battleFlags[BattleFlag::BlocksMovement], c.movement);
    EXPECT_EQ(block->battleFlags[BattleFlag::BlocksMissiles], c.missiles);
    EXPECT_EQ(block->battleFlags[BattleFlag::BlocksByChance], c.chance);
    EXPECT_EQ(block->floor, c.floor);
    // Flat: the foot 16 pixels below the point, centred on it.
    EXPECT_EQ(block->rect, (IntRect{80, 160, 120, 216}));
    // Objects take their bottom edge as depth. A floor is set a whole image height and one more
    // above its point, at 143, apart from what stands on it.
    EXPECT_EQ(block->depth, c.floor ? 200 - 56 - 1 : 216);
  }
  // The quarter view's tile reaches 17 pixels below its centre.
  Block* quarter = PlaceBlock(Def(ObjectType::Coll, 40, 56, "pic"), nullptr, 100, 200, true);
  EXPECT_EQ(quarter->rect.bottom, 217);
  // A lift given by the definition puts the depth on the point itself.
  ObjectChipDef lifted = Def(ObjectType::Coll, 40, 56, "pic");
  lifted.landBase = 0;
  EXPECT_EQ(PlaceBlock(lifted, nullptr, 100, 200, false)->depth, 200);
}

TEST_F(BlockTest, MissingImagesDropDecorationsButKeepInvisibleWalls) {
  const std::size_t before = BlockPoolNextFree();
  EXPECT_EQ(PlaceBlock(Def(ObjectType::None, 32, 32, "absent"), nullptr, 0, 0, false), nullptr);
  EXPECT_EQ(BlockPoolNextFree(), before);  // its Block goes to the next object
  Block* wall = PlaceBlock(Def(ObjectType::Coll, 32, 32, "absent"), nullptr, 0, 0, false);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->battleFlags[BattleFlag::BlocksMovement], 1);
  platform::CharaVertex vertices[6];
  EXPECT_EQ(wall->BuildVertices(vertices), 0);  // nothing drawn
}

TEST_F(BlockTest, HitSquaresAfterRaising) {
  StageRig rig(false);
  rig.Load(MapBytes(4, 4, std::vector<std::string>(16, "\xFF")));
  // The half side is half the size less 16, and at least 4. A size of 64 gives 32 - 16 = 16 and
  // 100 gives 34, while 30 would give -1 and 39 would give 3, so both become 4.
  const struct {
    std::int32_t size;
    std::int32_t half;
  } cases[] = {{64, 16}, {30, 4}, {40, 4}, {39, 4}, {100, 34}};
  for (const auto& c : cases) {
    Block* block = PlaceBlock(Def(ObjectType::Coll, c.size, c.size, "pic"), nullptr, 64, 64, false);
    RaiseBlock(block, rig.stage);
    // The centre is read after the raise, since raising may move the rect. Halving drops the odd
    // pixel, so 39 counts as 19.
    const std::int32_t cx = block->rect.left + c.size / 2;
    const std::int32_t cy = block->rect.top + c.size / 2;
    EXPECT_EQ(block->hitRect, (IntRect{cx - c.half, cy - c.half, cx + c.half, cy + c.half}))
        << c.size;
  }
}

TEST_F(BlockTest, LandBaseOnIsNotLiftedWhileOthersRiseByTheirCell) {
  StageRig rig(true);
  FieldChipDef raised = rig.stage.fieldChips["g"];
  raised.name = "r";
  // A lift of 20 with no smoothing gives one exact height to compare with.
  raised.alt = 20;
  raised.smooth = 0;
  rig.stage.fieldChips["r"] = raised;
  // The length 3 is passed because the string starts with a zero byte, which would otherwise end
  // it at once.
  rig.Load(MapBytes(3, 3, std::vector<std::string>(9, std::string("\x00r\xFF", 3))));
  const IntPoint point = rig.stage.ToStage({48, 48});
  ObjectChipDef kept = Def(ObjectType::Coll, 32, 32, "pic");
  // This field alone sets the two Blocks apart. They share the point, size and image, so a
  // difference after raising comes from it.
  kept.landBase = 0;
  Block* still = PlaceBlock(kept, nullptr, point.x, point.y, true);
  const IntRect before = still->rect;
  RaiseBlock(still, rig.stage);
  EXPECT_EQ(still->rect, before);
  Block* lifted = PlaceBlock(Def(ObjectType::Coll, 32, 32, "pic"), nullptr, point.x, point.y, true);
  const std::int32_t top = lifted->rect.top;
  RaiseBlock(lifted, rig.stage);
  // Up the screen is towards smaller y, so the lift of 20 is taken from the top edge.
  EXPECT_EQ(lifted->rect.top, top - 20);
}

TEST_F(BlockTest, PoolGrowsPastItsReserveAndStartsAgainAfterAReset) {
  EXPECT_EQ(BlockPoolSize(), 5000u);
  Block* first = AcquireBlock();
  // Together with the first one this takes 5001 Blocks, one past the reserve, so the pool has to
  // grow.
  for (int i = 1; i < 5001; ++i) AcquireBlock();
  EXPECT_EQ(BlockPoolSize(), 5001u);
  ResetBlockPool();
  // The same address comes back, so growing did not move the Blocks already handed out.
  EXPECT_EQ(AcquireBlock(), first);
}

TEST_F(BlockTest, ScriptPicturesSurviveAPoolResetAndFlipBack) {
  std::unique_ptr<Block> picture = CreateCharaBlock(nullptr, 100, 40, 20, "pic", 300);
  // The picture is centred on x = 100 with its lower edge at 300: 100 - 20 = 80 on the left and
  // 300 - 20 = 280 at the top.
  EXPECT_EQ(picture->rect, (IntRect{80, 280, 120, 300}));
  EXPECT_EQ(picture->battleFlags[BattleFlag::MapObject], 1);
  EXPECT_EQ(picture->battleFlags[BattleFlag::BlocksMovement], 0);
  // The next battle hands the pool out again: none of its Blocks is the
  // picture, so moving the picture moves nothing else.
  ResetBlockPool();
  std::vector<Block*> handedOut;
  // More than the 5000 in reserve, so Blocks added by growth are compared with the picture too.
  for (int i = 0; i < 5100; ++i) handedOut.push_back(AcquireBlock());
  for (Block* block : handedOut) ASSERT_NE(block, picture.get());
  const IntRect other = handedOut.front()->rect;
  picture->MoveTo(10, 20);
  // MoveTo places the top left corner and keeps the size of 40 by 20.
  EXPECT_EQ(picture->rect, (IntRect{10, 20, 50, 40}));
  EXPECT_EQ(handedOut.front()->rect, other);

  const ChipUV original = picture->chip;
  picture->FlipHorizontal();
  // Flipping exchanges the left and right edges of the image, so a second flip restores the
  // original exactly.
  EXPECT_EQ(picture->chip.left, original.right);
  picture->FlipHorizontal();
  EXPECT_EQ(picture->chip, original);
}

TEST_F(BlockTest, ObstacleQueries) {
  ObjectChipDef low = Def(ObjectType::Wall2, 32, 32, "pic");
  low.noWall2 = 30;
  low.noArcHit = 1;
  Block* block = PlaceBlock(low, nullptr, 0, 0, false);
  // The argument picks the answer: 1 returns the definition's noArcHit and 0 its noWall2. The
  // values 1 and 30 differ, so a mix-up would show.
  EXPECT_EQ(block->QueryObstacle(1), 1);
  EXPECT_EQ(block->QueryObstacle(0), 30);
}

}  // namespace
