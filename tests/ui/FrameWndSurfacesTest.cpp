// A window's surfaces are owed from set-up until something first asks for
// one: set-up holds no pixels, and the first look, draw or relayout gets the
// surfaces set-up used to paint, so nothing is drawn or read outside one.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "UiTestSupport.h"
#include "core/texture/TextureObject.h"
#include "platform/gfx/Texture.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/FrameWnd.h"

namespace {

using uitest::UiTest;

class FrameWndSurfacesTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    LoadSkins();
  }
};

bool AllPixels(const BitmapDescription& b, std::uint32_t rgb) {
  for (std::int32_t i = 0; i < b.width * b.height; ++i)
    if ((b.bits[i] & 0xFFFFFF) != rgb) return false;
  return true;
}

bool TextureBlank(const platform::Texture& texture) {
  const auto& pixels = texture.Pixels();
  return std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == 0; });
}

struct KindCase {
  const char* name;
  std::int32_t kind, image, contentHeight, visibleHeight;
  bool closeBox;
};

const KindCase kKinds[] = {
    {"plain", FrameWnd::kPlain, Unset, 100, 100, true},
    {"shadowed scrolling", FrameWnd::kShadowed, 0, 400, 100, true},
    {"tiled", FrameWnd::kTiled, 4, 60, 60, false},
    {"wide", FrameWnd::kWide, 0, 80, 80, false},
    {"content only", FrameWnd::kContentOnly, Unset, 50, 50, false},
};

// Set-up lays out and makes the texture, but no pixels: the first look at a
// surface makes all three at the laid-out sizes, painted and uploaded.
TEST_F(FrameWndSurfacesTest, SurfacesAreMadeAtTheFirstLook) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    FrameWnd w;
    w.Setup(c.kind, c.image, 0, c.contentHeight, 200, c.visibleHeight, 0, 255, c.closeBox, false);
    ASSERT_TRUE(w.SurfacesOwed());
    ASSERT_NE(w.image, nullptr);
    EXPECT_TRUE(TextureBlank(*w.image->texture));
    const BitmapDescription& content = w.ContentSurface().bitmap;
    EXPECT_FALSE(w.SurfacesOwed());
    EXPECT_EQ(content.width, w.contentSizeRect.right);
    EXPECT_EQ(content.height, w.contentSizeRect.bottom);
    EXPECT_TRUE(AllPixels(content, kWindowKeyPixel));
    const BitmapDescription& frame = w.FrameSurface().bitmap;
    EXPECT_EQ(frame.width, w.windowRect.right);
    EXPECT_EQ(frame.height, w.windowRect.bottom);
    EXPECT_EQ(w.FaceSurface().HasDC(), c.image != Unset);
    // The frame set-up would have uploaded is in the texture.
    EXPECT_FALSE(TextureBlank(*w.image->texture));
  }
}

// The close box and scroll bar are painted when the surfaces come, whoever
// asks first.
TEST_F(FrameWndSurfacesTest, FramePaintedWhenTheSurfacesCome) {
  FrameWnd w;
  w.Setup(FrameWnd::kShadowed, 0, 0, 400, 200, 100, 0, 255, true, false);
  const BitmapDescription& frame = w.FrameSurface().bitmap;
  const IntRect box = w.closeBoxRect;
  const IntRect thumb = w.thumbRect;
  EXPECT_NE(frame.bits[(box.top + 4) * frame.width + box.left + 4] & 0xFFFFFF, kWindowKeyPixel);
  EXPECT_NE(frame.bits[thumb.top * frame.width + thumb.left] & 0xFFFFFF, kWindowKeyPixel);
}

// Drawing into an owed window lands in a surface big enough for it; a
// relayout that keeps the surfaces starts from made ones and grows them.
TEST_F(FrameWndSurfacesTest, DrawingOrResizingAnOwedWindowStaysInsideItsSurfaces) {
  CreateUiFonts();
  FrameWnd drawn;
  drawn.Setup(FrameWnd::kShadowed, 0, 0, 900, 300, 100, 0, 255, false, false);
  ASSERT_TRUE(drawn.SurfacesOwed());
  drawn.ContentSurface().dc->SelectFont(GetUiFont(UiFont::Normal16));
  EXPECT_GT(drawn.DrawWrappedText("bottom line", {0, 880, 300, 900}, 20, false, false), 0);
  const BitmapDescription& content = drawn.ContentSurface().bitmap;
  EXPECT_FALSE(AllPixels(content, kWindowKeyPixel));

  FrameWnd resized;
  resized.Setup(FrameWnd::kShadowed, 0, 0, 100, 200, 100, 0, 255, false, false);
  resized.Resize(300, 300, 900, 400);
  EXPECT_FALSE(resized.SurfacesOwed());
  EXPECT_GE(resized.ContentSurface().bitmap.height, 900);
  EXPECT_GE(resized.FrameSurface().bitmap.width, resized.windowRect.right);
  EXPECT_GE(resized.FrameSurface().bitmap.height, resized.windowRect.bottom);
  resized.Redraw();
}

