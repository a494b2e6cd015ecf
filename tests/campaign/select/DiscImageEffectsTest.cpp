// The pixel effects of the scenario discs: the feathered rim, the round
// face mask and the label glow.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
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

// The effects spelled out position by position, as slow as they read: the
// pictures below must come out the same to the bit.
std::uint32_t SlowAlpha(std::uint32_t pixel) {
  return pixel >> 24;
}

std::vector<std::uint32_t> SlowFeather(std::vector<std::uint32_t> a, std::int32_t w,
                                       std::int32_t h) {
  std::vector<std::uint32_t> b = a;
  for (int pass = 0; pass < 32; ++pass) {
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        const std::uint32_t pixel = a[y * w + x];
        if (SlowAlpha(pixel) == 0) continue;
        std::uint32_t sum = 0;
        for (std::int32_t yy = y - 2; yy <= y + 2; ++yy)
          for (std::int32_t xx = x - 2; xx <= x + 2; ++xx)
            if (xx >= 0 && yy >= 0 && xx < w && yy < h) sum += SlowAlpha(a[yy * w + xx]);
        b[y * w + x] = (pixel & 0xFFFFFF) | (sum / 25) << 24;
      }
    }
    a = b;
  }
  return b;
}

std::vector<std::uint32_t> SlowGlow(const std::vector<std::uint32_t>& source, std::int32_t sw,
                                    std::int32_t sh, std::int32_t tw, std::int32_t th) {
  std::vector<std::uint32_t> a(static_cast<std::size_t>(tw) * th, 0);
  for (std::int32_t y = 0; y < std::min(sh, th); ++y) {
    for (std::int32_t x = 0; x < std::min(sw, tw); ++x) {
      const std::uint32_t c = source[y * sw + x] & 0xFFFFFF;
      if (c == 0x000001) continue;
      a[y * tw + x] = 0xFFFFFF | (((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3) << 24;
    }
  }
  std::vector<std::uint32_t> b = a;
  for (int pass = 0; pass < 8; ++pass) {
    for (std::int32_t y = 0; y < th; ++y) {
      for (std::int32_t x = 0; x < tw; ++x) {
        if (SlowAlpha(a[y * tw + x]) != 0) continue;
        std::uint32_t sum = 0, n = 1;
        for (std::int32_t yy = y - 3; yy <= y + 3; ++yy) {
          for (std::int32_t xx = x - 3; xx <= x + 3; ++xx) {
            if (xx < 0 || yy < 0 || xx >= tw || yy >= th) {
              ++n;
            } else if (std::hypot(xx - x, yy - y) <= 3.5) {
              sum += SlowAlpha(a[yy * tw + xx]);
              ++n;
            }
          }
        }
        b[y * tw + x] = 0xFFFFFF | (sum / n) << 24;
      }
    }
    a = b;
  }
  return b;
}

// Colours of any alpha, one in every `clear` pixels the ground instead, so
// that rims, holes and the picture's edges all meet the effects.
void Scatter(Pixels& p, std::uint32_t ground, std::uint32_t clear, std::mt19937& random) {
  std::uniform_int_distribution<std::uint32_t> any;
  for (std::int32_t y = 0; y < p.height; ++y)
    for (std::int32_t x = 0; x < p.width; ++x)
      p.at(x, y) = random() % clear == 0 ? ground : any(random);
}

// Whether some pixel's alpha is neither 0 nor 255: what the effect made of
// the picture is more than all or nothing.
bool HasPartAlpha(const std::vector<std::uint32_t>& pixels) {
  return std::any_of(pixels.begin(), pixels.end(),
                     [](std::uint32_t p) { return SlowAlpha(p) != 0 && SlowAlpha(p) != 255; });
}

std::vector<std::uint32_t> Rows(Pixels& p) {
  std::vector<std::uint32_t> rows;
  for (std::int32_t y = 0; y < p.height; ++y)
    for (std::int32_t x = 0; x < p.width; ++x) rows.push_back(p.at(x, y));
  return rows;
}

struct SizeCase {
  std::int32_t width, height, targetWidth, targetHeight;
};

const SizeCase kSizes[] = {{1, 1, 1, 1},     {3, 2, 3, 2},     {6, 9, 6, 9},    {7, 7, 7, 7},
                           {40, 13, 40, 13}, {23, 31, 30, 35}, {30, 20, 24, 26}};

TEST(DiscImageEffects, FeatheringIsTheRepeatedFiveByFiveAverage) {
  std::mt19937 random(75);
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // A mostly opaque picture with a few holes: the rims feather and the
    // inside keeps its alpha over the 32 passes.
    Pixels p(c.width, c.height, 0);
    Scatter(p, 0x00000000, 12, random);
    for (std::uint32_t& pixel : p.data)
      if (pixel != 0xDEADBEEF && pixel != 0 && random() % 4 != 0) pixel |= 0xFF000000;
    const std::vector<std::uint32_t> expected = SlowFeather(Rows(p), c.width, c.height);
    if (std::min(c.width, c.height) >= 10) {
      EXPECT_TRUE(HasPartAlpha(expected));
    }
    BitmapDescription d = p.Describe();
    FeatherDiscImage(d);
    EXPECT_EQ(Rows(p), expected);
    EXPECT_TRUE(p.PaddingIntact());
  }
}

TEST(DiscImageEffects, TheGlowAveragesTheCircleAndCountsPositionsOffThePicture) {
  std::mt19937 random(1075);
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " onto " << c.targetWidth
                                    << " x " << c.targetHeight);
    Pixels source(c.width, c.height, 0);
    // Sparse light, so that the halo has room to grow over the passes.
    Scatter(source, 0x00000001, 1, random);
    for (std::uint32_t& pixel : source.data)
      if (pixel != 0xDEADBEEF && random() % 8 == 0) pixel = random();
    Pixels target(c.targetWidth, c.targetHeight, 0x12345678);
    const std::vector<std::uint32_t> expected =
        SlowGlow(Rows(source), c.width, c.height, c.targetWidth, c.targetHeight);
    if (std::min(c.width, c.height) >= 10) {
      EXPECT_TRUE(HasPartAlpha(expected));
    }
    BitmapDescription s = source.Describe();
    BitmapDescription t = target.Describe();
    MakeGlowImage(t, s);
    EXPECT_EQ(Rows(target), expected);
    EXPECT_TRUE(target.PaddingIntact());
  }
}

}  // namespace
