// Solid drawing of the drawing context: fills, frames, inversion, edges and
// frame controls.

#include <gtest/gtest.h>

#include "platform/gdi/DrawContext.h"

namespace {

using platform::Bitmap;
using platform::BitmapPtr;
using platform::DrawContext;
using platform::EdgeKind;
using platform::Rect;

// Alpha is 0xFF while fills and edges write alpha 0, so a drawn pixel differs from this even if
// its colour happens to match.
constexpr std::uint32_t kBackground = 0xFF123456;

struct Canvas {
  // The size must be one Bitmap::Create accepts, since the result is used without a null check.
  // The fill treats the rows as one run of w * h pixels.
  explicit Canvas(int w = 8, int h = 8) : bitmap(Bitmap::Create(w, h)) {
    std::fill(bitmap->Pixels(), bitmap->Pixels() + w * h, kBackground);
    dc.SelectBitmap(bitmap);
  }
  std::uint32_t At(int x, int y) const { return bitmap->At(x, y); }
  int CountNot(std::uint32_t value) const {
    int n = 0;
    for (int y = 0; y < bitmap->Height(); ++y)
      for (int x = 0; x < bitmap->Width(); ++x) n += bitmap->At(x, y) != value;
    return n;
  }
  BitmapPtr bitmap;
  DrawContext dc;
};

// Sums red, green and blue to 0..765 and ignores alpha, so only the lightness of two edge lines is
// compared.
int Brightness(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
}

TEST(GdiColours, ColourValuesAndPixelsSwapRedAndBlue) {
  EXPECT_EQ(platform::MakeColour(0x11, 0x22, 0x33), 0x00332211u);
  // 300 is 0x12C and keeps 0x2C as red in the low byte; -1 keeps 0xFF as green.
  EXPECT_EQ(platform::MakeColour(300, -1, 0), 0x0000FF2Cu);  // each component cut to 8 bits
  EXPECT_EQ(platform::ColourToPixel(0x00332211), 0x00112233u);
  // The pixel's alpha is dropped, so 0xFF112233 gives a colour with a zero top byte.
  EXPECT_EQ(platform::PixelToColour(0xFF112233), 0x00332211u);
  EXPECT_EQ(platform::ColourToPixel(platform::MakeColour(0, 0, 1)), 0x00000001u);
}

// A side may be 32767 but not 32768. 20000 x 20000 has both sides within that limit and is still
// refused, so the total size counts too.
TEST(GdiBitmap, CreateRefusesSizesThatCannotBeMade) {
  struct Case {
    int w, h;
    bool ok;
  } cases[] = {{1, 1, true},     {0, 5, false},     {5, 0, false},        {-3, 4, false},
               {32767, 1, true}, {32768, 1, false}, {20000, 20000, false}};
  for (const Case& c : cases) {
    BitmapPtr b = Bitmap::Create(c.w, c.h);
    EXPECT_EQ(b != nullptr, c.ok) << c.w << "x" << c.h;
    if (b) {
      EXPECT_EQ(b->RowBytes(), c.w * 4);
      // Reading the last pixel shows that a new bitmap starts zeroed up to its far corner.
      EXPECT_EQ(b->At(c.w - 1, c.h - 1), 0u);
    }
  }
}

// Right and bottom are exclusive: {2,3,5,6} covers 3 x 3 = 9 pixels, and {-4,-4,2,2} keeps 2 x 2 =
// 4 after clipping. Empty and reversed rects draw nothing. The INT32 extremes have a width that
// does not fit in 32 bits, so clipping has to come before any such subtraction.
TEST(GdiDrawContext, FillRectWritesTheColourWithAlphaZeroAndClips) {
  struct Case {
    Rect rect;
    int changed;
  } cases[] = {
      {{2, 3, 5, 6}, 9},
      {{-4, -4, 2, 2}, 4},
      {{6, 6, 100, 100}, 4},
      {{8, 0, 12, 8}, 0},
      {{5, 5, 5, 9}, 0},
      {{5, 5, 3, 3}, 0},
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 64},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.dc.FillRect(c.rect, platform::MakeColour(10, 20, 30));
    EXPECT_EQ(canvas.CountNot(kBackground), c.changed)
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    if (c.changed > 0) {
      // The first visible pixel is the rect's corner clamped to the bitmap; cases that change
      // nothing have none, hence the guard.
      const int x = std::max(c.rect.left, 0), y = std::max(c.rect.top, 0);
      EXPECT_EQ(canvas.At(x, y), 0x000A141Eu);
    }
  }
}

