// Window layout by frame kind: sizes, content rect, close box, scroll bar and
// thumb; the skin list, "wnd_alpha" and "wnd_button"; and surfaces that grow
// with their content.

#include "ui/frame/FrameWnd.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/image/SystemImages.h"
#include "core/texture/TextureObject.h"
#include "ui/font/UiFonts.h"

namespace {

using uitest::UiTest;

struct LayoutCase {
  const char* name;
  std::int32_t kind, width, contentHeight, visibleHeight, header;
  bool closeBox;
  IntRect window, content, close;
  bool scrollable;
  IntRect track, thumb;
};

// Worked by hand from the kind table: borders 0 / 16 (+ 8 shadow) / 16 / 40,
// 14 more width for a scroll bar, the bar's top under the close box.
const LayoutCase kCases[] = {
    {"plain",
     0,
     200,
     100,
     100,
     0,
     true,
     {0, 0, 200, 100},
     {0, 0, 200, 100},
     {186, 0, 200, 14},
     false,
     {},
     {}},
    {"shadowed scrolling",
     1,
     200,
     400,
     100,
     20,
     true,
     {0, 0, 254, 160},
     {16, 36, 216, 136},
     {216, 16, 230, 30},
     true,
     {216, 50, 230, 122},
     {216, 50, 230, 68}},
    {"tiled",
     2,
     300,
     60,
     60,
     0,
     true,
     {0, 0, 332, 92},
     {16, 16, 316, 76},
     {310, 8, 324, 22},
     false,
     {},
     {}},
    {"tiled scrolling",
     2,
     300,
     1000,
     100,
     0,
     true,
     {0, 0, 346, 132},
     {16, 16, 316, 116},
     {316, 16, 330, 30},
     true,
     {316, 44, 330, 102},
     {316, 44, 330, 60}},
    {"wide",
     3,
     200,
     50,
     50,
     10,
     true,
     {0, 0, 280, 140},
     {40, 50, 240, 100},
     {226, 40, 240, 54},
     false,
     {},
     {}},
    {"content only scrolling",
     4,
     100,
     300,
     100,
     0,
     false,
     {0, 0, 114, 100},
     {0, 0, 100, 100},
     {100, 0, 114, 14},
     true,
     {100, 28, 114, 86},
     {100, 28, 114, 47}},
    {"wide shaded",
     5,
     120,
     80,
     80,
     0,
     false,
     {0, 0, 200, 160},
     {40, 40, 160, 120},
     {146, 40, 160, 54},
     false,
     {},
     {}},
};

class FrameWndLayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    LoadSkins();
  }
};

TEST_F(FrameWndLayoutTest, RectanglesByFrameKind) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    FrameWnd w;
    w.Setup(c.kind, 0, 0, c.contentHeight, c.width, c.visibleHeight, c.header, 255, c.closeBox,
            false);
    EXPECT_EQ(w.frameKind, c.kind);
    EXPECT_EQ(w.windowRect, c.window);
    EXPECT_EQ(w.contentRect, c.content);
    EXPECT_EQ(w.closeBoxRect, c.close);
    EXPECT_EQ(w.scrollable, c.scrollable);
    EXPECT_EQ(w.FrameSurface().bitmap.width, c.window.right);
    EXPECT_EQ(w.FrameSurface().bitmap.height, c.window.bottom);
    EXPECT_EQ(w.ContentSurface().bitmap.height, std::max(c.contentHeight, c.visibleHeight));
    if (c.scrollable) {
      EXPECT_EQ(w.trackRect, c.track);
      EXPECT_EQ(w.thumbRect, c.thumb);
      EXPECT_EQ(w.upArrowRect,
                (IntRect{c.track.left, c.track.top - 14, c.track.right, c.track.top}));
      EXPECT_EQ(w.downArrowRect,
                (IntRect{c.track.left, c.track.bottom, c.track.right, c.track.bottom + 14}));
    }
  }
}

TEST_F(FrameWndLayoutTest, ShadowedKindLeavesTheShadowOutOfTheFace) {
  FrameWnd w;
  w.Setup(1, 0, 0, 50, 100, 50, 0, 255, false, false);
  EXPECT_EQ(w.faceRect, (IntRect{0, 0, 132, 82}));
  EXPECT_EQ(w.windowRect, (IntRect{0, 0, 140, 90}));
  EXPECT_EQ(w.FaceSurface().bitmap.width, 132);
  // The strip right and below is black, the rest the colour key.
  const auto* pixels = w.FrameSurface().bitmap.bits;
  EXPECT_EQ(pixels[85 * 140 + 100] & 0xFFFFFF, 0u);
  EXPECT_EQ(pixels[40 * 140 + 135] & 0xFFFFFF, 0u);
  EXPECT_EQ(pixels[5 * 140 + 137] & 0xFFFFFF, kWindowKeyPixel);  // above the shadow's start
  EXPECT_EQ(pixels[40 * 140 + 60] & 0xFFFFFF, kWindowKeyPixel);
}

