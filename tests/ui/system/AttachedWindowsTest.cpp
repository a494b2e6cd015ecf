// The system windows the title screen attaches (help, save, load, tool)
// hold no pixels until first used; their titles and fonts come with their
// surfaces, whoever asks for them first.

#include <gtest/gtest.h>

#include "SystemWindowsSupport.h"
#include "ui/font/UiFonts.h"
#include "ui/slots/LoadWnd.h"
#include "ui/slots/SaveWnd.h"
#include "ui/system/HelpWnd.h"
#include "ui/system/ToolWnd.h"

namespace {

using systemtest::SystemWindowTest;

// Pixels of the frame surface inside the rect that are not the colour key.
int FramePixels(const FrameWnd& window, const IntRect& r) {
  const BitmapDescription& bitmap = window.FrameSurface().bitmap;
  const std::size_t stride = static_cast<std::size_t>(bitmap.widthBytes) / 4;
  int count = 0;
  for (std::int32_t y = r.top; y < r.bottom; ++y)
    for (std::int32_t x = r.left; x < r.right; ++x)
      count +=
          (bitmap.bits[static_cast<std::size_t>(y) * stride + x] & 0xFFFFFF) != kWindowKeyPixel;
  return count;
}

class AttachedWindowsTest : public SystemWindowTest {};

TEST_F(AttachedWindowsTest, AttachingMakesNoSurfacesAndTheTitlesComeWithThem) {
  Build();
  FrameWnd* windows[] = {&TheHelpWnd(), &TheSaveWnd(), &TheLoadWnd(), &TheToolWnd()};
  for (FrameWnd* window : windows) EXPECT_TRUE(window->SurfacesOwed());
  // The title band between the border and the content: blank but for the
  // title.
  for (FrameWnd* window :
       {static_cast<FrameWnd*>(&TheSaveWnd()), static_cast<FrameWnd*>(&TheToolWnd())}) {
    const IntRect band{window->innerRect.left, window->innerRect.top, window->innerRect.right,
                       window->contentRect.top};
    ASSERT_GT(band.bottom - band.top, 8);
    EXPECT_GT(FramePixels(*window, band), 20);
    EXPECT_FALSE(window->SurfacesOwed());
  }
  // The content's font is the one attaching chose.
  EXPECT_EQ(TheLoadWnd().ContentSurface().dc->SelectedFont(), GetUiFont(UiFont::Normal12));
  EXPECT_EQ(TheToolWnd().ContentSurface().dc->SelectedFont(), GetUiFont(UiFont::Normal12));
}

}  // namespace
