// Copies between bitmaps: plain, stretched, colour-keyed and alpha-blended.

#include <gtest/gtest.h>

#include "platform/gdi/DrawContext.h"

namespace {

using platform::Bitmap;
using platform::BitmapPtr;
using platform::BlendMode;
using platform::DrawContext;

// A bitmap whose pixel (x, y) is 0xAA000000 | (y << 8) | x, so that every
// copied pixel tells where it came from.
BitmapPtr Numbered(int w, int h) {
  BitmapPtr b = Bitmap::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->At(x, y) = 0xAA000000u | (y << 8) | x;
  return b;
}

BitmapPtr Filled(int w, int h, std::uint32_t value) {
  BitmapPtr b = Bitmap::Create(w, h);
  std::fill(b->Pixels(), b->Pixels() + w * h, value);
  return b;
}

constexpr std::uint32_t kEmpty = 0x11111111;

TEST(GdiBlit, BitBltCopiesWholePixelsAndClipsBothEnds) {
  struct Case {
    int x, y, w, h, sx, sy;
    // expected source (sx, sy) at destination (dx, dy), or none
    int dx, dy, fromX, fromY;
    int copied;
  } cases[] = {
      {1, 1, 2, 2, 0, 0, 1, 1, 0, 0, 4},    // plain
      {-1, -1, 3, 3, 0, 0, 0, 0, 1, 1, 4},  // destination cut at the top-left
      {3, 3, 4, 4, 0, 0, 3, 3, 0, 0, 1},    // destination cut at the bottom-right
      {0, 0, 3, 3, 3, 3, 0, 0, 3, 3, 1},    // source cut: only its last pixel exists
      {0, 0, 2, 2, -1, -1, 1, 1, 0, 0, 1},  // source starts before the bitmap
      {0, 0, 2, 2, 9, 9, -1, -1, 0, 0, 0},  // source entirely outside
  };
  BitmapPtr source = Numbered(4, 4);
  for (const Case& c : cases) {
    BitmapPtr dest = Filled(4, 4, kEmpty);
    DrawContext dc;
    dc.SelectBitmap(dest);
    EXPECT_TRUE(dc.BitBlt(c.x, c.y, c.w, c.h, source.get(), c.sx, c.sy));
    int copied = 0;
    for (int i = 0; i < 16; ++i) copied += dest->Pixels()[i] != kEmpty;
    EXPECT_EQ(copied, c.copied) << c.x << "," << c.y << " from " << c.sx << "," << c.sy;
    if (c.dx >= 0) {
      EXPECT_EQ(dest->At(c.dx, c.dy), source->At(c.fromX, c.fromY));
    }
  }
}

TEST(GdiBlit, RefusesEmptySizesAndMissingSource) {
  BitmapPtr dest = Filled(4, 4, kEmpty), source = Numbered(4, 4);
  DrawContext dc;
  dc.SelectBitmap(dest);
  EXPECT_FALSE(dc.BitBlt(0, 0, 0, 2, source.get(), 0, 0));
  EXPECT_FALSE(dc.StretchBlt(0, 0, 2, 2, source.get(), 0, 0, -2, 2));
  EXPECT_FALSE(dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0));
  EXPECT_EQ(dest->At(0, 0), kEmpty);
}

TEST(GdiBlit, OverlappingCopyWithinOneBitmapReadsTheOldPixels) {
  BitmapPtr b = Numbered(4, 1);
  const BitmapPtr original = Numbered(4, 1);
  DrawContext dc;
  dc.SelectBitmap(b);
  dc.BitBlt(1, 0, 3, 1, b.get(), 0, 0);  // shift right by one
  EXPECT_EQ(b->At(0, 0), original->At(0, 0));
  EXPECT_EQ(b->At(1, 0), original->At(0, 0));
  EXPECT_EQ(b->At(2, 0), original->At(1, 0));
  EXPECT_EQ(b->At(3, 0), original->At(2, 0));
}