TEST_F(FrameWndLayoutTest, ThumbNeverShorterThanSixteen) {
  FrameWnd w;
  w.Setup(0, Unset, 0, 100000, 100, 100, 0, 255, false, false);
  EXPECT_EQ(w.thumbRect.bottom - w.thumbRect.top, 16);
}

// Windows with nothing to show: no content and no visible height, or a
// visible height below zero, lay out without dividing by zero.
TEST_F(FrameWndLayoutTest, EmptyWindowsLayOut) {
  for (std::int32_t visible : {0, -5}) {
    FrameWnd w;
    w.Setup(1, 0, 0, 0, 100, visible, 0, 255, true, false);
    w.Attach(&manager_.window, &player_);
    w.Open(nullptr);
    EXPECT_EQ(w.ScrollOffset(), 0);
    w.OnWheel(-120);
    w.OnMouseDown(true, w.trackRect.left + 2, w.trackRect.top + 2);
    w.OnMouseUp(0, 0);
    w.Close(false);
  }
}

TEST_F(FrameWndLayoutTest, SkinListOverridesFrameImageButtonAndAlpha) {
  ReadContext("_dialog = 5, -1, 200");
  FrameWnd w;
  w.skinName = "dialog";
  w.Setup(2, 3, 0, 40, 200, 40, 0, 255, false, false);
  EXPECT_EQ(w.frameImage, 5);
  EXPECT_EQ(w.buttonImage, Unset);
  EXPECT_EQ(w.faceAlpha, 200);
  EXPECT_EQ(w.baseAlpha, 200);
}

TEST_F(FrameWndLayoutTest, SkinListOutOfRangeIndicesMeanNone) {
  ReadContext("_menu = 20, 3\nwnd_button = 6");
  FrameWnd w;
  w.skinName = "menu";
  w.Setup(0, 1, 0, 40, 200, 40, 0, 230, false, false);
  EXPECT_EQ(w.frameImage, Unset);
  EXPECT_EQ(w.buttonImage, 3);
  EXPECT_EQ(w.faceAlpha, 230);  // no third value: the set-up's alpha stays
}

TEST_F(FrameWndLayoutTest, WndAlphaScalesAlphasAboveHalfExceptContentOnly) {
  ReadContext("wnd_alpha = 50\nwnd_button = 7");
  struct {
    std::int32_t kind, alpha, expected;
  } cases[] = {{1, 200, 100}, {0, 129, 65}, {0, 128, 128}, {4, 200, 200}};
  for (const auto& c : cases) {
    FrameWnd w;
    w.Setup(c.kind, 0, 0, 40, 100, 40, 0, c.alpha, false, false);
    EXPECT_EQ(w.faceAlpha, c.expected) << c.kind << " " << c.alpha;
    EXPECT_EQ(w.baseAlpha, c.expected);
    EXPECT_EQ(w.buttonImage, 7);
  }
  // Above 100 per cent the alpha stops at opaque instead of wrapping round.
  ReadContext("wnd_alpha = 150");
  FrameWnd opaque;
  opaque.Setup(0, 0, 0, 40, 100, 40, 0, 200, false, false);
  EXPECT_EQ(opaque.faceAlpha, 255);
  ReadContext("wnd_button = 25");
  FrameWnd w;
  w.Setup(0, 0, 0, 40, 100, 40, 0, 255, false, false);
  EXPECT_EQ(w.buttonImage, Unset);
}

TEST_F(FrameWndLayoutTest, TiledKindWithoutASkinImageFallsBackToShadowed) {
  FrameWnd missing;
  missing.Setup(2, 17, 0, 40, 100, 40, 0, 255, false, false);  // no wnd17 in the scenario
  EXPECT_EQ(missing.frameKind, 1);
  FrameWnd none;
  none.Setup(2, Unset, 0, 40, 100, 40, 0, 255, false, false);
  EXPECT_EQ(none.frameKind, 1);
  FrameWnd skinned;
  skinned.Setup(2, 4, 0, 40, 100, 40, 0, 255, false, false);
  EXPECT_EQ(skinned.frameKind, 2);
}

