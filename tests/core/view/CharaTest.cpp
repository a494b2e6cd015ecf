// Sprites: the quad of an atlas chip, UV orders, rect operations, set-up
// of plain and pooled sprites, own textures and the child link pool.

#include "core/view/Chara.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/image/ChipUV.h"
#include "core/loop/GameWindow.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "core/view/A_Chara.h"
#include "core/view/ChildLink.h"
#include "core/view/ChildOwner.h"
#include "core/view/F_Chara.h"
#include "core/view/GameView.h"
#include "core/view/S_Chara.h"

namespace {

// Left, top, right and bottom in texture coordinates, then width and height: 0.75 - 0.25 = 0.5 and
// 1.0 - 0.5 = 0.5. The four edges differ enough for a swapped corner to show in the tests.
const ChipUV kChip{0.25f, 0.5f, 0.75f, 1.0f, 0.5f, 0.5f};

// Lets a test choose the image and the UV order that BuildVertices asks for through the two
// virtual getters. A null chip yields an empty image.
class ChipSprite : public Chara {
 public:
  CharaImage GetChip() override { return chip ? CharaImage::Chip(chip) : CharaImage{}; }
  std::uint16_t GetUVOrder() override { return order; }
  const ChipUV* chip = &kChip;
  std::uint16_t order = 0;
};

TEST(CharaTest, ConstructionState) {
  ChipSprite s;
  EXPECT_EQ(s.rect, (IntRect{0, 0, 32, 32}));
  EXPECT_EQ(s.alpha, 255);
  EXPECT_EQ(s.colour, 0xFFFFFFu);
  // The OR is zero only if all four fields are zero.
  EXPECT_EQ(s.depth | s.serial | s.z | s.viewFilter, 0);
  EXPECT_TRUE(s.NeedsAct());
  EXPECT_TRUE(s.IsKeptAtExit());
  EXPECT_FALSE(S_Chara().NeedsAct());
  EXPECT_TRUE(F_Chara().IsPooled());
  EXPECT_TRUE(A_Chara().HasOwnTexture());
  EXPECT_TRUE(ChildOwner().IsChildOwner());
}

TEST(CharaTest, QuadOfTheChip) {
  ChipSprite s;
  s.Setup(nullptr, 10, 20, 32, 16);
  // Set after Setup, which would put z, alpha and colour back to their defaults.
  s.z = 3;
  s.alpha = 0x80;
  s.colour = 0x123456;
  platform::CharaVertex v[kCharaQuadVertices];
  ASSERT_EQ(s.BuildVertices(v), 6);
  // Top-left, top-right, bottom-left; top-right, bottom-left, bottom-right.
  const float xs[6] = {9.5f, 41.5f, 9.5f, 41.5f, 9.5f, 41.5f};
  // Each edge lies half a pixel before the rect (10, 20)-(42, 36): 10 - 0.5 = 9.5 and 42 - 0.5 =
  // 41.5 across, 20 - 0.5 = 19.5 and 36 - 0.5 = 35.5 down.
  const float ys[6] = {19.5f, 19.5f, 35.5f, 19.5f, 35.5f, 35.5f};
  const float us[6] = {0.25f, 0.75f, 0.25f, 0.75f, 0.25f, 0.75f};
  const float vs[6] = {0.5f, 0.5f, 1.0f, 0.5f, 1.0f, 1.0f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].x, xs[i]) << i;
    EXPECT_EQ(v[i].y, ys[i]) << i;
    EXPECT_EQ(v[i].z, 3.0f);
    // Alpha fills the top byte above the 24-bit colour: 0x80 and 0x123456 give 0x80123456.
    EXPECT_EQ(v[i].diffuse, 0x80123456u);
    EXPECT_EQ(v[i].u, us[i]) << i;
    EXPECT_EQ(v[i].v, vs[i]) << i;
  }
}

