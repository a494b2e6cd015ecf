#pragma once

// What the driver tests that play the game through its scenes share: a
// root holding copies of the default scenario (with a second scenario
// beside it, so that the selection shows) and of the engine's files, a run
// of the driver over an input file with screenshots, and reading those
// screenshots back.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/gdi/Bitmap.h"

namespace sceneplay {

platform::BitmapPtr Decode(const std::filesystem::path& path);
// The pixel's red, green and blue as 0xRRGGBB-style bytes of the bitmap.
std::uint32_t Rgb(const platform::BitmapPtr& bitmap, std::int32_t x, std::int32_t y);

// The default scenario and the second one copied into the root, shown as
// discs or lists.
void PrepareRoot(const std::filesystem::path& root, bool discs);
// Runs the driver over the input with a screenshot every shotEvery frames;
// fails the test on a bad exit.
void RunFrames(const std::filesystem::path& root, const std::filesystem::path& out,
               const std::filesystem::path& input, std::int32_t frames, std::int32_t shotEvery = 2);
// The same with screenshots of the listed frames only ("40,90,120-170/2"):
// only those are drawn, which keeps a long run cheap.
void RunFrames(const std::filesystem::path& root, const std::filesystem::path& out,
               const std::filesystem::path& input, std::int32_t frames, const std::string& shots);
// The screenshot of the frame; null when there is none.
platform::BitmapPtr Shot(const std::filesystem::path& out, int frame);

}  // namespace sceneplay
