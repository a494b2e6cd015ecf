// The pixel effects of the scenario discs: the feathered rim, the round
// face mask and the label glow.

#include <gtest/gtest.h>

#include <vector>

#include "campaign/select/DiscImageEffects.h"

namespace {

// A bitmap over a vector, rows padded by one pixel to catch stride faults.
struct Pixels {
  Pixels(std::int32_t w, std::int32_t h, std::uint32_t fill)
      : width(w), height(h), data(static_cast<std::size_t>(w + 1) * h, fill) {
    for (std::int32_t y = 0; y < h; ++y)
      data[static_cast<std::size_t>(y) * (w + 1) + w] = 0xDEADBEEF;
  }
  BitmapDescription Describe() {
    BitmapDescription d;
    d.width = width;
    d.height = height;
    d.widthBytes = (width + 1) * 4;
    d.bitsPixel = 32;
    d.bits = data.data();
    return d;
  }
  std::uint32_t& at(std::int32_t x, std::int32_t y) {
    return data[static_cast<std::size_t>(y) * (width + 1) + x];
  }
  std::uint32_t Alpha(std::int32_t x, std::int32_t y) { return at(x, y) >> 24; }
  bool PaddingIntact() {
    for (std::int32_t y = 0; y < height; ++y) {
      if (at(width, y) != 0xDEADBEEF) return false;
    }
    return true;
  }
  std::int32_t width, height;
  std::vector<std::uint32_t> data;
};

TEST(DiscImageEffects, FeatheringFadesTheRimAndKeepsTransparentPixels) {
  Pixels p(80, 80, 0x00000000);
  for (std::int32_t y = 10; y < 70; ++y) {
    for (std::int32_t x = 10; x < 70; ++x) p.at(x, y) = 0xFF123456;
  }
  BitmapDescription d = p.Describe();
  FeatherDiscImage(d);
  EXPECT_EQ(p.Alpha(0, 0), 0u);
  EXPECT_EQ(p.at(9, 40), 0u);
  EXPECT_GT(p.Alpha(40, 40), 200u);
  EXPECT_LT(p.Alpha(10, 40), p.Alpha(12, 40));
  EXPECT_LT(p.Alpha(12, 40), p.Alpha(40, 40));
  EXPECT_LT(p.Alpha(12, 12), p.Alpha(12, 40));
  EXPECT_EQ(p.at(40, 40) & 0xFFFFFF, 0x123456u);
  EXPECT_TRUE(p.PaddingIntact());
}

TEST(DiscImageEffects, TheFaceMaskIsOpaqueInsideThreeQuartersAndClearAtTheRim) {
  Pixels p(40, 40, 0xFF808080);
  p.at(20, 20) = 0xFF000001;  // the key colour
  BitmapDescription d = p.Describe();
  MaskFaceCircle(d, 0x000001);
  EXPECT_EQ(p.Alpha(20, 20), 0u);
  EXPECT_EQ(p.Alpha(21, 20), 255u);
  EXPECT_EQ(p.Alpha(35, 20), 255u);  // v = 0.25: not above it, 255 all the same
  EXPECT_EQ(p.Alpha(39, 20), 51u);   // v = 0.05
  EXPECT_EQ(p.Alpha(0, 0), 0u);
  EXPECT_EQ(p.at(0, 0) & 0xFFFFFF, 0x808080u);
  EXPECT_TRUE(p.PaddingIntact());
}

TEST(DiscImageEffects, AFaceTooSmallForARadiusBecomesTransparentWithoutDividing) {
  Pixels p(1, 5, 0xFF808080);
  BitmapDescription d = p.Describe();
  MaskFaceCircle(d, 0x000001);
  for (std::int32_t y = 0; y < 5; ++y) EXPECT_EQ(p.Alpha(0, y), 0u);
}

TEST(DiscImageEffects, TheGlowIsTheTextsWhiteSilhouetteWithAHalo) {
  Pixels source(30, 30, 0x00000001);
  source.at(15, 15) = 0x00FFFFFF;
  source.at(16, 15) = 0x00303030;
  Pixels target(30, 30, 0);
  BitmapDescription s = source.Describe();
  BitmapDescription t = target.Describe();
  MakeGlowImage(t, s);
  EXPECT_EQ(target.at(15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(target.at(16, 15), 0x30FFFFFFu);
  EXPECT_GT(target.Alpha(18, 15), 0u);  // the halo
  EXPECT_LT(target.Alpha(18, 15), 255u);
  EXPECT_EQ(target.Alpha(0, 0), 0u);  // beyond its reach
  EXPECT_TRUE(target.PaddingIntact());
}

TEST(DiscImageEffects, TheHaloThinsOutwardsInsteadOfStreaking) {
  // A lit bar across the picture: the halo above it fades with the
  // distance, well below the text's brightness a few pixels out.
  Pixels source(40, 40, 0x00000001);
  for (int x = 0; x < 40; ++x) source.at(x, 30) = 0x00FFFFFF;
  Pixels target(40, 40, 0);
  BitmapDescription s = source.Describe();
  BitmapDescription t = target.Describe();
  MakeGlowImage(t, s);
  std::uint32_t previous = 255;
  for (int y = 29; y >= 10; --y) {
    EXPECT_LE(target.Alpha(20, y), previous) << y;
    previous = target.Alpha(20, y);
  }
  EXPECT_GT(target.Alpha(20, 29), 0u);
  EXPECT_LT(target.Alpha(20, 29), 128u);
  EXPECT_LT(target.Alpha(20, 24), 32u);
}

}  // namespace