// Content taller than the surface made at set-up: the surfaces and the
// texture grow, and drawing at the new bottom lands inside the surface.
TEST_F(FrameWndLayoutTest, ResizeBeyondTheSetUpSizeGrowsTheSurfaces) {
  CreateUiFonts();
  FrameWnd w;
  w.Setup(1, 0, 0, 100, 200, 100, 0, 255, false, false);
  w.rect = {50, 60, 50 + w.windowRect.right, 60 + w.windowRect.bottom};
  w.Resize(300, 300, 900, 400);
  EXPECT_EQ(w.rect.left, 50);
  EXPECT_EQ(w.rect.top, 60);
  EXPECT_EQ(w.windowRect, (IntRect{0, 0, 354, 440}));
  EXPECT_GE(w.ContentSurface().bitmap.height, 900);
  EXPECT_GE(w.ContentSurface().bitmap.width, 300);
  EXPECT_GE(w.FrameSurface().bitmap.width, 354);
  EXPECT_GE(w.FrameSurface().bitmap.height, 440);
  ASSERT_NE(w.image, nullptr);
  EXPECT_GE(w.image->width, 354);
  EXPECT_FLOAT_EQ(w.image->uExtent, 354.0f / static_cast<float>(w.image->width));
  w.ContentSurface().dc->SelectFont(GetUiFont(UiFont::Normal16));
  EXPECT_GT(w.DrawWrappedText("bottom line", {0, 880, 300, 900}, 20, false, false), 0);
  bool drawn = false;
  for (int x = 0; x < 300; ++x)
    drawn |= (w.ContentSurface().bitmap.bits[885 * w.ContentSurface().bitmap.width + x] &
              0xFFFFFF) != kWindowKeyPixel;
  EXPECT_TRUE(drawn);
  // Shrinking again keeps the larger surfaces and shows only the new size.
  w.Resize(100, 100, 50, 50);
  EXPECT_EQ(w.windowRect, (IntRect{0, 0, 140, 90}));
  EXPECT_FLOAT_EQ(w.image->vExtent, 90.0f / static_cast<float>(w.image->height));
  w.Redraw();
}

TEST_F(FrameWndLayoutTest, ResizeKeepsTheScrollPositionWhenItStillFits) {
  FrameWnd w;
  w.Setup(0, Unset, 0, 1000, 100, 100, 0, 255, false, false);
  w.ScrollBy(20);
  const std::int32_t top = w.thumbRect.top;
  w.Resize(100, 100, 2000, 100);
  EXPECT_EQ(w.thumbRect.top, top);
  w.Resize(100, 100, 120, 30);  // the track is too short now
  EXPECT_EQ(w.thumbRect.top, w.trackRect.top);
}

// The face from another surface, stretched; the tiled border drawn again
// over the colour key.
TEST_F(FrameWndLayoutTest, SetFaceRepaintsTheSkinFromASurface) {
  FrameWnd w;
  w.Setup(2, 4, 0, 60, 200, 60, 0, 255, false, false);
  DibSurface source;
  CreateDibDC(source, 4, 4);
  FillRectColor(0x0000FF, *source.dc, {0, 0, 4, 4});  // red
  w.SetFace(&source, 4);
  source.Release();
  const BitmapDescription& face = w.FaceSurface().bitmap;
  EXPECT_EQ(face.bits[30 * face.width + 100] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(face.bits[(face.height - 1) * face.width + face.width - 1] & 0xFFFFFF, 0xFF0000u);
  // The border tiles are back (the skin's rim is not the key colour).
  const BitmapDescription& frame = w.FrameSurface().bitmap;
  EXPECT_NE(frame.bits[3 * frame.width + 100] & 0xFFFFFF, kWindowKeyPixel);
  // Without a source the frame image's background comes back.
  w.SetFace(nullptr, 4);
  EXPECT_NE(face.bits[30 * face.width + 100] & 0xFFFFFF, 0xFF0000u);
}

// Without a button face a button shows the top-left of the window's face.
TEST_F(FrameWndLayoutTest, ButtonWithoutAFaceImageUsesTheWindowsFace) {
  FrameWnd w;
  w.Setup(1, 2, 0, 60, 200, 60, 0, 255, false, false);
  ASSERT_EQ(w.buttonImage, Unset);
  platform::DrawContext& dc = *w.ContentSurface().dc;
  w.DrawButton({20, 10, 120, 40}, dc, "");
  const BitmapDescription& content = w.ContentSurface().bitmap;
  const BitmapDescription& face = w.FaceSurface().bitmap;
  EXPECT_EQ(content.bits[25 * content.width + 60] & 0xFFFFFF,
            face.bits[15 * face.width + 40] & 0xFFFFFF);
  // With one, the face picture is stretched over the button.
  ReadContext("wnd_button = 10");
  LoadSkins();
  FrameWnd with;
  with.Setup(1, 2, 0, 60, 200, 60, 0, 255, false, false);
  ASSERT_EQ(with.buttonImage, 10);
  with.DrawButton({20, 10, 120, 40}, *with.ContentSurface().dc, "");
  const WindowFrameImage& button = WindowFrameImages()[10];
  const BitmapDescription& b = button.surface.bitmap;
  EXPECT_EQ(
      with.ContentSurface().bitmap.bits[25 * with.ContentSurface().bitmap.width + 70] & 0xFFFFFF,
      b.bits[(15 * b.height / 30) * b.width + 50 * b.width / 100] & 0xFFFFFF);
}

}  // namespace
