// A whole watched game of the default scenario: nobody at the controls,
// the computer powers make war until one is left and the game shows its
// ending; the same seed plays the same game again.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The number the log gives after the word ("wars 12").
int Count(const std::string& log, const std::string& word) {
  std::smatch match;
  if (!std::regex_search(log, match, std::regex(word + " ([0-9]+)"))) return -1;
  return std::stoi(match[1]);
}

// The byte offsets where two files of the same size differ.
std::vector<std::size_t> Differences(const std::string& a, const std::string& b) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) at.push_back(i);
  }
  return at;
}

// The save's header (difficulty, scenario, leader, turn, then the month,
// day, hour and minute it was written) lies within its first bytes.
constexpr std::size_t kHeaderBytes = 64;

class WatchedGameRunTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"a_default", "a_system"}) {
      testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
    }
  }
  // Watches seed 6 to its end (turn 28, about 8,800 frames); returns the log, keeps the automatic
  // save and the world at the end under the name.
  std::string Watch(const std::string& name) {
    const fs::path log = out.Path() / (name + ".txt");
    const fs::path end = out.Path() / (name + "_end.sav");
    EXPECT_EQ(
        sceneplay::RunDriver("--root '" + root.Path().string() + "' --out '" + out.Path().string() +
                                 "' --watch --seed 6 --frames 20000 --save '" + end.string() + "'",
                             log),
        0)
        << testsupport::ReadBytes(log);
    fs::copy_file(root.Path() / "a_default" / "auto.sav", out.Path() / (name + "_auto.sav"));
    return testsupport::ReadBytes(log);
  }

  testsupport::TempDir root;
  testsupport::TempDir out;
};

TEST_F(WatchedGameRunTest, AWatchedGamePlaysToItsEndingAndRepeatsWithItsSeed) {
  const std::string first = Watch("first");
  // The scenario's own ending text for a watcher, the game cleared, one
  // power left; wars, battles, captures and falls on the way.
  EXPECT_NE(first.find("the game ended at turn"), std::string::npos) << first;
  EXPECT_NE(first.find("蒼き辺境の戦乱が終わりました"), std::string::npos) << first;
  EXPECT_NE(first.find(", game cleared;"), std::string::npos) << first;
  EXPECT_TRUE(std::regex_search(first, std::regex("powers [a-z]+\n"))) << first;
  EXPECT_GT(Count(first, "wars"), 0) << first;
  EXPECT_GT(Count(first, "battles"), 0) << first;
  EXPECT_GT(Count(first, "captures"), 0) << first;
  EXPECT_GE(Count(first, "falls"), 4) << first;
  const int turns = Count(first, "ended at turn");
  EXPECT_GT(turns, 1) << first;
  EXPECT_EQ(Count(first, "watched"), turns) << first;

  // The world saved at the end loads back as a cleared game.
  const fs::path log = out.Path() / "load.txt";
  ASSERT_EQ(sceneplay::RunDriver("--root '" + root.Path().string() + "' --frames 2 --load '" +
                                     (out.Path() / "first_end.sav").string() + "'",
                                 log),
            0);
  EXPECT_NE(testsupport::ReadBytes(log).find("turn " + std::to_string(turns) + ", game cleared"),
            std::string::npos)
      << testsupport::ReadBytes(log);

  // The same seed: the same game, the same saves apart from when they were
  // written.
  const std::string second = Watch("second");
  EXPECT_EQ(second.substr(second.find("the game ended")),
            first.substr(first.find("the game ended")));
  for (const char* kind : {"_auto.sav", "_end.sav"}) {
    const std::string a = testsupport::ReadBytes(out.Path() / (std::string("first") + kind));
    const std::string b = testsupport::ReadBytes(out.Path() / (std::string("second") + kind));
    ASSERT_EQ(a.size(), b.size()) << kind;
    ASSERT_GT(a.size(), kHeaderBytes) << kind;
    for (std::size_t at : Differences(a, b)) EXPECT_LT(at, kHeaderBytes) << kind;
  }
}

// Damaged Ogg files (a fuzzer's, which once crashed the game inside the
// system's Ogg libraries when the music was read again from its start) as
// the title music, the opening event's and the map's: the game goes on
// into its turns.
TEST_F(WatchedGameRunTest, TheGameGoesOnWithDamagedOggMusic) {
  for (const char* damaged : {"damaged_heap_corruption.ogg", "damaged_heap_corruption_2.ogg"}) {
    for (const char* music : {"title.ogg", "event.ogg", "world1.ogg"}) {
      const fs::path target = root.Path() / "a_default" / "bgm" / music;
      ASSERT_TRUE(fs::exists(target)) << music;
      fs::copy_file(testsupport::SourceDir() / "tests" / "fixtures" / "sound" / damaged, target,
                    fs::copy_options::overwrite_existing);
    }
    const fs::path log = out.Path() / "damaged.txt";
    EXPECT_EQ(
        sceneplay::RunDriver("--root '" + root.Path().string() + "' --out '" + out.Path().string() +
                                 "' --watch --seed 1 --turns 1 --frames 3000",
                             log),
        0)
        << damaged << "\n"
        << testsupport::ReadBytes(log);
    EXPECT_EQ(Count(testsupport::ReadBytes(log), "watched"), 1) << damaged << "\n"
                                                                << testsupport::ReadBytes(log);
  }
}

}  // namespace
