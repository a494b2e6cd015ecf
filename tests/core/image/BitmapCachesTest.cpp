// Faces, composed icons, flag halves and atlas chips as cached bitmaps.

#include "core/ImageAssetFixture.h"
#include "core/image/ChipBitmaps.h"
#include "core/image/DibSurface.h"
#include "core/image/FaceBitmaps.h"
#include "core/image/FlagBitmaps.h"
#include "core/image/IconStrips.h"
#include "support/MeteredWork.h"

namespace {

using platform::BitmapPtr;
using platform::Rect;

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kPaper = 0xFF777777;

void ReadListFrom(std::vector<std::string> faceKey) {
  SetContextListReader([faceKey](const std::string& key) {
    return key == "face_colorkey" ? faceKey : std::vector<std::string>{};
  });
}

TEST_F(ImageAssetTest, FaceIsCachedByTheNameBeforeItsExtension) {
  SolidPng("scen/face/hero.png", 4, 4, kRed);
  const BitmapPtr withExtension = GetFaceBitmap("hero.png");
  ASSERT_NE(withExtension, nullptr);
  EXPECT_EQ(GetFaceBitmap("hero"), withExtension);
  EXPECT_EQ(withExtension->At(1, 1), kRed);
}

TEST_F(ImageAssetTest, MissingFaceIsNotRemembered) {
  EXPECT_EQ(GetFaceBitmap("late"), nullptr);
  SolidPng("a_default/face/late.png", 2, 2, kGreen);
  const BitmapPtr face = GetFaceBitmap("late");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->At(0, 0), kGreen);
}

