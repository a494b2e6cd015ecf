// The bound on the textures made from pictures: a picture's texture holds
// its copies' bytes while it lives and gives them back when it goes, one
// that finds no room is refused (named in debug mode), the engine's own
// textures are not counted, a background's tiles come together or not at
// all, and the backdrops they are cut from count as pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/files/RefusedFiles.h"
#include "core/image/DibSurface.h"
#include "core/loop/Options.h"
#include "core/texture/TextureBudget.h"
#include "core/texture/TextureGrid.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "platform/gdi/DrawContext.h"
#include "platform/gfx/Texture.h"
#include "support/BudgetRoom.h"

namespace {

class TextureBudgetTest : public testing::Test {
 protected:
  void TearDown() override {
    ReleaseAllTextures();
    for (TextureObject* object : made_) delete object;
    DebugMode = false;
    ResetRefusedFiles();
  }
  TextureObject* Keep(TextureObject* object) {
    made_.insert(object);
    return object;
  }
  static PixelHold LeaveRoom(std::uint64_t room) {
    return testsupport::LeaveRoom(PixelBudget::Textures, room);
  }
  std::set<TextureObject*> made_;
};

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

TEST_F(TextureBudgetTest, APicturesTextureHoldsItsCopiesWhileItLives) {
  struct Case {
    std::int32_t width, height;
    TextureFrom from;
    std::uint64_t bytes;
  };
  const Case cases[] = {
      // 128 × 64: the renderer's copy and the engine's.
      {100, 50, TextureFrom::Picture, 2 * 128 * 64 * 4},
      // Drawn additively too: the white copy besides.
      {100, 50, TextureFrom::AdditivePicture, 3 * 128 * 64 * 4},
      // The engine's own drawing is not counted here.
      {100, 50, TextureFrom::Engine, 0},
      // 4096 × 4096 for the renderer; of the engine's copy only what the
      // staging surface can fill, its top-left 2048 × 2048, with the page
      // each row of that ends in.
      {4096, 3000, TextureFrom::Picture, 64 * kMiB + 2048 * (2048 * 4 + 4096)},
      {4096, 2048, TextureFrom::AdditivePicture, 32 * kMiB + 2048 * (2048 * 4 + 4096) + 32 * kMiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::uint64_t before = TextureBytesHeld();
    TextureObject* object = CreateTextureObject(c.width, c.height, c.from);
    ASSERT_TRUE(object->texture);
    EXPECT_FALSE(object->refused);
    EXPECT_EQ(TextureBytesHeld(), before + c.bytes);
    ReleaseTextureObject(object);
    EXPECT_EQ(TextureBytesHeld(), before);
  }
  // Shutdown lets go of every texture, and of its bytes.
  const std::uint64_t before = TextureBytesHeld();
  Keep(CreateTextureObject(64, 64, TextureFrom::Picture));
  ReleaseAllTextures();
  EXPECT_EQ(TextureBytesHeld(), before);
}

TEST_F(TextureBudgetTest, APictureThatFindsNoRoomHasNoTextureAndIsNamed) {
  const std::uint64_t room = TextureCopiesBytes(64, 64, false);
  const PixelHold rest = LeaveRoom(room);
  TextureObject* fits = Keep(CreateTextureObject(64, 64, TextureFrom::Picture));
  ASSERT_TRUE(fits->texture);
  TextureObject* refused = CreateTextureObject(1, 1, TextureFrom::Picture);
  EXPECT_TRUE(refused->refused);
  EXPECT_FALSE(refused->texture);
  // Nothing made is listed.
  EXPECT_EQ(std::count(TextureTableEntries().begin(), TextureTableEntries().end(), refused), 0);
  // The engine's own textures are made whatever the pictures hold.
  TextureObject* own = Keep(CreateTextureObject(64, 64));
  EXPECT_TRUE(own->texture);
  EXPECT_FALSE(own->refused);

  DebugMode = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(PictureTextureOrNone(refused, "scen/picture/hero.png"), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("scen/picture/hero.png"), std::string::npos) << said;
  EXPECT_NE(said.find("テクスチャの合計が大きすぎます（" +
                      std::to_string(kTextureBudgetBytes >> 20) + "MBまで）"),
            std::string::npos)
      << said;
  // A texture made keeps its record.
  EXPECT_EQ(PictureTextureOrNone(fits, "scen/picture/kept.png"), fits);

  // Its bytes given back, the room is there again.
  made_.erase(fits);  // before the release clears the pointer
  ReleaseTextureObject(fits);
  EXPECT_TRUE(Keep(CreateTextureObject(64, 64, TextureFrom::Picture))->texture);
}

TEST_F(TextureBudgetTest, AHoldSplitsWithoutChangingTheTotal) {
  const std::uint64_t before = TextureBytesHeld();
  std::optional<PixelHold> hold = HoldTextureBytes(1000);
  ASSERT_TRUE(hold);
  PixelHold part = hold->Split(300);
  EXPECT_EQ(part.Bytes(), 300u);
  EXPECT_EQ(hold->Bytes(), 700u);
  EXPECT_EQ(hold->Split(5000).Bytes(), 700u);  // no more than it holds; gone at once
  EXPECT_EQ(TextureBytesHeld(), before + 300);
  part.Release();
  EXPECT_EQ(TextureBytesHeld(), before);
  // What the drawing needs of a texture already counted may pass the bound.
  {
    const PixelHold rest = LeaveRoom(0);
    const PixelHold over = HoldTextureBytesAnyway(64);
    EXPECT_EQ(TextureBytesHeld(), kTextureBudgetBytes + 64);
    EXPECT_FALSE(HoldTextureBytes(1));
  }
  EXPECT_EQ(TextureBytesHeld(), before);
}

// A 1100 × 600 picture: tiles of 512, 512 and 76 (128) columns by 512 and
// 88 (128) rows.
TEST_F(TextureBudgetTest, ABackgroundsTilesAreHeldTogetherOrNotAtAll) {
  DibSurface picture;
  CreateDibDC(picture, 1100, 600);
  std::uint64_t bytes = 0;
  for (std::int32_t w : {512, 512, 128})
    for (std::int32_t h : {512, 128}) bytes += TextureCopiesBytes(w, h, false);
  {
    const PixelHold rest = LeaveRoom(bytes - 1);
    TextureGrid grid;
    EXPECT_FALSE(UploadDibToTextureGrid(grid, picture));
    EXPECT_TRUE(grid.IsEmpty());
    EXPECT_EQ(grid.imageWidth, 0);
    EXPECT_EQ(TextureBytesHeld(), kTextureBudgetBytes - bytes + 1);
  }
  const PixelHold rest = LeaveRoom(bytes);
  TextureGrid grid;
  ASSERT_TRUE(UploadDibToTextureGrid(grid, picture));
  EXPECT_EQ(grid.columns, 3);
  EXPECT_EQ(grid.rows, 2);
  for (std::int32_t row = 0; row < 2; ++row)
    for (std::int32_t column = 0; column < 3; ++column)
      EXPECT_TRUE(grid.Tile(row, column)->texture) << row << "," << column;
  EXPECT_EQ(TextureBytesHeld(), kTextureBudgetBytes);
  ReleaseTextureGrid(grid);
  EXPECT_EQ(TextureBytesHeld(), kTextureBudgetBytes - bytes);
}

// Whatever its shape, the map picture of the most pixels its reader lets
// through finds room in the share beside a large scenario's own textures;
// its tiles are what the grid holds for them.
TEST_F(TextureBudgetTest, TheMostMapPictureOfAnyShapeFindsRoomBesideALargeScenariosOwn) {
  for (std::int32_t width = 1; width <= kGridMostSide; ++width) {
    const auto height = static_cast<std::int32_t>(
        std::min<std::int64_t>(kMostMapPicturePixels / width, std::int64_t{2} * kGridMostSide));
    ASSERT_LE(GridTextureBytes(width, height) + kLargeScenarioMapTextureBytes, kTextureBudgetBytes)
        << width << " x " << height;
  }
  DibSurface picture;
  CreateDibDC(picture, 3000, 2000);
  const PixelHold rest = LeaveRoom(kTextureBudgetBytes - kLargeScenarioMapTextureBytes);
  TextureGrid grid;
  ASSERT_TRUE(UploadDibToTextureGrid(grid, picture));
  EXPECT_EQ(TextureBytesHeld(), kLargeScenarioMapTextureBytes + GridTextureBytes(3000, 2000));
  ReleaseTextureGrid(grid);
}

// A backdrop holds what a grid shows of its size and counts as a picture;
// a picture stretched onto it has the pixels it has on a whole one.
TEST_F(TextureBudgetTest, ABackdropIsAPictureAsLargeAsAGridShows) {
  const std::uint64_t before = PictureBytesHeld();
  DibSurface* backdrop = NewBackdrop(kGridMostSide + 100, 3);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->bitmap.width, kGridMostSide);
  EXPECT_EQ(backdrop->bitmap.height, 3);
  EXPECT_EQ(PictureBytesHeld(), before + PictureBytes(kGridMostSide, 3));

  DibSurface picture;
  CreateDibDC(picture, 7, 1);
  for (std::int32_t x = 0; x < 7; ++x) picture.bitmap.bits[x] = 0xFF000000u | (x * 0x102030u);
  DibSurface whole;
  CreateDibDC(whole, kGridMostSide + 100, 3);
  picture.StretchDraw(*whole.dc, 0, 0, kGridMostSide + 100, 3);
  picture.StretchDraw(*backdrop->dc, 0, 0, kGridMostSide + 100, 3);
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::int32_t x = 0; x < kGridMostSide; x += 97)
      ASSERT_EQ(backdrop->bitmap.bits[y * kGridMostSide + x],
                whole.bitmap.bits[y * (kGridMostSide + 100) + x])
          << x << "," << y;

  backdrop->Release();
  delete backdrop;
  EXPECT_EQ(PictureBytesHeld(), before);
  // Without room in the picture budget there is none.
  const PixelHold rest = testsupport::LeaveRoom(PixelBudget::Pictures, PictureBytes(10, 10) - 1);
  EXPECT_EQ(NewBackdrop(10, 10), nullptr);
  EXPECT_EQ(PictureBytesHeld(), kPictureBudgetBytes - PictureBytes(10, 10) + 1);
}

}  // namespace
