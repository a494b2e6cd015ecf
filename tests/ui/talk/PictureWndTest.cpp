// The picture windows: placement codes, the cut at 1000 px, the
// transparency modes of "picture_trans", the fade length and the shared
// settings used once.

#include <gtest/gtest.h>

#include <filesystem>

#include "TalkTestSupport.h"
#include "core/image/PictureCache.h"
#include "ui/picture/PictureWnd.h"

namespace {

using talktest::TalkTest;

// A grey 24-bit BMP of the size.
std::string Bmp24(std::int32_t width, std::int32_t height) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 1200 gives 3600 as it stands, while a
  // width of 5 would give 15 and be rounded up to 16.
  const std::int32_t row = (width * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * height);
  // The filler is also the grey of the pixels. The header fields that are zero must still be
  // written below, since they would otherwise hold 0x80 bytes.
  std::string file(size, '\x80');
  const auto put = [&file](std::size_t at, std::uint32_t value, int bytes) {
    // BMP fields are little-endian, so the low byte goes first whatever the host's byte order.
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  file[0] = 'B';
  file[1] = 'M';
  put(2, size, 4);
  put(6, 0, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(30, 0, 4);
  put(34, size - 54, 4);
  put(38, 2835, 4);
  put(42, 2835, 4);
  put(46, 0, 4);
  put(50, 0, 4);
  return file;
}

class PictureWndTest : public TalkTest {
 protected:
  // Bound to a window that outlives the test, so what one test leaves on it is cleared by
  // TalkTest::TearDown.
  PictureWnd& window = ThePictureWnds()[0];
};

// With x at 400, codes 1 and 9 centre the picture (400 - 120 = 280), codes 0 and 8 start it there,
// and code 2 ends it there (400 - 240 = 160). The top is 500 - 320 = 180 throughout.
TEST_F(PictureWndTest, PlacementCodesPutTheBottomOnThePoint) {
  struct Case {
    std::int32_t code;
    std::int32_t left;
  };
  // The picture is 240 × 320.
  for (const Case& c : {Case{1, 280}, Case{0, 400}, Case{2, 160}, Case{9, 280}, Case{8, 400}}) {
    window.ShowPicture("lisette", c.code, 400, 500);
    EXPECT_EQ(window.GetHomeRect(), (IntRect{c.left, 180, c.left + 240, 500})) << c.code;
    EXPECT_EQ(window.GetPictureName(), "lisette");
  }
}

TEST_F(PictureWndTest, FadesInPlaceOverThePictureFadeLength) {
  Reattach("picture_fade = 10");
  // The speed acts as a percentage of the fade length: 50 of 10 frames gives 5.
  PictureWnd::fadeSpeed = 50;
  window.ShowPicture("lisette", 1, 400, 500);
  EXPECT_EQ(window.motion.inFrames, 5);
  EXPECT_EQ(window.motion.outFrames, 5);
  EXPECT_TRUE(window.motion.noAim);
  EXPECT_EQ(window.alpha, 0);
  Step(1);
  Step(3);
  EXPECT_EQ(window.rect, window.GetHomeRect());
  EXPECT_GT(window.alpha, 0);
  EXPECT_LT(window.alpha, 255);
  Step(3);
  EXPECT_EQ(window.alpha, 255);
}

TEST_F(PictureWndTest, SharedSettingsAreUsedOnce) {
  PictureWnd::fadeSpeed = 30;
  PictureWnd::keepOnScreen = true;
  PictureWnd::verticalShift = 50;
  window.ShowPicture("lisette", 1, 400, 100);
  // The bottom on the point would put the top at 100 - 320 = -220; the shift of 50 percent lowers
  // it by 160 to -60. Keep-on-screen is set too, yet does not lift that to 0.
  EXPECT_EQ(window.GetHomeRect().top, 100 - 160);
  EXPECT_EQ(PictureWnd::fadeSpeed, 100);
  EXPECT_FALSE(PictureWnd::keepOnScreen);
  EXPECT_EQ(PictureWnd::verticalShift, Unset);
  // Keep-on-screen alone holds the top at 0.
  PictureWnd::keepOnScreen = true;
  ThePictureWnds()[1].ShowPicture("lisette", 1, 400, 100);
  EXPECT_EQ(ThePictureWnds()[1].GetHomeRect().top, 0);
}

TEST_F(PictureWndTest, AMissingPictureClosesTheWindow) {
  window.ShowPicture("lisette", 1, 400, 500);
  EXPECT_TRUE(window.IsOpen());
  // A failed load does not leave the earlier picture standing: the window closes and its name is
  // emptied.
  window.ShowPicture("nobody", 1, 400, 500);
  EXPECT_FALSE(window.IsOpen(true));
  EXPECT_EQ(window.GetPictureName(), "");
}

TEST_F(PictureWndTest, APictureLargerThan1000IsCut) {
  temp_.Write("scen/picture/big.bmp", Bmp24(1200, 1100));
  window.ShowPicture("big", 0, 0, 1000);
  EXPECT_EQ(window.windowRect.right, 1000);
  EXPECT_EQ(window.windowRect.bottom, 1000);
}

TEST_F(PictureWndTest, TransparencyModesFromPictureTrans) {
  struct Case {
    const char* list;
    std::int32_t mode;
  };
  // A listed name with 0, or "all" with no number after it, gives mode 4; a name not listed gives
  // 0. In the last list "all" stands first and its 5 is taken over the later 2.
  for (const Case& c : {Case{"picture_trans = lisette, 0", 4}, Case{"picture_trans = x, 2, all", 4},
                        Case{"picture_trans = lisette, 3", 3}, Case{"picture_trans = x, 2", 0},
                        Case{"", 0}, Case{"picture_trans = all, 5, lisette, 2", 5}}) {
    ReadContext(c.list);
    EXPECT_EQ(PictureWnd::TransparencyMode("lisette"), c.mode) << c.list;
  }
}

}  // namespace