TEST_F(ImageAssetTest, FaceColourKeyNeedsExactlyThreeNumbers) {
  struct Case {
    std::vector<std::string> list;
    std::optional<std::uint32_t> key;
  } cases[] = {
      {{"255", "0", "255"}, platform::MakeColour(255, 0, 255)},
      {{"1", "2", "3"}, platform::MakeColour(1, 2, 3)},
      {{"256", "0", "-1"}, platform::MakeColour(0, 0, 255)},  // each cut to its low 8 bits
      {{"255", "0"}, std::nullopt},
      {{"255", "0", "255", "0"}, std::nullopt},
      {{"red", "0", "0"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    ReadListFrom(c.list);
    EXPECT_EQ(FaceColourKey(), c.key) << c.list.size();
  }
  SetContextListReader(nullptr);
  EXPECT_EQ(FaceColourKey(), std::nullopt);
}

// A face whose pixel (x, y) is 0xFF000000 | (y << 8) | x.
BitmapPtr NumberedFace(int w, int h) {
  BitmapPtr face = platform::Bitmap::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) face->At(x, y) = 0xFF000000u | (y << 8) | x;
  return face;
}

TEST_F(ImageAssetTest, DrawFaceCentresAndCutsToTheRect) {
  struct Case {
    int faceW, faceH;
    bool noClip;
    IntRect rect;
    IntRect drawn;
    int sourceX, sourceY;  // face pixel at the drawn rect's top-left
  } cases[] = {
      {10, 6, false, {0, 0, 6, 10}, {0, 2, 6, 8}, 2, 0},  // wider than the rect: cut, centred
      {10, 6, true, {0, 0, 6, 10}, {-2, 2, 8, 8}, 0, 0},  // no-clip: whole face, centred
      {4, 4, false, {10, 10, 20, 20}, {13, 13, 17, 17}, 0, 0},
      {4, 7, false, {0, 0, 4, 4}, {0, 0, 4, 4}, 0, 1},      // (4 - 7) / 2 = -1 toward zero
      {4, 4, false, {8, 8, 0, 0}, {10, 10, 14, 14}, 0, 0},  // reversed rect: its size is absolute
  };
  for (const Case& c : cases) {
    const BitmapPtr face = NumberedFace(c.faceW, c.faceH);
    DibSurface target;
    CreateDibDC(target, 32, 32);
    target.dc->FillRect(Rect{0, 0, 32, 32}, 0);
    const IntRect drawn =
        DrawFace(face, *target.dc, c.noClip, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
    EXPECT_EQ(drawn, c.drawn) << c.faceW << "x" << c.faceH;
    const int x = std::max(drawn.left, 0), y = std::max(drawn.top, 0);
    const int sx = c.sourceX + (x - drawn.left), sy = c.sourceY + (y - drawn.top);
    EXPECT_EQ(target.SelectedBitmap()->At(x, y), face->At(sx, sy)) << c.faceW << "x" << c.faceH;
    // Nothing lands outside the drawn rect.
    if (drawn.left > 0) {
      EXPECT_EQ(target.SelectedBitmap()->At(drawn.left - 1, y), 0u);
    }
  }
}

TEST_F(ImageAssetTest, DrawFaceLeavesTheFaceKeyColourTransparent) {
  BitmapPtr face = platform::Bitmap::Create(2, 1);
  face->At(0, 0) = 0xFFFF00FF;  // magenta
  face->At(1, 0) = kGreen;
  for (bool keyed : {true, false}) {
    ReadListFrom(keyed ? std::vector<std::string>{"255", "0", "255"} : std::vector<std::string>{});
    DibSurface target;
    CreateDibDC(target, 2, 1);
    target.dc->FillRect(Rect{0, 0, 2, 1}, platform::MakeColour(1, 2, 3));
    DrawFace(face, *target.dc, false, 0, 0, 2, 1);
    EXPECT_EQ(target.SelectedBitmap()->At(0, 0), keyed ? 0x00010203u : 0xFFFF00FFu);
    EXPECT_EQ(target.SelectedBitmap()->At(1, 0), kGreen);
  }
  DibSurface target;
  CreateDibDC(target, 2, 1);
  EXPECT_EQ(DrawFace(nullptr, *target.dc, false, 0, 0, 2, 1), IntRect{});
}

TEST_F(ImageAssetTest, IconLayersStackWithTheFirstOnTop) {
  // "top" is red with a black left half; "under" is blue; "ghost" is opaque
  // green blended at constant alpha 128.
  std::vector<std::uint32_t> top(24 * 24, kRed);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 12; ++x) top[y * 24 + x] = kBlack;
  Png("scen/icon/top.png", 24, 24, top);
  SolidPng("scen/icon/under.png", 24, 24, kBlue);
  SolidPng("a_default/icon/ghost.png", 24, 24, kGreen);

  const std::vector<std::string> names = {"top", "", "missing", "under"};
  const std::vector<std::int32_t> alphas = {0, 0, 0, 0};
  const BitmapPtr icon = GetIconStrip("k1", &names, &alphas);
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->Width(), kIconSize);
  ASSERT_EQ(icon->Height(), kIconSize);
  EXPECT_EQ(icon->At(2, 2), kBlue);  // black of the top layer lets the lower one show
  EXPECT_EQ(icon->At(20, 2), kRed);  // the top layer wins elsewhere

  const std::vector<std::string> ghostNames = {"ghost"};
  const std::vector<std::int32_t> half = {128};
  const BitmapPtr ghost = GetIconStrip("k2", &ghostNames, &half);
  // Opaque green at half strength over the black fill (colour and alpha 0).
  EXPECT_EQ(ghost->At(5, 5), 0x80008000u);

  const std::vector<std::string> noLayers;
  EXPECT_EQ(GetIconStrip("k3", &noLayers, nullptr)->At(0, 0), 0u);  // black, alpha 0
}

TEST_F(ImageAssetTest, IconLookupWithoutNamesFindsOnlyCachedIcons) {
  SolidPng("scen/icon/a.png", 24, 24, kRed);
  EXPECT_EQ(GetIconStrip("key", nullptr, nullptr), nullptr);
  const std::vector<std::string> names = {"a"};
  const BitmapPtr made = GetIconStrip("key", &names, nullptr);  // missing alphas count as 0
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->At(0, 0), kRed);
  EXPECT_EQ(GetIconStrip("key", nullptr, nullptr), made);
  const std::vector<std::string> other = {"b"};
  EXPECT_EQ(GetIconStrip("key", &other, nullptr), made);  // the key decides, not the names
}

