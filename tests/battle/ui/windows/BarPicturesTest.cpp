// The default scenario's pictures of the corps bar's and the group panel's
// buttons: each button stretches its picture by taking the nearest pixel,
// so a picture larger than a button loses rows or columns there (a "B"
// without its middle bar reads "D"), while one no larger than the button
// only repeats some and keeps every stroke of its caption. The button's
// raised edge, two pixels wide, is drawn over the picture's border.

#include <gtest/gtest.h>

#include <string>

#include "battle/ui/windows/CorpsWnd.h"
#include "battle/ui/windows/GroupWnd.h"
#include "platform/gdi/ImageDecoder.h"
#include "support/Fixtures.h"

namespace {

constexpr std::int32_t kEdge = 2;

TEST(BarPicturesTest, EveryButtonPictureFitsEachButtonThatShowsIt) {
  GroupWnd& groups = TheGroupWnd();
  groups.Setup();
  struct Shown {
    const char* picture;
    IntRect button;
  };
  const Shown shown[] = {
      {"alltp_f", CorpsWnd::ButtonRect(1)},
      {"alltp_b", CorpsWnd::ButtonRect(2)},
      {"alltp_f", groups.buttonRects[0]},
      {"alltp_b", groups.buttonRects[1]},
      {"alltp_g", groups.buttonRects[GroupWnd::kFirstGroup]},
  };
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.picture);
    const std::string bytes = testsupport::ReadBytes(testsupport::SourceDir() / "a_default" /
                                                     "image" / (std::string(s.picture) + ".png"));
    const platform::BitmapPtr bitmap =
        platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_NE(bitmap, nullptr);
    const std::int32_t w = s.button.right - s.button.left, h = s.button.bottom - s.button.top;
    EXPECT_LE(bitmap->Width(), w);
    EXPECT_LE(bitmap->Height(), h);
    // No pixel of the light caption lands under the edge.
    std::int32_t hidden = 0;
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        if (x >= kEdge && x < w - kEdge && y >= kEdge && y < h - kEdge) continue;
        const std::uint32_t c = bitmap->At(x * bitmap->Width() / w, y * bitmap->Height() / h);
        hidden += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 180;
      }
    }
    EXPECT_EQ(hidden, 0);
  }
}

}  // namespace
