// Screenshots are written by the engine's own PNG writer: an independent
// reader (the image library's) gets back every pixel, opaque.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/gfx/PngWriter.h"
#include "support/TempDir.h"

namespace {

// The file's pixels as 0xAARRGGBB, rows top-down; empty when unreadable.
std::vector<std::uint32_t> ReadBack(const std::string& path, int& width, int& height) {
  std::vector<std::uint32_t> pixels;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return pixels;
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (image == nullptr) return pixels;
  width = image->w;
  height = image->h;
  for (int y = 0; y < image->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch);
    pixels.insert(pixels.end(), row, row + image->w);
  }
  SDL_FreeSurface(image);
  return pixels;
}

struct SizeCase {
  std::int32_t width, height;
};

// One pixel, odd widths, a row as wide as a screen.
const SizeCase kSizes[] = {{1, 1}, {3, 2}, {17, 5}, {960, 3}};

TEST(PngWriter, EveryPixelReadsBackOpaque) {
  testsupport::TempDir dir;
  std::mt19937 random(75);
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // Noise of every channel and alpha, and runs of one colour between.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width) * c.height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = i % 7 < 3 ? 0x80FF0102u : static_cast<std::uint32_t>(random());
    const std::string path = (dir.Path() / "shot.png").string();
    ASSERT_TRUE(platform::WritePngFile(path, pixels.data(), c.width, c.height));
    int width = 0, height = 0;
    const std::vector<std::uint32_t> back = ReadBack(path, width, height);
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    ASSERT_EQ(back.size(), pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
      ASSERT_EQ(back[i], pixels[i] | 0xFF000000u) << "pixel " << i;
  }
}

TEST(PngWriter, NoFileForNoPictureOrAnUnwritablePath) {
  testsupport::TempDir dir;
  const std::uint32_t pixel = 0xFF000000u;
  EXPECT_FALSE(platform::WritePngFile((dir.Path() / "a.png").string(), &pixel, 0, 1));
  EXPECT_FALSE(platform::WritePngFile((dir.Path() / "b.png").string(), &pixel, 1, -1));
  EXPECT_FALSE(platform::WritePngFile((dir.Path() / "c.png").string(), nullptr, 1, 1));
  EXPECT_FALSE(platform::WritePngFile("/nonexistent-folder/x/shot.png", &pixel, 1, 1));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
