// A title card in a game watched by nobody: the default scenario's world
// event shows one card before anything else. The card holds, fully shown,
// until its message wait ends, which no click ends here; the game must
// still go on into its turns, the card gone.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using sceneplay::Box;

constexpr int kLastShot = 600;
constexpr int kShotStep = 20;

// The card's white letters, in the middle of its band (centred 200 px down).
int CardLetters(const platform::BitmapPtr& shot) {
  return sceneplay::CountPixels(shot, Box{330, 170, 630, 230},
                                [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; })
      .first;
}

// The number the log gives after the words ("watched 2 turns").
int Count(const std::string& log, const std::string& words) {
  std::smatch match;
  if (!std::regex_search(log, match, std::regex(words + " ([0-9]+)"))) return -1;
  return std::stoi(match[1]);
}

class TitleCardRunTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    for (const char* folder : {"a_default", "a_system"}) {
      testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
    }
  }

  testsupport::TempDir root;
  testsupport::TempDir out;
};

TEST_P(TitleCardRunTest, AWatchedGameGoesOnPastATitleCard) {
  // An event of its own, started once before the world event's first
  // statement (which returns at once in a watched game).
  ASSERT_TRUE(sceneplay::AddWorldEvent(root.Path(), "title_card",
                                       "\t" + std::string(GetParam()) + "(辺境の夜明け, 200)\n"));

  const fs::path log = out.Path() / "log.txt";
  ASSERT_EQ(
      sceneplay::RunDriver("--root '" + root.Path().string() + "' --out '" + out.Path().string() +
                               "' --watch --seed 1 --turns 2 --frames 4000 --shot-at " +
                               std::to_string(kShotStep) + "-" + std::to_string(kLastShot) + "/" +
                               std::to_string(kShotStep),
                           log),
      0)
      << testsupport::ReadBytes(log);
  const std::string text = testsupport::ReadBytes(log);
  EXPECT_EQ(Count(text, "watched"), 2) << text;

  // The card came, held at full for a while, and went for good.
  int first = -1, last = -1, held = 0;
  for (int frame = kShotStep; frame <= kLastShot; frame += kShotStep) {
    const platform::BitmapPtr shot = sceneplay::Shot(out.Path(), frame);
    ASSERT_TRUE(shot) << frame;
    const int letters = CardLetters(shot);
    if (letters < 300) continue;
    if (first < 0) first = frame;
    last = frame;
    ++held;
  }
  ASSERT_GT(first, 0) << "the card never showed";
  EXPECT_GE(held, 4) << first << " to " << last;
  EXPECT_EQ(held, (last - first) / kShotStep + 1) << first << " to " << last;
  EXPECT_LT(last, kLastShot - 100);
}

INSTANTIATE_TEST_SUITE_P(Cards, TitleCardRunTest, testing::Values("title", "title2"));

}  // namespace
