// A window that a window manager forced to another size than the one the
// command line asked for: the picture is scaled into it with its aspect
// kept (nothing near an edge is cut off), and the mouse's positions come
// back in the picture's pixels. Run on SDL's off-screen video driver, which
// gives real windows without a display.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "platform/window/PictureFit.h"
#include "platform/window/Window.h"

namespace {

struct Fitted {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Fitted() {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
  }
};

class PictureFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(platform::VideoStarted());
    // Window surfaces drawn by SDL itself: no graphics library is probed.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_VideoInit("offscreen") != 0) GTEST_SKIP() << "no off-screen video: " << SDL_GetError();
  }
  void TearDown() override {
    SDL_VideoQuit();
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }

  static std::uint32_t Pixel(SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    std::uint32_t value = 0;
    SDL_memcpy(&value, row + x * surface->format->BytesPerPixel, 4);
    std::uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }
};

TEST_F(PictureFitTest, ThePictureFillsTheWindowItWasForcedIntoWithItsAspect) {
  constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlack = 0;
  const struct Case {
    int pictureWidth, pictureHeight, windowWidth, windowHeight;
  } cases[] = {
      {960, 720, 800, 600},   // forced smaller: nothing cut off
      {960, 720, 1200, 900},  // forced larger: the corners follow the window's
      {800, 600, 1200, 700},  // wider: bars left and right
      {960, 720, 960, 1000},  // taller: bars above and below
      {960, 720, 960, 720},   // as asked: drawn 1:1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
    Fitted fitted;
    fitted.window = SDL_CreateWindow("", 0, 0, c.windowWidth, c.windowHeight, 0);
    ASSERT_NE(fitted.window, nullptr) << SDL_GetError();
    fitted.renderer = SDL_CreateRenderer(fitted.window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(fitted.renderer, nullptr) << SDL_GetError();
    ASSERT_TRUE(
        platform::detail::FitPictureToWindow(fitted.renderer, c.pictureWidth, c.pictureHeight));

    // A 10-pixel mark in the picture's top-left and bottom-right corners,
    // where the help window and the command menu stand.
    SDL_SetRenderDrawColor(fitted.renderer, 0, 0, 0, 255);
    SDL_RenderClear(fitted.renderer);
    SDL_SetRenderDrawColor(fitted.renderer, 0, 255, 0, 255);
    const SDL_Rect topLeft{0, 0, 10, 10};
    SDL_RenderFillRect(fitted.renderer, &topLeft);
    SDL_SetRenderDrawColor(fitted.renderer, 255, 0, 0, 255);
    const SDL_Rect bottomRight{c.pictureWidth - 10, c.pictureHeight - 10, 10, 10};
    SDL_RenderFillRect(fitted.renderer, &bottomRight);
    SDL_RenderPresent(fitted.renderer);

    // Where the picture lands: the largest size of its aspect that the
    // window holds, centred.
    const double scale = std::min(static_cast<double>(c.windowWidth) / c.pictureWidth,
                                  static_cast<double>(c.windowHeight) / c.pictureHeight);
    const int shownWidth = static_cast<int>(std::lround(c.pictureWidth * scale));
    const int shownHeight = static_cast<int>(std::lround(c.pictureHeight * scale));
    const int left = (c.windowWidth - shownWidth) / 2, top = (c.windowHeight - shownHeight) / 2;
    SDL_Surface* shown = SDL_GetWindowSurface(fitted.window);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Pixel(shown, left + 1, top + 1), kGreen);
    EXPECT_EQ(Pixel(shown, left + shownWidth - 2, top + shownHeight - 2), kRed);
    if (left > 0) {
      EXPECT_EQ(Pixel(shown, left - 1, c.windowHeight / 2), kBlack);
    }
    if (top > 0) {
      EXPECT_EQ(Pixel(shown, c.windowWidth / 2, top - 1), kBlack);
    }

    // The mouse at the window's last shown pixel is the picture's last.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(fitted.window);
    motion.motion.x = left + shownWidth - 1;
    motion.motion.y = top + shownHeight - 1;
    SDL_PushEvent(&motion);
    SDL_Event received{};
    bool seen = false;
    while (SDL_PollEvent(&received)) {
      if (received.type != SDL_MOUSEMOTION) continue;
      seen = true;
      EXPECT_NEAR(received.motion.x, c.pictureWidth - 1, 1);
      EXPECT_NEAR(received.motion.y, c.pictureHeight - 1, 1);
    }
    EXPECT_TRUE(seen);
  }
}

}  // namespace
