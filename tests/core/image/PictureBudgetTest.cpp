// The one bound on the decoded pictures the engine keeps: holds add up and
// come back, the caches' pictures count while they live, a picture that
// finds no room is refused as missing (and named in debug mode), and the
// picture cache gives up what nobody holds to make room.

#include <string>

#include "core/ImageAssetFixture.h"
#include "core/files/RefusedFiles.h"
#include "core/image/ChipBitmaps.h"
#include "core/image/FaceBitmaps.h"
#include "core/image/FlagBitmaps.h"
#include "core/image/IconStrips.h"
#include "core/image/PictureBudget.h"
#include "support/BudgetRoom.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;

// Holds all of the budget but room bytes, so that a test fills the rest
// with small pictures.
PixelHold LeaveRoom(std::uint64_t room) {
  return testsupport::LeaveRoom(PixelBudget::Pictures, room);
}

TEST(PictureBudget, HoldsAddUpAndComeBackWhenTheyGo) {
  const std::uint64_t before = PictureBytesHeld();
  {
    std::optional<PixelHold> a = HoldPictureBytes(1000);
    ASSERT_TRUE(a);
    std::optional<PixelHold> b = HoldPictureBytes(24);
    ASSERT_TRUE(b);
    EXPECT_EQ(PictureBytesHeld(), before + 1024);
    PixelHold moved = std::move(*a);
    EXPECT_EQ(moved.Bytes(), 1000u);
    EXPECT_EQ(a->Bytes(), 0u);
    EXPECT_EQ(PictureBytesHeld(), before + 1024);
    b->Release();
    EXPECT_EQ(PictureBytesHeld(), before + 1000);
  }
  EXPECT_EQ(PictureBytesHeld(), before);
  EXPECT_FALSE(HoldPictureBytes(kPictureBudgetBytes + 1));
  EXPECT_EQ(PictureBytes(3, 5), 60u);
  EXPECT_EQ(PictureBytes(-3, 5), 0u);
}

TEST(PictureBudget, ABitmapKeepsItsHoldUntilItsLastHolderLetsGo) {
  const std::uint64_t before = PictureBytesHeld();
  platform::BitmapPtr bitmap = NewCountedBitmap(16, 8);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 16);
  EXPECT_EQ(PictureBytesHeld(), before + 16 * 8 * 4);
  platform::BitmapPtr copy = bitmap;
  bitmap.reset();
  EXPECT_EQ(PictureBytesHeld(), before + 16 * 8 * 4);
  copy.reset();
  EXPECT_EQ(PictureBytesHeld(), before);

  const PixelHold rest = LeaveRoom(99);
  EXPECT_EQ(NewCountedBitmap(5, 5), nullptr);  // 100 bytes
  EXPECT_NE(NewCountedBitmap(4, 6), nullptr);
}

// Faces until the budget is full: the next is refused as missing, named in
// debug mode, and comes once the faces kept are let go.
TEST_F(ImageAssetTest, PicturesPastTheBudgetAreRefusedUntilACacheGivesBack) {
  for (int i = 0; i < 4; ++i) SolidPng("scen/face/f" + std::to_string(i) + ".png", 32, 32, kRed);
  const std::uint64_t face = PictureBytes(32, 32);
  const PixelHold rest = LeaveRoom(3 * face);
  const std::uint64_t held = PictureBytesHeld();
  for (int i = 0; i < 3; ++i) ASSERT_NE(GetFaceBitmap("f" + std::to_string(i)), nullptr) << i;
  EXPECT_EQ(PictureBytesHeld(), held + 3 * face);

  DebugMode = true;
  ResetRefusedFiles();
  testing::internal::CaptureStderr();
  EXPECT_EQ(GetFaceBitmap("f3"), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("face/f3"), std::string::npos) << said;
  EXPECT_NE(said.find("画像の合計が大きすぎます（" + std::to_string(kPictureBudgetBytes >> 20) + "MBまで）"), std::string::npos) << said;
  EXPECT_EQ(PictureBytesHeld(), held + 3 * face);

  ClearFaceBitmaps();
  EXPECT_EQ(PictureBytesHeld(), held);
  EXPECT_NE(GetFaceBitmap("f3"), nullptr);
}

// The pictures of the picture cache that nobody holds make room for
// another picture; one still held stays.
TEST_F(ImageAssetTest, ThePictureCacheGivesUpWhatNobodyHoldsToMakeRoom) {
  SolidPng("scen/picture/held.png", 32, 32, kRed);
  SolidPng("scen/picture/loose.png", 32, 32, kRed);
  SolidPng("scen/face/hero.png", 32, 32, kRed);
  const std::uint64_t picture = PictureBytes(32, 32);
  const PixelHold rest = LeaveRoom(2 * picture);
  const std::shared_ptr<DibSurface> held = GetPicture("held", 0);
  ASSERT_NE(held, nullptr);
  ASSERT_NE(GetPicture("loose", 0), nullptr);
  EXPECT_EQ(PictureCacheKeys(), (std::vector<std::string>{"picture/held", "picture/loose"}));

  EXPECT_NE(GetFaceBitmap("hero"), nullptr);
  EXPECT_EQ(PictureCacheKeys(), (std::vector<std::string>{"picture/held"}));
  // Nothing is left to give up: the next picture is refused.
  EXPECT_EQ(GetPicture("loose", 0), nullptr);
  EXPECT_EQ(PictureCacheKeys(), (std::vector<std::string>{"picture/held"}));
}

// Flags, icons and chips are kept as bitmaps of their own, counted too.
TEST_F(ImageAssetTest, FlagsIconsAndChipsCountAndAreMissingWithoutRoom) {
  SolidPng("scen/flag/blue.png", 64, 32, kRed);
  SolidPng("scen/icon/sword.png", 24, 24, kRed);
  ChipRects()["huge"] = ChipRect{0, 0, 4096, 4096};
  ChipRects()["dot"] = ChipRect{0, 0, 2, 2};
  const std::vector<std::string> names{"sword"};
  const std::vector<std::int32_t> alphas{0};
  {
    // The flag's picture fits, not its halves beside it.
    const PixelHold rest = LeaveRoom(PictureBytes(64, 32));
    EXPECT_FALSE(GetFlagBitmaps("blue"));
  }
  {
    const PixelHold rest = LeaveRoom(PictureBytes(24, 24) - 1);
    EXPECT_EQ(GetIconStrip("sword", &names, &alphas), nullptr);
    EXPECT_EQ(GetChipBitmap("huge"), nullptr);
    EXPECT_NE(GetChipBitmap("dot"), nullptr);
  }
  const std::uint64_t held = PictureBytesHeld();
  ASSERT_TRUE(GetFlagBitmaps("blue"));
  ASSERT_NE(GetIconStrip("sword", &names, &alphas), nullptr);
  EXPECT_EQ(PictureBytesHeld(), held + 2 * PictureBytes(32, 32) + PictureBytes(24, 24));
  ClearFlagBitmaps();
  ClearIconStrips();
  EXPECT_EQ(PictureBytesHeld(), held);
}

}  // namespace
