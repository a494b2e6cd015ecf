// Full-body pictures on a copy of the default scenario ("fullbody_detail =
// on"), in a war nobody plays (--war mist_tower): the battle opens with the
// defending leader ネフィラ's picture entering from the right, and the
// attacking master ヴァルカス's battle cry "一歩も退くな！" cuts in large
// beside his standing picture at the left.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using sceneplay::Box;
using sceneplay::Shot;

bool Purple(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r > 110 && b > 150 && g < 110;
}
bool White(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r > 235 && g > 235 && b > 235;
}

// The most pixels of the box passing the test in any of the frames.
template <typename Test>
int MostInFrames(const fs::path& out, int from, int to, int step, Box box, Test test) {
  int most = -1;
  for (int frame = from; frame <= to; frame += step)
    most = std::max(most, sceneplay::CountPixels(Shot(out, frame), box, test).first);
  return most;
}

TEST(FullBodyCutinRunTest, TheOpeningShowsTheLeaderAndBattleCriesCutInBesideTheMaster) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  const fs::path context = root.Path() / "a_default" / "script" / "main" / "context.dat";
  std::string bytes = testsupport::ReadBytes(context);
  const std::string off = "fullbody_detail = off";
  const std::size_t at = bytes.find(off);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, off.size(), "fullbody_detail = on");
  std::ofstream(context, std::ios::binary) << bytes;

  const fs::path log = out.Path() / "log.txt";
  const std::string command =
      std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + DRIVER_PATH + "' --root '" +
      root.Path().string() + "' --out '" + out.Path().string() +
      "' --frames 560 --shot-at 120-136/4,500-560/6 --war mist_tower >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::ReadBytes(log);

  // ネフィラ's hat and hair at the bottom right while the title shows.
  EXPECT_GT(MostInFrames(out.Path(), 120, 136, 4, Box{740, 420, 960, 600}, Purple), 180)
      << "the defending leader's picture";
  // The cry's large white letters beside the picture at the bottom left.
  EXPECT_GT(MostInFrames(out.Path(), 500, 560, 6, Box{200, 430, 520, 490}, White), 200)
      << "the voice cut-in's text";
}

}  // namespace