TEST_F(ImageAssetTest, FlagHalvesOnTheUnitKeyWithBlackTransparent) {
  std::vector<std::uint32_t> flag(64 * 32, kRed);
  for (int y = 0; y < 32; ++y)
    for (int x = 32; x < 64; ++x) flag[y * 64 + x] = kGreen;
  flag[0] = kBlack;
  Png("scen/flag/lion.png", 64, 32, flag);
  SolidPng("scen/flag/narrow.png", 32, 32, kBlue);
  SetAtlasColourKey(AtlasSet::Unit, platform::MakeColour(9, 8, 7));
  const std::uint32_t keyPixel = 0x00090807;

  const auto lion = GetFlagBitmaps("lion");
  ASSERT_TRUE(lion);
  EXPECT_EQ(lion->left->Width(), kFlagSize);
  EXPECT_EQ(lion->left->At(0, 0), keyPixel);
  EXPECT_EQ(lion->left->At(31, 31), kRed);
  EXPECT_EQ(lion->right->At(0, 0), kGreen);
  const auto again = GetFlagBitmaps("lion");
  EXPECT_EQ(again->left, lion->left);
  EXPECT_EQ(again->right, lion->right);

  const auto narrow = GetFlagBitmaps("narrow");
  ASSERT_TRUE(narrow);
  EXPECT_EQ(narrow->left->At(5, 5), kBlue);
  EXPECT_EQ(narrow->right->At(5, 5), keyPixel);  // nothing to cut: the key shows

  EXPECT_FALSE(GetFlagBitmaps("none"));
}

// A statement that shows territories draws their powers' flags: the
// scenario's own pictures, read once and kept, which cost the statement
// nothing however large they are; one past the bound of a picture is
// refused from its header, never decoded.
TEST_F(ImageAssetTest, LargeFlagsCostTheStatementThatShowsThemNothing) {
  SolidPng("scen/flag/large.png", 2048, 2048, kBlue);
  temp_.Write("scen/flag/huge.png", testsupport::PngHeaderClaiming(8192, 8192));
  std::optional<FlagBitmaps> large, huge;
  EXPECT_TRUE(testsupport::FinishesWithin(1000, [&] {
    large = GetFlagBitmaps("large");
    huge = GetFlagBitmaps("huge");
  }));
  ASSERT_TRUE(large);
  EXPECT_EQ(large->right->At(0, 0), kBlue);
  EXPECT_FALSE(huge);
}

TEST_F(ImageAssetTest, ChipBitmapCopiesVisiblePixelsAndKeysTheRest) {
  BitmapPtr atlas = platform::Bitmap::Create(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) atlas->At(x, y) = ((x + y) % 2 ? 0x80000000u : 0u) | (y << 8) | x;
  SetUnitAtlasBitmap(atlas);
  SetAtlasColourKey(AtlasSet::Unit, platform::MakeColour(255, 0, 255));
  const std::uint32_t keyPixel = 0x00FF00FF;
  ChipRects()["soldier"] = ChipRect{2, 1, 5, 3};
  ChipRects()["edge"] = ChipRect{6, 2, 10, 4};  // reaches past the atlas
  ChipRects()["reversed"] = ChipRect{5, 5, 1, 1};

  const BitmapPtr chip = GetChipBitmap("soldier");
  ASSERT_NE(chip, nullptr);
  ASSERT_EQ(chip->Width(), 3);
  ASSERT_EQ(chip->Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const std::uint32_t source = atlas->At(2 + x, 1 + y);
      EXPECT_EQ(chip->At(x, y), (source >> 24) ? source : keyPixel) << x << "," << y;
    }
  EXPECT_EQ(GetChipBitmap("soldier"), chip);

  const BitmapPtr edge = GetChipBitmap("edge");
  ASSERT_EQ(edge->Width(), 4);
  EXPECT_EQ(edge->At(1, 0), atlas->At(7, 2));
  EXPECT_EQ(edge->At(3, 1), keyPixel);

  const BitmapPtr reversed = GetChipBitmap("reversed");
  ASSERT_NE(reversed, nullptr);
  EXPECT_EQ(reversed->Width(), 1);
  EXPECT_EQ(reversed->At(0, 0), keyPixel);

  EXPECT_EQ(GetChipBitmap("nobody"), nullptr);
}

}  // namespace