TEST(CharaTest, NoChipOrAnEmptyChipDrawsNothing) {
  platform::CharaVertex v[kCharaQuadVertices];
  ChipSprite none;
  none.chip = nullptr;
  EXPECT_EQ(none.BuildVertices(v), 0);
  // The first chip has equal left and right edges, the second equal top and bottom edges; one
  // missing dimension is enough to draw no vertices.
  const ChipUV flat{0.1f, 0.1f, 0.1f, 0.5f, 0.0f, 0.4f};
  const ChipUV thin{0.1f, 0.1f, 0.5f, 0.1f, 0.4f, 0.0f};
  for (const ChipUV* uv : {&flat, &thin}) {
    ChipSprite s;
    s.chip = uv;
    EXPECT_EQ(s.BuildVertices(v), 0);
  }
  EXPECT_EQ(Chara().BuildVertices(v), 0);
}

TEST(CharaTest, UVOrders) {
  struct UV {
    float u, v;
    bool operator==(const UV&) const = default;
  };
  const UV tl{0.25f, 0.5f}, tr{0.75f, 0.5f}, bl{0.25f, 1.0f}, br{0.75f, 1.0f};
  struct Case {
    std::uint16_t order;
    UV topLeft, topRight, bottomLeft, bottomRight;
  };
  // Read as four hex digits, an order names the chip corner shown at the top left, top right,
  // bottom left and bottom right of the quad, with 0 to 3 for tl, tr, bl and br. So 0x2031 shows
  // bl, tl, br, tr. Plain 0 is a special case: it means the normal order, not tl four times.
  const Case cases[] = {
      {0, tl, tr, bl, br},
      {0x0123, tl, tr, bl, br},
      {kUVOrderMirrorX, tr, tl, br, bl},
      {kUVOrderMirrorY, bl, br, tl, tr},
      {kUVOrderTurn180, br, bl, tr, tl},
      {0x2031, bl, tl, br, tr},  // a quarter turn
  };
  for (const Case& c : cases) {
    ChipSprite s;
    s.order = c.order;
    platform::CharaVertex v[kCharaQuadVertices];
    ASSERT_EQ(s.BuildVertices(v), 6);
    // The two triangles share a diagonal, so vertices 1 and 3 must agree, as must 2 and 4;
    // otherwise the halves of the quad would show different parts of the chip.
    auto uv = [&](int i) { return UV{v[i].u, v[i].v}; };
    EXPECT_EQ(uv(0), c.topLeft) << std::hex << c.order;
    EXPECT_EQ(uv(1), c.topRight) << std::hex << c.order;
    EXPECT_EQ(uv(3), c.topRight) << std::hex << c.order;
    EXPECT_EQ(uv(2), c.bottomLeft) << std::hex << c.order;
    EXPECT_EQ(uv(4), c.bottomLeft) << std::hex << c.order;
    EXPECT_EQ(uv(5), c.bottomRight) << std::hex << c.order;
  }
}

TEST(CharaTest, RectOperationsKeepTheSizeAndNormalise) {
  enum Op { Center, BottomCenter, Offset, Resize };
  struct Case {
    IntRect start;
    Op op;
    std::int32_t a, b;
    IntRect expected;
  };
  // Odd sizes put the extra pixel to the right and below: 33 wide around 100 starts at 100 - 16 =
  // 84 and ends at 117. BottomCenter puts the bottom edge on the given y, so 16 high at 50 starts
  // at 34. Resize keeps the middle: (10, 10)-(30, 50) has its centre at (20, 30), and 8 × 6 around
  // it starts at (16, 27). A width of -8 halves to -4, so the left edge becomes 20 + 4 = 24 and
  // the width 8.
  const Case cases[] = {
      {{0, 0, 32, 16}, Center, 100, 50, {84, 42, 116, 58}},
      {{0, 0, 33, 17}, Center, 100, 50, {84, 42, 117, 59}},
      {{0, 0, 32, 16}, BottomCenter, 100, 50, {84, 34, 116, 50}},
      {{5, 5, 15, 25}, Offset, -10, 3, {-5, 8, 5, 28}},
      // A reversed rect comes out normal with the same size; halves of a
      // negative width floor.
      {{40, 30, 10, 20}, Offset, 1, 1, {41, 31, 71, 41}},
      {{40, 30, 10, 20}, Center, 0, 0, {15, 5, 45, 15}},
      {{40, 30, 10, 20}, BottomCenter, 0, 0, {15, 10, 45, 20}},
      {{10, 10, 30, 50}, Resize, 8, 6, {16, 27, 24, 33}},
      {{10, 10, 30, 50}, Resize, -8, 5, {24, 28, 32, 33}},
  };
  for (const Case& c : cases) {
    ChipSprite s;
    s.rect = c.start;
    switch (c.op) {
      case Center:
        s.SetCenter(c.a, c.b);
        break;
      case BottomCenter:
        s.SetBottomCenter(c.a, c.b);
        break;
      case Offset:
        s.Offset(c.a, c.b);
        break;
      case Resize:
        s.ResizeCentered(c.a, c.b);
        break;
    }
    // The distance from the start of the array is the index of the failing case.
    EXPECT_EQ(s.rect, c.expected) << "case " << (&c - cases);
  }
}

