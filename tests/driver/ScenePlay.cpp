/*
 * Plays the real game by launching the driver as a child process, then reads back the pictures it
 * wrote. The file system carries everything between the steps: a root directory is filled and its
 * scripts edited, the driver runs over an input script of timed mouse events, and log and numbered
 * PNG frames land in the output directory. So the root has to be prepared before events are added
 * to it, and a run has to end before its frames are decoded, compared or located on the map.
 */
#include "ScenePlay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Sjis.h"
#include "platform/gdi/ImageDecoder.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace sceneplay {

namespace {

// A second scenario ordered after the default one.
constexpr const char* kSecondScenario =
    "scenario trial {\n  name = Trial\n  help = Second\n  text = A second way in.;\n"
    "  sortkey = 5\n}\n";

// Changes only the first occurrence. If the file already has the wanted setting, nothing matches
// and the same bytes are written back.
void SetDiscs(const fs::path& context, bool on) {
  std::string bytes = testsupport::ReadBytes(context);
  const std::string from = on ? "discus = off" : "discus = on";
  const std::string to = on ? "discus = on" : "discus = off";
  if (const auto at = bytes.find(from); at != std::string::npos) bytes.replace(at, from.size(), to);
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // driver starts.
  std::ofstream(context, std::ios::binary) << bytes;
}

}  // namespace

platform::BitmapPtr Decode(const fs::path& path) {
  const std::string bytes = testsupport::ReadBytes(path);
  return platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::uint32_t Rgb(const platform::BitmapPtr& bitmap, std::int32_t x, std::int32_t y) {
  // Drops the top byte, so that comparisons see colour alone.
  return bitmap->At(x, y) & 0xFFFFFF;
}

int RunDriver(const std::string& arguments, const fs::path& log) {
  // The arguments go to the shell as they are, so callers quote their own paths.
  const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                              DRIVER_PATH + "' " + arguments + " >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  // std::system gives a wait status, not an exit code, so it has to be unpacked; a failed launch
  // (-1) also ends up as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PrepareRoot(const fs::path& root, bool discs) {
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root / folder);
  }
  const fs::path scripts = root / "a_default" / "script";
  // The script folder exists only once the copies above are done.
  std::ofstream(scripts / "trial.dat", std::ios::binary) << kSecondScenario;
  SetDiscs(scripts / "main" / "context.dat", discs);
}

bool AddWorldEvent(const fs::path& root, const std::string& name, const std::string& body) {
  const fs::path script = root / "a_default" / "script" / "main" / "event_world.dat";
  std::string bytes = testsupport::ReadBytes(script);
  const std::string world = "world frontier_world {\n";
  // The match includes the brace and the line feed, so the insertion point falls on the start of
  // the first statement's line. Without a match the file stays untouched.
  const std::size_t at = bytes.find(world);
  if (at == std::string::npos) return false;
  // A later call puts its block ahead of those added earlier. The yet() guard keeps the event from
  // starting again.
  bytes.insert(at + world.size(), "\tif (yet(" + name + ")) {\n\t\tevent(" + name + ")\n\t}\n");
  bytes += "\nevent " + name + " {\n" + Sjis(body) + "}\n";
  std::ofstream(script, std::ios::binary) << bytes;
  return true;
}

std::string OpeningLines(bool discs) {
  // The flag must be the one given to PrepareRoot, or the click misses the scenario.
  const std::string point = discs ? "150 175" : "230 132";
  return "50 mousemove 480 335\n56 mousedown left\n57 mouseup left\n95 mousemove " + point +
         "\n130 mousedown left\n131 mouseup left\n"
         "210 mousemove 480 380\n212 mousedown left\n213 mouseup left\n";
}

// Click(300, 10, 20) moves on frame 300, presses on 302 and releases on 303.
std::string Click(int frame, int x, int y) {
  return std::to_string(frame) + " mousemove " + std::to_string(x) + " " + std::to_string(y) +
         "\n" + std::to_string(frame + 2) + " mousedown left\n" + std::to_string(frame + 3) +
         " mouseup left\n";
}

