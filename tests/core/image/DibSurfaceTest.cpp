// DibSurface: creation with its stand-in, bitmap selection and release, and
// the small rect helpers.

#include <gtest/gtest.h>

#include "core/image/DibSurface.h"

namespace {

TEST(DibSurface, CreateDibDCDescribesATopDown32BitBitmap) {
  DibSurface s;
  const BitmapDescription d = CreateDibDC(s, 7, 3);
  EXPECT_EQ(d.width, 7);
  EXPECT_EQ(d.height, 3);
  // Four bytes a pixel at 32 bits: 7 × 4 = 28, with no padding between rows.
  EXPECT_EQ(d.widthBytes, 28);
  EXPECT_EQ(d.planes, 1);
  EXPECT_EQ(d.bitsPixel, 32);
  ASSERT_NE(d.bits, nullptr);
  // The description points at the selected bitmap's own pixels, not at a copy, so it is good only
  // while that bitmap lives.
  EXPECT_EQ(d.bits, s.SelectedBitmap()->Pixels());
  // Drawing through the context lands in the described bits, row by row.
  s.dc->FillRect(platform::Rect{2, 1, 3, 2}, platform::MakeColour(1, 2, 3));
  // The filled rect excludes its right and bottom edges, so it covers the single pixel at column 2
  // of row 1, index 9.
  EXPECT_EQ(d.bits[1 * 7 + 2], 0x00010203u);
}

TEST(DibSurface, ImpossibleSizesGetAOneByOneStandIn) {
  // A zero side, negative sides, one side too long, and a pair whose pixels would take 3.6 GB at
  // four bytes each.
  for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, -5}, {40000, 2}, {30000, 30000}}) {
    DibSurface s;
    const BitmapDescription d = CreateDibDC(s, w, h);
    EXPECT_EQ(d.width, 1) << w << "x" << h;
    EXPECT_EQ(d.height, 1);
    EXPECT_NE(d.bits, nullptr);
  }
}

TEST(DibSurface, CreateDibLeavesThePreviousBitmapToItsHolder) {
  DibSurface s;
  CreateDibDC(s, 2, 2);
  // This shared pointer keeps the first bitmap alive once CreateDib selects another in its place.
  platform::BitmapPtr kept = s.SelectedBitmap();
  kept->At(0, 0) = 0x12345678;
  CreateDib(s, 4, 4);
  EXPECT_EQ(s.bitmap.width, 4);
  EXPECT_NE(s.SelectedBitmap(), kept);
  EXPECT_EQ(kept->At(0, 0), 0x12345678u);  // still alive for whoever holds it
}

TEST(DibSurface, RestoreAndReleaseGoBackToTheFirstBitmap) {
  auto first = platform::Bitmap::Create(3, 3);
  auto context = std::make_unique<platform::DrawContext>();
  // Selected before InitDC, since the surface describes this bitmap at once and RestoreDcBitmap
  // later returns to it.
  context->SelectBitmap(first);
  DibSurface s;
  s.InitDC(std::move(context));
  EXPECT_EQ(s.bitmap.width, 3);
  CreateDib(s, 8, 8);
  EXPECT_EQ(s.bitmap.width, 8);
  RestoreDcBitmap(s);
  EXPECT_EQ(s.SelectedBitmap(), first);
  EXPECT_EQ(s.bitmap.width, 3);
  s.Release();
  EXPECT_FALSE(s.HasDC());
  EXPECT_EQ(s.bitmap.bits, nullptr);
  EXPECT_EQ(s.SelectedBitmap(), nullptr);
}

TEST(DibSurface, TakeBitmapHandsTheBitmapOver) {
  DibSurface s;
  CreateDibDC(s, 5, 6);
  const platform::BitmapPtr taken = s.TakeBitmap();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->Width(), 5);
  EXPECT_EQ(s.SelectedBitmap(), nullptr);
  EXPECT_EQ(s.bitmap.bits, nullptr);
}

TEST(DibSurface, StretchCopiesOfTheWholeSurfaceOrItsTopLeft) {
  DibSurface source;
  CreateDibDC(source, 2, 2);
  source.bitmap.bits[0] = 0xFF000001;
  source.bitmap.bits[1] = 0xFF000002;
  source.bitmap.bits[2] = 0xFF000003;
  source.bitmap.bits[3] = 0xFF000004;
  DibSurface target;
  CreateDibDC(target, 4, 4);
  // Each source pixel covers a block of 2 × 2, so indexes 0, 3 and 15 of the target show source
  // pixels 0, 1 and 3.
  source.StretchDraw(*target.dc, 0, 0, 4, 4);
  EXPECT_EQ(target.bitmap.bits[0], 0xFF000001u);
  EXPECT_EQ(target.bitmap.bits[3], 0xFF000002u);
  EXPECT_EQ(target.bitmap.bits[15], 0xFF000004u);
  StretchBltFromDc(source, 1, 1, *target.dc, 0, 0, 4, 4);  // the top-left pixel over everything
  for (int i = 0; i < 16; ++i) EXPECT_EQ(target.bitmap.bits[i], 0xFF000001u);
}

TEST(DibSurface, FillAndFrameTakeColourValues) {
  DibSurface s;
  CreateDibDC(s, 4, 4);
  FillRectColor(platform::MakeColour(255, 0, 0), *s.dc, IntRect{0, 0, 4, 4});
  EXPECT_EQ(s.bitmap.bits[5], 0x00FF0000u);
  // The frame recolours the border (index 0) and leaves the inside, where index 5 is column 1 of
  // row 1.
  FrameRectColor(platform::MakeColour(0, 0, 255), *s.dc, IntRect{0, 0, 4, 4});
  EXPECT_EQ(s.bitmap.bits[0], 0x000000FFu);
  EXPECT_EQ(s.bitmap.bits[5], 0x00FF0000u);
}

// The centre is left + (right - left) / 2, not (left + right) / 2: for -5 to 0 that gives -3
// rather than -2. The last case spans 2^32 - 1, which overflows 32 bits; in wider arithmetic half
// of it, 2147483647, added to INT32_MIN gives -1.
TEST(DibSurface, RectCentreDividesTowardZero) {
  struct Case {
    IntRect r;
    IntPoint centre;
  } cases[] = {
      {{0, 0, 10, 20}, {5, 10}},  {{0, 0, 5, 5}, {2, 2}},
      {{-5, -5, 0, 0}, {-3, -3}},  // -5 + 5 / 2
      {{0, 0, -5, -7}, {-2, -3}},  // reversed rect: -5 / 2 toward zero
      {{3, 4, 3, 4}, {3, 4}},     {{INT32_MIN, 0, INT32_MAX, 0}, {-1, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetRectCenter(c.r), c.centre) << c.r.left << "," << c.r.right;
}

// Right and bottom are exclusive, so x runs from 1 to 3 and y from 2 to 5, and rects that share an
// edge never both hold a point.
TEST(DibSurface, PointInRectIncludesTopLeftOnly) {
  const IntRect r{1, 2, 4, 6};
  struct Case {
    int x, y;
    bool in;
  } cases[] = {{1, 2, true},  {3, 5, true},  {4, 2, false},
               {1, 6, false}, {0, 3, false}, {2, 1, false}};
  for (const Case& c : cases) EXPECT_EQ(PtInRectXY(r, c.x, c.y), c.in) << c.x << "," << c.y;
}

}  // namespace
