#pragma once

// What the driver tests that play the game through its scenes share: a
// root holding copies of the default scenario (with a second scenario
// beside it, so that the selection shows) and of the engine's files, a run
// of the driver over an input file with screenshots, and reading those
// screenshots back.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/gdi/Bitmap.h"

namespace sceneplay {

platform::BitmapPtr Decode(const std::filesystem::path& path);
// The pixel's red, green and blue as 0xRRGGBB-style bytes of the bitmap.
std::uint32_t Rgb(const platform::BitmapPtr& bitmap, std::int32_t x, std::int32_t y);

// Runs the driver with the arguments, without display and sound, its output
// into the log; the driver's exit code, -1 when it did not exit.
int RunDriver(const std::string& arguments, const std::filesystem::path& log);

// The default scenario and the second one copied into the root, shown as
// discs or lists.
void PrepareRoot(const std::filesystem::path& root, bool discs);
// Adds to the root's default scenario an event NAME with the body (UTF-8,
// its statements), started once by the scenario's world event before its
// first statement; false when the world event is not found.
bool AddWorldEvent(const std::filesystem::path& root, const std::string& name,
                   const std::string& body);
// The input lines from the title to the opening map of a root made by
// PrepareRoot: "EASY" clicked (the driver's screen is 960 x 720 and the
// entries are centred), the default scenario pointed at and clicked (its
// disc at (150, 175), or its row at the top of the list left of the
// centre), the opening's notice confirmed at frame 213.
std::string OpeningLines(bool discs);
// A left click: the mouse moved there on the frame, pressed two frames
// later, released on the next.
std::string Click(int frame, int x, int y);
// Runs the driver over the input with a screenshot every shotEvery frames;
// fails the test on a bad exit.
void RunFrames(const std::filesystem::path& root, const std::filesystem::path& out,
               const std::filesystem::path& input, std::int32_t frames, std::int32_t shotEvery = 2);
// The same with screenshots of the listed frames only ("40,90,120-170/2"):
// only those are drawn, which keeps a long run cheap. Further driver
// options may follow (" --pause 400").
void RunFrames(const std::filesystem::path& root, const std::filesystem::path& out,
               const std::filesystem::path& input, std::int32_t frames, const std::string& shots,
               const std::string& options = {});
// The events of the recorded input tests/driver/inputs/NAME up to the
// frame, one a line without the comments and blank lines; the pointer's
// moves shifted by (dx, dy) (the talks and notices stand centred, so a
// smaller screen moves their buttons by half the difference).
std::string RecordedEvents(const std::string& name, int lastFrame, int dx = 0, int dy = 0);
// A rectangle of a screenshot: left, top, right, bottom.
struct Box {
  int left, top, right, bottom;
};
// How many of the box's pixels (every second one each way) pass the test
// (red, green, blue), and how many were looked at; -1 for no screenshot.
template <typename Test>
std::pair<int, int> CountPixels(const platform::BitmapPtr& shot, Box box, Test test) {
  if (!shot) return {-1, 1};
  int passing = 0, all = 0;
  for (int y = box.top; y < box.bottom; y += 2) {
    for (int x = box.left; x < box.right; x += 2) {
      const std::uint32_t c = Rgb(shot, x, y);
      passing += test((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
      ++all;
    }
  }
  return {passing, all};
}

// How many pixels of the box differ between two screenshots (every one
// looked at); -1 when one of them is missing.
int Differing(const platform::BitmapPtr& a, const platform::BitmapPtr& b, Box box);
// How many pixels of the box pass the test (every one looked at); -1 for no
// screenshot.
int Count(const platform::BitmapPtr& shot, Box box, bool (*test)(std::uint32_t));

// The screenshot of the frame; null when there is none.
platform::BitmapPtr Shot(const std::filesystem::path& out, int frame);
// The view origin at which the screenshot shows the map picture at 1:1:
// at least half the points along its top and right edges show the picture
// there (icons, the turn counter and windows may cover the others).
// Nothing when no origin fits. A watched game's view follows the computer
// powers' diplomacy, so its origin is found rather than known.
std::optional<std::pair<int, int>> MapOrigin(const platform::BitmapPtr& shot,
                                             const platform::BitmapPtr& world);

}  // namespace sceneplay