TEST(GdiDrawContext, NothingIsDrawnWithoutABitmap) {
  DrawContext dc;
  // These calls return nothing to check; what is tested is that they come back without a bitmap to
  // draw on.
  dc.FillRect(Rect{0, 0, 4, 4}, 0);
  dc.InvertRect(Rect{0, 0, 4, 4});
  dc.DrawEdge(Rect{0, 0, 4, 4}, EdgeKind::Raised, true);
  EXPECT_FALSE(dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0));
  EXPECT_EQ(dc.MeasureText("abc").width, 0);
}

TEST(GdiDrawContext, FrameRectDrawsOnlyTheBorderInsideTheRect) {
  Canvas canvas;
  canvas.dc.FrameRect(Rect{1, 1, 6, 5}, platform::MakeColour(255, 0, 0));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // With exclusive ends 6 and 5, the last column drawn is 5 and the last row is 4.
      const bool inside = x >= 1 && x < 6 && y >= 1 && y < 5;
      const bool border = inside && (x == 1 || x == 5 || y == 1 || y == 4);
      EXPECT_EQ(canvas.At(x, y), border ? 0x00FF0000u : kBackground) << x << "," << y;
    }
  }
}

TEST(GdiDrawContext, InvertRectFlipsColourKeepsAlphaAndUndoesItself) {
  Canvas canvas;
  canvas.dc.InvertRect(Rect{0, 0, 2, 1});
  // 0x123456 XOR 0xFFFFFF is 0xEDCBA9, with the alpha still 0xFF.
  EXPECT_EQ(canvas.At(0, 0), 0xFFEDCBA9u);
  EXPECT_EQ(canvas.At(2, 0), kBackground);
  canvas.dc.InvertRect(Rect{0, 0, 2, 1});
  EXPECT_EQ(canvas.CountNot(kBackground), 0);
}

TEST(GdiDrawContext, EdgesAreLitFromTheTopLeftByKind) {
  // Outer border at the rect's edge, inner border one pixel in: a raised edge
  // is light at the top and dark at the bottom in both, a sunken edge the
  // reverse, an etched groove sunken outside and raised inside, a bump the
  // reverse of the groove.
  struct Case {
    EdgeKind kind;
    bool outerLitTop;
    bool innerLitTop;
  } cases[] = {{EdgeKind::Raised, true, true},
               {EdgeKind::Sunken, false, false},
               {EdgeKind::Etched, false, true},
               {EdgeKind::Bump, true, false}};
  for (const Case& c : cases) {
    Canvas canvas(10, 10);
    canvas.dc.DrawEdge(Rect{1, 1, 9, 9}, c.kind);
    // The rect 1..9 has its outer lines at 1 and 8 and its inner lines at 2 and 7. Sampling at 4
    // stays clear of the corners, where light and dark sides meet.
    const int outerTop = Brightness(canvas.At(4, 1)), outerBottom = Brightness(canvas.At(4, 8));
    const int innerTop = Brightness(canvas.At(4, 2)), innerBottom = Brightness(canvas.At(4, 7));
    EXPECT_EQ(outerTop > outerBottom, c.outerLitTop) << static_cast<int>(c.kind);
    EXPECT_EQ(innerTop > innerBottom, c.innerLitTop) << static_cast<int>(c.kind);
    EXPECT_EQ(canvas.At(1, 4), canvas.At(4, 1));  // left side as the top
    EXPECT_EQ(canvas.At(8, 4), canvas.At(4, 8));  // right side as the bottom
    EXPECT_EQ(canvas.At(5, 5), kBackground);      // middle left alone
    EXPECT_EQ(canvas.At(0, 0), kBackground);      // outside left alone
    EXPECT_EQ(canvas.At(9, 9), kBackground);
    EXPECT_EQ(canvas.At(4, 1) >> 24, 0u);
  }
}

