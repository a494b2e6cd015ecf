// The default scenario's castle stormed on the driver's --battle-map
// castle --battle-troops: the attackers batter the gate down, which plays
// "break" once and shows the built-in ring over the broken gate (a gate
// whose breakfire names no skill would break silently and without it).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The frames of the "driver: sound NAME at frame F" lines for the sound.
std::vector<int> SoundFrames(const std::string& log, const std::string& name) {
  std::vector<int> frames;
  const std::string prefix = "driver: sound " + name + " at frame ";
  for (std::size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
    frames.push_back(std::stoi(log.substr(at + prefix.size())));
  }
  return frames;
}

// The gate on the screen: the view stands centred on the map's first home
// point, below the castle's south wall.
constexpr sceneplay::Box kAroundGate{400, 300, 540, 440};

// The ring's pale yellow (white chips tinted 255, 255, 192), which neither
// the wall, the grass nor the units' sparkles show.
bool RingYellow(int r, int g, int b) {
  return r > 190 && g > 190 && r - b > 35 && (r > g ? r - g : g - r) < 25;
}

TEST(GateBreakRunTest, TheBatteredGatePlaysBreakOnceAndShowsItsRing) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  const fs::path log = out.Path() / "log.txt";
  const int code =
      sceneplay::RunDriver("--root '" + root.Path().string() +
                               "' --frames 400 --shot-every 4 --out '" + out.Path().string() +
                               "' --battle-map castle --battle-troops altea,selen "
                               "--sounds",
                           log);
  const std::string text = testsupport::ReadBytes(log);
  ASSERT_EQ(code, 0) << text;
  // The gate is the first object in the attackers' way: its "break" comes
  // once, and no other comes soon after it.
  const std::vector<int> breaks = SoundFrames(text, "break");
  ASSERT_FALSE(breaks.empty()) << text;
  const int broken = breaks.front();
  ASSERT_LE(broken, 340) << text;
  for (std::size_t i = 1; i < breaks.size(); ++i) EXPECT_GT(breaks[i], broken + 50) << text;
  // The ring spreads over the broken gate for 32 frames.
  const int before = (broken - 1) / 4 * 4;
  const int after = before + 12;
  const auto [yellowBefore, looked] =
      sceneplay::CountPixels(sceneplay::Shot(out.Path(), before), kAroundGate, RingYellow);
  const auto [yellowAfter, lookedAfter] =
      sceneplay::CountPixels(sceneplay::Shot(out.Path(), after), kAroundGate, RingYellow);
  ASSERT_GE(yellowBefore, 0) << "frame " << before;
  ASSERT_GE(yellowAfter, 0) << "frame " << after;
  EXPECT_GE(yellowAfter, 40) << "frame " << after << " of " << lookedAfter;
  EXPECT_GE(yellowAfter, 4 * yellowBefore + 10)
      << before << ": " << yellowBefore << ", " << after << ": " << yellowAfter;
}

}  // namespace