void RunFrames(const fs::path& root, const fs::path& out, const fs::path& input,
               std::int32_t frames, std::int32_t shotEvery) {
  const fs::path log = out / "log.txt";
  const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                              std::string(DRIVER_PATH) + "' --root '" + root.string() +
                              "' --input '" + input.string() + "' --out '" + out.string() +
                              "' --frames " + std::to_string(frames) + " --shot-every " +
                              std::to_string(shotEvery) + " >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  // A fatal assertion leaves only this function; the calling test goes on unless it checks for the
  // failure itself.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::ReadBytes(log);
}

void RunFrames(const fs::path& root, const fs::path& out, const fs::path& input,
               std::int32_t frames, const std::string& shots, const std::string& options) {
  const fs::path log = out / "log.txt";
  // The options are joined directly to the shot list, so they must begin with a space.
  const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                              std::string(DRIVER_PATH) + "' --root '" + root.string() +
                              "' --input '" + input.string() + "' --out '" + out.string() +
                              "' --frames " + std::to_string(frames) + " --shot-at " + shots +
                              options + " >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::ReadBytes(log);
}

std::string RecordedEvents(const std::string& name, int lastFrame, int dx, int dy) {
  std::ifstream recorded(testsupport::SourceDir() / "tests" / "driver" / "inputs" / name);
  std::ostringstream events;
  for (std::string line; std::getline(recorded, line);) {
    std::istringstream words(line);
    int frame = 0, x = 0, y = 0;
    std::string what;
    // Reading the frame and the word here leaves the stream at the coordinates, which the next
    // test takes up.
    if (line.empty() || line[0] == '#' || !(words >> frame >> what) || frame > lastFrame) continue;
    // With a shift of (-80, -60), "50 mousemove 480 335" becomes "50 mousemove 400 275". Other
    // events are copied unchanged.
    if (what == "mousemove" && (dx != 0 || dy != 0) && (words >> x >> y)) {
      events << frame << " mousemove " << x + dx << ' ' << y + dy << '\n';
    } else {
      events << line << '\n';
    }
  }
  return events.str();
}

int Differing(const platform::BitmapPtr& a, const platform::BitmapPtr& b, Box box) {
  if (!a || !b) return -1;
  int count = 0;
  // Right and bottom are exclusive: a box of 10, 10, 12, 13 covers six pixels.
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) count += Rgb(a, x, y) != Rgb(b, x, y);
  }
  return count;
}

int Count(const platform::BitmapPtr& shot, Box box, bool (*test)(std::uint32_t)) {
  if (!shot) return -1;
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) count += test(Rgb(shot, x, y));
  }
  return count;
}

platform::BitmapPtr Shot(const fs::path& out, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", frame);
  return Decode(out / name);
}

std::optional<std::pair<int, int>> MapOrigin(const platform::BitmapPtr& shot,
                                             const platform::BitmapPtr& world) {
  if (!shot || !world) return std::nullopt;
  const int width = shot->Width(), height = shot->Height();
  std::vector<std::pair<int, int>> points;
  // A 960 x 720 screenshot gives 23 points along the top and 17 down the right edge, 40 in all.
  for (int x = 20; x < width - 20; x += 40) points.emplace_back(x, 3);
  for (int y = 60; y < height - 10; y += 40) points.emplace_back(width - 3, y);
  std::optional<std::pair<int, int>> best;
  // Starting at half makes that the least an origin needs, 20 of 40 points.
  std::size_t bestCount = points.size() / 2;
  // The bounds let the view lie flush with the far edges; a world smaller than the screenshot
  // gives no origin.
  for (int oy = 0; oy + height <= world->Height(); ++oy) {
    for (int ox = 0; ox + width <= world->Width(); ++ox) {
      std::size_t count = 0;
      for (std::size_t i = 0; i < points.size(); ++i) {
        // Too few points left to beat the best.
        if (count + (points.size() - i) < bestCount) break;
        const auto [x, y] = points[i];
        count += Rgb(shot, x, y) == Rgb(world, x + ox, y + oy);
      }
      // The first origin may just equal the threshold; later ones must beat it, so a tie keeps the
      // topmost, then leftmost.
      if (count >= bestCount && (!best || count > bestCount)) {
        best = std::pair{ox, oy};
        bestCount = count;
      }
    }
  }
  return best;
}

}  // namespace sceneplay