// A new set-up of a window that had surfaces drops their pixels; the next
// look makes them at the new size.
TEST_F(FrameWndSurfacesTest, SettingUpAgainDropsTheOldSurfaces) {
  FrameWnd w;
  w.Setup(FrameWnd::kShadowed, 0, 0, 100, 200, 100, 0, 255, false, false);
  platform::BitmapPtr old = w.ContentSurface().SelectedBitmap();
  w.Setup(FrameWnd::kShadowed, 0, 0, 60, 120, 60, 0, 255, false, false);
  EXPECT_TRUE(w.SurfacesOwed());
  EXPECT_EQ(old.use_count(), 1);
  EXPECT_EQ(w.ContentSurface().bitmap.width, 120);
  EXPECT_EQ(w.ContentSurface().bitmap.height, 60);
}

// Opening an owed window paints and uploads it before it is shown.
TEST_F(FrameWndSurfacesTest, OpeningAnOwedWindowUploadsItsFrame) {
  FrameWnd w;
  w.Setup(FrameWnd::kShadowed, 0, 0, 100, 200, 100, 0, 255, true, false);
  w.Open(nullptr);
  EXPECT_FALSE(w.SurfacesOwed());
  EXPECT_FALSE(TextureBlank(*w.image->texture));
}

// What attaching paints waits for the surfaces: it is painted when they
// come, over the frame and before the upload, at once when they are there
// already, and never after a new set-up has dropped them.
TEST_F(FrameWndSurfacesTest, APaintForTheSurfacesWaitsForThem) {
  constexpr std::uint32_t kMark = 0x00FF00;
  std::int32_t painted = 0;
  auto markCorner = [&](FrameWnd& w) {
    return [&w, &painted] {
      ++painted;
      w.FrameSurface().dc->FillRect({0, 0, 4, 4}, kMark);
    };
  };
  FrameWnd owed;
  owed.Setup(FrameWnd::kShadowed, 0, 0, 100, 200, 100, 0, 255, true, false);
  owed.PaintWhenSurfacesCome(markCorner(owed));
  EXPECT_EQ(painted, 0);
  EXPECT_TRUE(owed.SurfacesOwed());
  const BitmapDescription& content = owed.ContentSurface().bitmap;
  EXPECT_GT(content.width, 0);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(owed.FrameSurface().bitmap.bits[0] & 0xFFFFFF, kMark);
  EXPECT_EQ(owed.image->texture->Pixels()[0] & 0xFFFFFF, kMark);
  owed.Redraw();
  EXPECT_EQ(painted, 1);

  FrameWnd made;
  made.Setup(FrameWnd::kShadowed, 0, 0, 100, 200, 100, 0, 255, true, false);
  made.FrameSurface();
  made.PaintWhenSurfacesCome(markCorner(made));
  EXPECT_EQ(painted, 2);
  EXPECT_EQ(made.FrameSurface().bitmap.bits[0] & 0xFFFFFF, kMark);

  // Attached again while a paint waits: the surfaces are made then, and
  // the waiting paint lands before the new one.
  FrameWnd attachedTwice;
  attachedTwice.Setup(FrameWnd::kShadowed, 0, 0, 100, 200, 100, 0, 255, true, false);
  attachedTwice.PaintWhenSurfacesCome(markCorner(attachedTwice));
  attachedTwice.Attach(nullptr, nullptr);
  EXPECT_FALSE(attachedTwice.SurfacesOwed());
  EXPECT_EQ(painted, 3);
  attachedTwice.PaintWhenSurfacesCome([&] {
    attachedTwice.FrameSurface().dc->FillRect({0, 0, 2, 2}, 0xFF00FF);
  });
  EXPECT_EQ(attachedTwice.FrameSurface().bitmap.bits[0] & 0xFFFFFF, 0xFF00FFu);
  EXPECT_EQ(attachedTwice.FrameSurface().bitmap.bits[3] & 0xFFFFFF, kMark);

  FrameWnd setUpAgain;
  setUpAgain.Setup(FrameWnd::kShadowed, 0, 0, 100, 200, 100, 0, 255, true, false);
  setUpAgain.PaintWhenSurfacesCome(markCorner(setUpAgain));
  setUpAgain.Setup(FrameWnd::kShadowed, 0, 0, 60, 120, 60, 0, 255, true, false);
  setUpAgain.FrameSurface();
  EXPECT_EQ(painted, 3);
  EXPECT_NE(setUpAgain.FrameSurface().bitmap.bits[0] & 0xFFFFFF, kMark);
}

// A window destroyed while its surfaces are owed never paints them: its
// texture is left as set-up made it. One that made them painted it.
TEST_F(FrameWndSurfacesTest, DestroyingAnOwedWindowPaintsNothing) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    for (const bool looked : {false, true}) {
      auto w = std::make_unique<FrameWnd>();
      w->Setup(c.kind, c.image, 0, c.contentHeight, 200, c.visibleHeight, 0, 255, c.closeBox,
               false);
      if (looked) w->FrameSurface();
      ASSERT_NE(w->image, nullptr);
      const std::shared_ptr<platform::Texture> texture = w->image->texture;
      ASSERT_NE(texture, nullptr);
      w.reset();
      EXPECT_EQ(TextureBlank(*texture), !looked);
    }
  }
}

}  // namespace