TEST(CharaTest, SetupResetsTheDrawingFieldsButNotTheBattleFlags) {
  GameWindow window;
  ChipSprite s;
  s.depth = s.serial = s.z = 7;
  s.alpha = 3;
  s.colour = 0x010203;
  s.viewFilter = 1;
  // Setup leaves this flag as it is, so a sprite that is set up again still carries its earlier
  // value.
  s.battleFlags[2] = 1;
  EXPECT_EQ(s.Setup(&window, -5, 6, 20, 10), 1);
  EXPECT_EQ(s.owner, &window);
  EXPECT_EQ(s.rect, (IntRect{-5, 6, 15, 16}));
  EXPECT_EQ(s.depth | s.serial | s.z | s.viewFilter, 0);
  EXPECT_EQ(s.alpha, 255);
  EXPECT_EQ(s.colour, 0xFFFFFFu);
  EXPECT_EQ(s.battleFlags[2], 1);
}

// A view-transformed sprite, to see when its corners are computed.
class TurnedEffect : public F_Chara {
 public:
  bool UsesViewTransform() override { return true; }
};

TEST(CharaTest, APooledSpriteComputesItsCornersOnlyAtItsFirstSetup) {
  GameWindow window;
  GameView view;
  window.view = &view;
  // A translation makes the computed corners easy to recognise: (1, 2, 3) arrives in every corner
  // as (1, -2, 3), with the sign of y turned.
  view.tiltedViewInverse = platform::MatrixTranslation(1, 2, 3);
  TurnedEffect effect;
  EXPECT_EQ(effect.Setup(&window, 0, 0, 10, 10), 1);
  EXPECT_EQ(effect.inUse, 1);
  EXPECT_EQ(effect.setUp, 1);
  for (const auto& corner : effect.cornerOffsets) {
    EXPECT_EQ(corner[0], 1.0f);
    EXPECT_EQ(corner[1], -2.0f);
    EXPECT_EQ(corner[2], 3.0f);
  }
  // Clearing inUse alone hands the sprite back for another use. setUp stays 1, so the next Setup
  // resets the drawing fields and marks the sprite as used, but returns 0 and skips the corners.
  effect.inUse = 0;
  effect.alpha = 9;
  // With the identity a second computation would lose the offset of 1, so the unchanged corner
  // below shows that none took place.
  view.tiltedViewInverse = platform::MatrixIdentity();
  EXPECT_EQ(effect.Setup(&window, 4, 4, 2, 2), 0);
  EXPECT_EQ(effect.inUse, 1);
  EXPECT_EQ(effect.alpha, 255);
  EXPECT_EQ(effect.rect, (IntRect{4, 4, 6, 6}));
  EXPECT_EQ(effect.cornerOffsets[0][0], 1.0f);  // not computed again
  // The view is a local destroyed before the window, which must not be left pointing at it.
  window.view = nullptr;
}

