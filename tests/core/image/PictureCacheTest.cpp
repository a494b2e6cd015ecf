// The picture cache with its recency limit, and the fringe fade of picture
// variants.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "core/ImageAssetFixture.h"
#include "core/Random.h"
#include "core/image/ImageFile.h"
#include "core/image/PictureCache.h"
#include "core/image/PictureFade.h"
#include "platform/gdi/ImageWeight.h"
#include "support/MeteredWork.h"

namespace {

// The pictures' names, or with keys set their cache keys.
std::vector<std::string> Names(int from, int to, bool keys = false) {
  std::vector<std::string> names;
  for (int i = from; i <= to; ++i) names.push_back((keys ? "picture/p" : "p") + std::to_string(i));
  return names;
}
std::vector<std::string> Keys(int from, int to) {
  return Names(from, to, true);
}

class PictureCacheTest : public ImageAssetTest {
 protected:
  void SetUp() override {
    ImageAssetTest::SetUp();
    for (int i = 1; i <= 13; ++i)
      SolidPng("scen/picture/p" + std::to_string(i) + ".png", 4, 4, 0xFF000000u | i);
  }
};

TEST_F(PictureCacheTest, TheTwelfthNewPictureEvictsTheLeastRecentlyUsed) {
  for (const std::string& name : Names(1, 11)) ASSERT_NE(GetPicture(name, 0), nullptr);
  EXPECT_EQ(PictureCacheKeys(), Keys(1, 11));                     // limit + 1 pictures fit
  const std::shared_ptr<DibSurface> first = GetPicture("p1", 0);  // p1 becomes the most recent
  const std::shared_ptr<DibSurface> second = GetPicture("p2", 0);
  GetPicture("p3", 0);
  // Least recent now: p4; the twelfth picture pushes it out.
  GetPicture("p12", 0);
  std::vector<std::string> expected = Keys(5, 11);
  for (int i : {1, 2, 3, 12}) expected.push_back("picture/p" + std::to_string(i));
  EXPECT_EQ(PictureCacheKeys(), expected);
  // A cached picture comes back as the same surface.
  EXPECT_EQ(GetPicture("p1", 0), first);
}

TEST_F(PictureCacheTest, APictureStillHeldIsNotEvictedAndComesBackAsItIs) {
  // p1 is shown somewhere (held) and the least recently used: the next
  // picture that nobody holds goes in its place.
  const std::shared_ptr<DibSurface> held = GetPicture("p1", 0);
  for (const std::string& name : Names(2, 12)) GetPicture(name, 0);
  std::vector<std::string> expected{"picture/p1"};
  for (const std::string& key : Keys(3, 12)) expected.push_back(key);
  EXPECT_EQ(PictureCacheKeys(), expected);
  EXPECT_EQ(GetPicture("p1", 0), held);  // not decoded a second time
  ASSERT_NE(held->bitmap.bits, nullptr);
  EXPECT_EQ(held->bitmap.bits[0], 0xFF000001u);
}

TEST_F(PictureCacheTest, FullBodyPicturesRaiseTheLimit) {
  FullbodyDetail = true;
  for (const std::string& name : Names(1, 13)) GetPicture(name, 0);
  EXPECT_EQ(PictureCacheKeys(), Keys(1, 13));
}

TEST_F(PictureCacheTest, VariantsAreSeparateSurfacesOfOneFile) {
  const auto plain = GetPicture("p1", 0);
  const auto faded = GetPicture("p1", 3);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(faded, nullptr);
  EXPECT_NE(plain, faded);
  // The variant's key is no other picture's name.
  EXPECT_EQ(PictureCacheKeys(), (std::vector<std::string>{"picture/p1", "picture/p1#3"}));
  EXPECT_NE(GetPicture("p13", 0), faded);
  EXPECT_EQ(plain->bitmap.bits[0], 0xFF000001u);
  EXPECT_EQ(faded->bitmap.bits[0], 0x00000001u);  // the corner fades out entirely
}

TEST_F(PictureCacheTest, MissingPicturesAreNotCached) {
  EXPECT_EQ(GetPicture("nothing", 0), nullptr);
  EXPECT_EQ(GetPicture("nothing", 2), nullptr);
  EXPECT_TRUE(PictureCacheKeys().empty());
}

TEST_F(PictureCacheTest, AFileAskedForAgainIsDecodedOnceAndSharedByEveryFolderName) {
  SolidPng("scen/image/wide.png", 640, 480, 0xFF102030u);
  std::shared_ptr<const DibSurface> first;
  const std::int64_t decoded =
      testsupport::ChargedUnits([&] { first = GetImageFile("image", "wide"); });
  ASSERT_NE(first, nullptr);
  std::shared_ptr<const DibSurface> again;
  const std::int64_t kept =
      testsupport::ChargedUnits([&] { again = GetImageFile("image", "wide"); });
  EXPECT_EQ(again, first);
  // The second time only the name is looked up, not the 307,200 pixels.
  EXPECT_GE(decoded, 640 * 480 * platform::kPixelWeight / kDecodeWeightPerUnit);
  EXPECT_EQ(kept, 1);
  // A picture asked for as an image of its folder is the picture itself.
  EXPECT_EQ(GetImageFile("picture", "p1"), GetPicture("p1", 0));
  EXPECT_EQ(PictureCacheKeys(), (std::vector<std::string>{"image/wide", "picture/p1"}));
  EXPECT_EQ(PictureCacheBytes(), 640u * 480 * 4 + 4 * 4 * 4);
}

TEST_F(PictureCacheTest, TheCacheKeepsWithinItsBytesButNeverLetsGoOfAHeldPicture) {
  // 4 MiB each: eight fill the cache's bytes, the ninth is one too many.
  constexpr int kSide = 1024;
  constexpr std::size_t kBytes = std::size_t{kSide} * kSide * 4;
  static_assert(kPictureCacheBytes / kBytes == 8);
  SolidPng("scen/image/big1.png", kSide, kSide, 0xFF000001u);
  for (int i = 2; i <= 9; ++i)
    std::filesystem::copy_file(temp_.Path() / "scen/image/big1.png",
                               temp_.Path() / ("scen/image/big" + std::to_string(i) + ".png"));
  const auto key = [](int i) { return "image/big" + std::to_string(i); };
  std::shared_ptr<const DibSurface> held = GetImageFile("image", "big1");
  for (int i = 2; i <= 9; ++i) {
    ASSERT_NE(GetImageFile("image", "big" + std::to_string(i)), nullptr);
    EXPECT_LE(PictureCacheBytes(), kPictureCacheBytes) << i;
  }
  // big1, the least recent, is held: big2 went instead.
  std::vector<std::string> expected{key(1)};
  for (int i = 3; i <= 9; ++i) expected.push_back(key(i));
  EXPECT_EQ(PictureCacheKeys(), expected);
  EXPECT_EQ(GetImageFile("image", "big1"), held);
  // Let go of, big1 leaves in its turn like any other: big3 is now the
  // least recent and makes room for big2.
  held.reset();
  ASSERT_NE(GetImageFile("image", "big2"), nullptr);
  expected.clear();
  for (int i : {4, 5, 6, 7, 8, 9, 1, 2}) expected.push_back(key(i));
  EXPECT_EQ(PictureCacheKeys(), expected);
  EXPECT_EQ(PictureCacheBytes(), kPictureCacheBytes);
}

// A 100 × 100 opaque picture faded with variant 2: three points along the
// bottom at x = 0, 50, 100 and y = 103, 100, 103.
TEST(PictureFade, AlphaFollowsTheBottomAndSideTerms) {
  auto picture = platform::Bitmap::Create(100, 100);
  std::fill(picture->Pixels(), picture->Pixels() + 100 * 100, 0xFF204060u);
  picture->At(60, 10) = 0x00204060;  // transparent pixels stay as they are
  picture->At(10, 10) = 0x00112233;
  ApplyFringeFade(*picture, 2);
  struct Case {
    int x, y;
    std::uint32_t alpha;
  } cases[] = {
      {50, 20, 255},  // upper half, away from the sides: untouched
      {50, 50, 255},  // lower half, far from every point
      {50, 99, 13},   // 1 px above the middle point: D = 1 / 20
      {25, 99, 105},  // D = |(12.5, -4)| / 20 × |(-12.5, -1)| / 20
      {10, 20, 204},  // side: S = 10 / 32 × (80 / 50)²
      {95, 20, 102},  // right side: S = 5 / 32 × (80 / 50)²
      {0, 20, 0},     // the very edge
      {60, 10, 0},   {10, 10, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(picture->At(c.x, c.y) >> 24, c.alpha) << c.x << "," << c.y;
  EXPECT_EQ(picture->At(50, 99) & 0xFFFFFF, 0x204060u);  // colour kept
  EXPECT_EQ(picture->At(10, 10), 0x00112233u);
}

TEST(PictureFade, ManySegmentsAlternateTheBottomOffsetsEitherWay) {
  // With more than two segments the offsets may be swapped at random: the
  // middle point's pixel just above the bottom is then either near a point
  // (faded) or between points (less faded), never anything else.
  auto fadedAt = [](std::uint32_t seed) {
    SeedRand(seed);
    auto picture = platform::Bitmap::Create(100, 100);
    std::fill(picture->Pixels(), picture->Pixels() + 100 * 100, 0xFF000000u);
    ApplyFringeFade(*picture, 4);
    return picture->At(25, 99) >> 24;
  };
  std::set<std::uint32_t> seen;
  for (std::uint32_t seed = 1; seed <= 16; ++seed) seen.insert(fadedAt(seed * 7919u));
  EXPECT_EQ(seen.size(), 2u);
  // Swapped or not, one of the two outcomes has the point right below.
  EXPECT_LT(*seen.begin(), 20u);
}

TEST(PictureFade, AHugeVariantIsHeldToABoundedNumberOfPoints) {
  auto huge = platform::Bitmap::Create(64, 64);
  auto bounded = platform::Bitmap::Create(64, 64);
  std::fill(huge->Pixels(), huge->Pixels() + 64 * 64, 0xFF000000u);
  std::fill(bounded->Pixels(), bounded->Pixels() + 64 * 64, 0xFF000000u);
  SeedRand(5);
  ApplyFringeFade(*huge, 2000000000);
  SeedRand(5);
  ApplyFringeFade(*bounded, kMaxFringePoints);
  EXPECT_TRUE(std::equal(huge->Pixels(), huge->Pixels() + 64 * 64, bounded->Pixels()));
}

}  // namespace
