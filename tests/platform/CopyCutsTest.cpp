#include "platform/gfx/CopyCuts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform {
namespace {

// The texel SDL's nearest-texel scaling shows at pixel i of a copy of
// `count` texels over `size` pixels (16.16 fixed point from the middle of
// the first pixel).
std::int32_t RendererTexel(std::int32_t count, std::int32_t size, std::int32_t pixel) {
  const std::uint64_t step = (std::uint64_t{static_cast<std::uint32_t>(count)} << 16) / size;
  return static_cast<std::int32_t>((step / 2 + static_cast<std::uint64_t>(pixel) * step) >> 16);
}

// For each pixel of [0, room): the texel the cuts show there (-1: none).
std::vector<std::int32_t> ShownByPieces(const std::vector<CopySpan>& spans, std::int32_t room,
                                        bool reversed) {
  std::vector<std::int32_t> shown(static_cast<std::size_t>(room), -1);
  for (const CopySpan& s : spans) {
    for (std::int32_t i = 0; i < s.size; ++i) {
      const std::int32_t pixel = s.at + i;
      const std::int32_t along = reversed ? s.size - 1 - i : i;
      EXPECT_GE(pixel, 0);
      EXPECT_LT(pixel, room);
      if (pixel < 0 || pixel >= room) continue;
      EXPECT_EQ(shown[static_cast<std::size_t>(pixel)], -1) << "pixel " << pixel << " twice";
      shown[static_cast<std::size_t>(pixel)] = s.from + RendererTexel(s.count, s.size, along);
    }
  }
  return shown;
}

// Cut into cuts, a copy whose scaling the renderer steps exactly (unscaled,
// a power of two, or texels larger than the view) shows in the view what
// the whole copy shows there, pixel for pixel, mirrored or not; no cut
// reaches outside the view, and there are at most three an axis.
TEST(CopyCutsTest, PiecesShowWhatTheWholeCopyShowsInTheView) {
  struct Case {
    CopySpan whole;
    std::int32_t room;
  };
  const Case cases[] = {
      {{0, 32, -700, 2048}, 960},   // 64 pixels a texel, cut on both sides
      {{10, 32, -790, 1024}, 960},  // cut at a texel's middle, from texel 10 on
      {{0, 48, 500, 1536}, 960},    // cut on the right only
      {{0, 512, -100, 256}, 960},   // two texels a pixel
      {{0, 64, -20, 64}, 960},      // unscaled, at the left edge
      {{5, 3, -1000, 3000}, 640},   // texels larger than the view
      {{0, 1, -500, 2000}, 640},    // one texel
      {{0, 40, -37, 120}, 64},      // three pixels a texel, small
      {{0, 8, -3000, 4096}, 960},   // 512 pixels a texel
  };
  for (const Case& c : cases) {
    for (const bool reversed : {false, true}) {
      const std::vector<CopySpan> spans = SpansInView(c.whole, c.room, reversed);
      EXPECT_LE(spans.size(), 3u);
      const std::vector<std::int32_t> shown = ShownByPieces(spans, c.room, reversed);
      for (std::int32_t pixel = 0; pixel < c.room; ++pixel) {
        const std::int32_t along = pixel - c.whole.at;
        std::int32_t want = -1;
        if (along >= 0 && along < c.whole.size) {
          const std::int32_t i = reversed ? c.whole.size - 1 - along : along;
          want = c.whole.from + RendererTexel(c.whole.count, c.whole.size, i);
        }
        ASSERT_EQ(shown[static_cast<std::size_t>(pixel)], want)
            << "at " << c.whole.at << " size " << c.whole.size << " pixel " << pixel
            << (reversed ? " mirrored" : "");
      }
    }
  }
}

// At any scale the cuts cover exactly the part in view, and the texels
// cut by the view's edges are those the whole copy shows there.
TEST(CopyCutsTest, AnyScaleCoversThePartInViewOnce) {
  const CopySpan cases[] = {
      {0, 48, -333, 1600}, {7, 33, -12, 999}, {0, 100, -5, 37}, {0, 3, -70000, 200000}};
  for (const CopySpan& whole : cases) {
    for (const bool reversed : {false, true}) {
      const std::int32_t room = 960;
      const std::vector<CopySpan> spans = SpansInView(whole, room, reversed);
      const std::vector<std::int32_t> shown = ShownByPieces(spans, room, reversed);
      const std::int64_t low = std::max<std::int64_t>(0, whole.at);
      const std::int64_t high = std::min<std::int64_t>(room, std::int64_t{whole.at} + whole.size);
      for (std::int32_t pixel = 0; pixel < room; ++pixel) {
        EXPECT_EQ(shown[static_cast<std::size_t>(pixel)] >= 0, pixel >= low && pixel < high)
            << pixel;
      }
      for (const CopySpan& s : spans) {
        EXPECT_GE(s.from, whole.from);
        EXPECT_LE(s.from + s.count, whole.from + whole.count);
      }
    }
  }
}

TEST(CopyCutsTest, ACopyInTheViewStaysWholeAndOneOutsideHasNoPieces) {
  const CopyRect texels{3, 4, 16, 16};
  const std::vector<CopyCut> inside = CutsInView(texels, {10, 10, 64, 64}, 100, 100, true, false);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].texels.x, 3);
  EXPECT_EQ(inside[0].pixels.w, 64);
  EXPECT_TRUE(CutsInView(texels, {100, 10, 64, 64}, 100, 100, false, false).empty());
  EXPECT_TRUE(CutsInView(texels, {10, -64, 64, 64}, 100, 100, false, false).empty());
}

}  // namespace
}  // namespace platform