TEST(CharaTest, AnOwnTextureIsReleasedWithItsSprite) {
  auto* board = new A_Chara();
  EXPECT_TRUE(board->GetChip().IsNull());
  board->texture = CreateTextureObject(8, 8);
  // Remembered for comparing addresses, since the sprite cannot be read once it is deleted.
  TextureObject* record = board->texture;
  EXPECT_EQ(board->GetChip().texture, record);
  EXPECT_EQ(TextureTableEntries(), std::vector<TextureObject*>{record});
  delete board;
  EXPECT_TRUE(TextureTableEntries().empty());

  // A record the table keeps for reuse survives its sprite.
  auto* kept = new A_Chara();
  kept->texture = CreateTextureObject(8, 8);
  TextureObject* reusable = kept->texture;
  reusable->reusable = true;
  delete kept;
  EXPECT_EQ(TextureReuseList(), std::vector<TextureObject*>{reusable});
  // The table still points to the record, so it has to let go before the test, now the owner,
  // deletes it.
  ReleaseAllTextures();
  delete reusable;
}

// The link pool is shared by all tests in the process. Freeing it on both sides lets each test
// start from an empty pool, on which the size checks depend.
class ChildLinkPoolTest : public testing::Test {
 protected:
  void SetUp() override { FreeChildLinkPool(); }
  void TearDown() override { FreeChildLinkPool(); }
};

TEST_F(ChildLinkPoolTest, LinksAreTakenFirstFreeFirstAndRecycledAfterAReset) {
  ChipSprite a, b, c;
  ChildLink* first = AcquireChildLink(&a, 1, 2);
  ChildLink* second = AcquireChildLink(&b, 3, 4);
  EXPECT_EQ(first->child, &a);
  EXPECT_EQ(first->dx, 1);
  EXPECT_EQ(second->dy, 4);
  EXPECT_EQ(ChildLinkPool().size(), 2u);
  // A cleared inUse is all that makes a link free; the next request takes the first such link
  // before the pool grows.
  first->inUse = 0;
  EXPECT_EQ(AcquireChildLink(&c, 0, 0), first);

  ResetChildLinkPool();
  EXPECT_TRUE(std::none_of(ChildLinkPool().begin(), ChildLinkPool().end(),
                           [](const ChildLink* l) { return l->inUse != 0; }));
  // After the reset the links are handed out again in pool order, without new ones being made.
  // Only the third request finds none free and appends a link at the end.
  EXPECT_EQ(AcquireChildLink(&c, 5, 5), first);
  EXPECT_EQ(AcquireChildLink(&c, 6, 6), second);
  EXPECT_EQ(ChildLinkPool().size(), 2u);
  ChildLink* third = AcquireChildLink(&c, 7, 7);
  ASSERT_EQ(ChildLinkPool().size(), 3u);
  EXPECT_EQ(third, ChildLinkPool()[2]);
}

TEST_F(ChildLinkPoolTest, AResetKeepsTheLinksOfCarriersThatLiveOn) {
  ChipSprite weapon, flag;
  ChildLink* dropped = AcquireChildLink(&flag, 0, 0);  // its carrier is gone
  ChildOwner survivor;
  // Being in the links of a living carrier is what protects a link from the reset; the one
  // acquired above is in no carrier's list.
  survivor.links.push_back(AcquireChildLink(&weapon, 4, -2));
  ChildLink* held = survivor.links[0];
  ResetChildLinkPool();
  EXPECT_EQ(held->inUse, 1);
  EXPECT_EQ(dropped->inUse, 0);
  // Another child gets the free link, never the one the survivor holds.
  EXPECT_EQ(AcquireChildLink(&flag, 1, 1), dropped);
  ChildLink* fresh = AcquireChildLink(&flag, 1, 1);
  EXPECT_NE(fresh, held);
  EXPECT_EQ(held->child, &weapon);
  EXPECT_EQ(held->dx, 4);

  // Freeing the pool also empties the links of living carriers, which would otherwise point to
  // deleted links. The pointers held by this test are invalid from here on.
  FreeChildLinkPool();
  EXPECT_TRUE(ChildLinkPool().empty());
  EXPECT_TRUE(survivor.links.empty());
}

}  // namespace