TEST(GdiDrawContext, EdgeWithMiddleFillsTheInside) {
  Canvas canvas(10, 10);
  canvas.dc.DrawEdge(Rect{1, 1, 9, 9}, EdgeKind::Raised, true);
  EXPECT_NE(canvas.At(5, 5), kBackground);
  // Two points inside both borders must match, so the middle is one even colour.
  EXPECT_EQ(canvas.At(3, 3), canvas.At(6, 6));
}

// Rows of the glyph (black pixels) of a frame control: first and last row
// and the width of each.
struct GlyphRows {
  int first = -1, last = -1;
  std::vector<int> widths;
  int left = 100;
};

// Scans row by row for pixels that are exactly 0, black with alpha 0, so the opaque background
// never counts. Rows without such a pixel add no width, and left starts at 100, beyond the
// canvases used here, so the first hit replaces it.
GlyphRows FindGlyph(const Canvas& canvas) {
  GlyphRows g;
  for (int y = 0; y < canvas.bitmap->Height(); ++y) {
    int w = 0;
    for (int x = 0; x < canvas.bitmap->Width(); ++x) {
      if (canvas.At(x, y) == 0) {
        ++w;
        g.left = std::min(g.left, x);
      }
    }
    if (w > 0) {
      // first is set once, on the row where it is still -1, while last moves on with each later
      // row that has glyph pixels.
      if (g.first < 0) g.first = y;
      g.last = y;
      g.widths.push_back(w);
    }
  }
  return g;
}

TEST(GdiDrawContext, ScrollArrowsPointTheirWayAndShiftWhenPushed) {
  Canvas up(16, 16), down(16, 16), pushed(16, 16);
  up.dc.DrawFrameControl(Rect{0, 0, 16, 16}, platform::FrameControl::ScrollUp, false);
  down.dc.DrawFrameControl(Rect{0, 0, 16, 16}, platform::FrameControl::ScrollDown, false);
  pushed.dc.DrawFrameControl(Rect{0, 0, 16, 16}, platform::FrameControl::ScrollUp, true);
  const GlyphRows u = FindGlyph(up), d = FindGlyph(down), p = FindGlyph(pushed);
  // Stops the test before front() and back() would read an empty list.
  ASSERT_GE(u.widths.size(), 2u);
  // Widths run from top to bottom, so an arrow pointing up starts narrow and ends wide, and one
  // pointing down does the reverse.
  EXPECT_LT(u.widths.front(), u.widths.back());
  EXPECT_GT(d.widths.front(), d.widths.back());
  // Pushing moves the glyph one pixel down and one to the right.
  EXPECT_EQ(p.first, u.first + 1);
  EXPECT_EQ(p.left, u.left + 1);
}

TEST(GdiDrawContext, CloseBoxCrossTouchesBothDiagonals) {
  Canvas canvas(14, 14);
  canvas.dc.DrawFrameControl(Rect{0, 0, 14, 14}, platform::FrameControl::Close, false);
  // In a box 14 wide, 4 and 9 mirror each other (4 + 9 = 13), so these four points are the
  // matching ends of both strokes. The point at (7, 2) lies above the cross and must not be black.
  EXPECT_EQ(canvas.At(4, 4), 0u);
  EXPECT_EQ(canvas.At(9, 4), 0u);
  EXPECT_EQ(canvas.At(4, 9), 0u);
  EXPECT_EQ(canvas.At(9, 9), 0u);
  EXPECT_NE(canvas.At(7, 2), 0u);
}

}  // namespace