TEST(GdiBlit, StretchBltTakesTheNearestPixelTowardTheTopLeft) {
  BitmapPtr source = Numbered(4, 4);
  // Doubling: each source pixel covers 2 × 2 destination pixels.
  BitmapPtr big = Filled(8, 8, kEmpty);
  DrawContext dc;
  dc.SelectBitmap(big);
  dc.StretchBlt(0, 0, 8, 8, source.get(), 0, 0, 4, 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(big->At(x, y), source->At(x / 2, y / 2));
  // Halving: every other source pixel.
  BitmapPtr small = Filled(2, 2, kEmpty);
  dc.SelectBitmap(small);
  dc.StretchBlt(0, 0, 2, 2, source.get(), 0, 0, 4, 4);
  EXPECT_EQ(small->At(1, 1), source->At(2, 2));
  EXPECT_EQ(small->At(1, 0), source->At(2, 0));
}

TEST(GdiBlit, TransparentBltSkipsTheKeyColourWhateverTheAlpha) {
  // The key is a colour value (red in the low byte); pixels are compared by
  // their red, green and blue only.
  BitmapPtr source = Bitmap::Create(4, 1);
  source->At(0, 0) = 0xFFFF0000;  // opaque red
  source->At(1, 0) = 0x00FF0000;  // red with alpha 0
  source->At(2, 0) = 0xFFFE0000;  // nearly red
  source->At(3, 0) = 0xFF0000FF;  // blue
  struct Case {
    std::uint32_t key;
    bool copied[4];
  } cases[] = {
      {platform::MakeColour(255, 0, 0), {false, false, true, true}},
      {platform::MakeColour(0, 0, 255), {true, true, true, false}},
      {0x000000FF, {false, false, true, true}},
  };
  for (const Case& c : cases) {
    BitmapPtr dest = Filled(4, 1, kEmpty);
    DrawContext dc;
    dc.SelectBitmap(dest);
    dc.TransparentBlt(0, 0, 4, 1, source.get(), 0, 0, 4, 1, c.key);
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(dest->At(x, 0), c.copied[x] ? source->At(x, 0) : kEmpty)
          << std::hex << c.key << " " << x;
  }
}

TEST(GdiBlit, AlphaBlendFollowsThePremultipliedRule) {
  // out = source × constant/255 + destination × (1 − a/255), per channel,
  // with a the source alpha scaled by the constant (per-pixel alpha) or the
  // constant alone.
  struct Case {
    std::uint32_t dest, source;
    BlendMode mode;
    std::uint32_t expected;
  } cases[] = {
      {0x00000000, 0xFF804020, {255, true}, 0xFF804020},   // onto empty: the source itself
      {0xFF0000FF, 0x00000000, {255, true}, 0xFF0000FF},   // clear source: destination kept
      {0xFF0000FF, 0x80800000, {255, true}, 0xFF80007F},   // half red over blue
      {0xFF0000FF, 0xFFFF0000, {128, true}, 0xFF80007F},   // opaque red at half strength
      {0xFF0000FF, 0x00FF0000, {128, false}, 0x7F80007F},  // constant alpha alone
      {0x20406080, 0xFFFFFFFF, {0, false}, 0x20406080},    // constant 0: nothing changes
      {0xFFFFFFFF, 0x00FFFFFF, {255, true}, 0xFFFFFFFF},   // saturates at 255
  };
  for (const Case& c : cases) {
    BitmapPtr dest = Filled(1, 1, c.dest), source = Filled(1, 1, c.source);
    DrawContext dc;
    dc.SelectBitmap(dest);
    EXPECT_TRUE(dc.AlphaBlend(0, 0, 1, 1, source.get(), 0, 0, 1, 1, c.mode));
    EXPECT_EQ(dest->At(0, 0), c.expected) << std::hex << c.dest << " " << c.source;
  }
}

TEST(GdiBlit, AlphaBlendStretchesAndClipsLikeTheOtherCopies) {
  BitmapPtr source = Filled(2, 2, 0xFF00FF00);
  BitmapPtr dest = Filled(4, 4, kEmpty);
  DrawContext dc;
  dc.SelectBitmap(dest);
  dc.AlphaBlend(-2, 0, 6, 4, source.get(), 0, 0, 2, 2, BlendMode{255, true});
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dest->Pixels()[i], 0xFF00FF00u);
}

}  // namespace
