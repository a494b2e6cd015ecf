// Nothing answers for a person. In the game a person runs, a question waits
// for the person however long it stands: the question that starts a game
// from the opening map ("…これでよろしいですか？") after 観戦する, after 決定 on
// 王都アルテア's power panel and after a lone person (エリク) is picked, and, in
// the person's own watching mode, the offer to watch a war of others
// ("この戦闘を見ますか？"). Only a game nobody can answer (the driver's
// --watch) answers a script's select and choice by itself, after the time a
// talk page waits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "ui/talk/MessageWnd.h"

namespace fs = std::filesystem;

namespace {

using sceneplay::Box;
using sceneplay::Click;

// How long a question must stand unanswered.
constexpr int kStands = 600;

// The share of the box's pixels that are the dark ground of a question's box.
double Dark(const platform::BitmapPtr& shot, Box box) {
  const auto [dark, all] =
      sceneplay::CountPixels(shot, box, [](auto r, auto g, auto b) { return r + g + b < 150; });
  return static_cast<double>(dark) / all;
}

// A pixel of a question's white letters or of its buttons' light captions
// and edges.
bool Bright(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) > 200 && (rgb & 0xFF) > 200;
}

// The question stands in the box of the last shot as it stood in the early
// one: its letters and buttons where they were (the map's glow may shine
// through the box's ground, so only the bright pixels are compared).
void ExpectSameQuestion(const platform::BitmapPtr& early, const platform::BitmapPtr& last,
                        Box box) {
  ASSERT_TRUE(early && last);
  EXPECT_GT(sceneplay::Count(last, box, Bright), 300);
  int changed = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      changed += Bright(sceneplay::Rgb(early, x, y)) != Bright(sceneplay::Rgb(last, x, y));
    }
  }
  EXPECT_LT(changed, 20);
}

// The frame of the first log line that matches the pattern (its first group
// the frame); -1 without one. The match's end goes into end.
int FrameOf(const std::string& log, const std::string& pattern, std::size_t& end) {
  std::smatch match;
  if (!std::regex_search(log, match, std::regex(pattern))) return -1;
  end = static_cast<std::size_t>(match.position(0) + match.length(0));
  return std::stoi(match[1]);
}

// The default scenario alone and the engine's files copied into the root.
void CopyDefaultScenario(const fs::path& root) {
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root / folder);
  }
}

// The run's question, told in the log by the pattern (its first group the
// frame), came after frame `after` and before the early shot, and stood
// unanswered to the last frame, at least kStands frames after it came:
// nothing was asked or told after it (no game started, no war shown), and
// the last shot shows it in the box as the early shot did.
void ExpectStillAsked(const fs::path& out, const std::string& pattern, int after, int early,
                      int last, Box box) {
  const std::string log = testsupport::ReadBytes(out / "log.txt");
  std::size_t end = 0;
  const int asked = FrameOf(log, pattern, end);
  ASSERT_GT(asked, after) << log;
  ASSERT_LT(asked, early) << log;
  EXPECT_LE(asked + kStands, last);
  EXPECT_EQ(log.find("dialog at frame", end), std::string::npos) << log;
  const auto lastShot = sceneplay::Shot(out, last);
  EXPECT_GT(Dark(lastShot, box), 0.6);
  ExpectSameQuestion(sceneplay::Shot(out, early), lastShot, box);
}

// A way from the opening map to the question that starts the game: the
// clicks after the opening's notice, and the words the question names it by.
struct Way {
  const char* what;
  std::string clicks;
  const char* words;
};

void PrintTo(const Way& way, std::ostream* os) {
  *os << way.what;
}

class UnansweredQuestionRunTest : public testing::TestWithParam<Way> {};

TEST_P(UnansweredQuestionRunTest, TheQuestionThatStartsAGameWaitsForThePerson) {
  const Way& way = GetParam();
  testsupport::TempDir root, out;
  sceneplay::PrepareRoot(root.Path(), true);
  const fs::path input = out.Path() / "input.txt";
  std::ofstream(input) << sceneplay::OpeningLines(true) << way.clicks;
  constexpr int kFrames = 920;
  constexpr int kEarly = 400;
  ASSERT_NO_FATAL_FAILURE(
      sceneplay::RunFrames(root.Path(), out.Path(), input, kFrames, std::to_string(kEarly)));
  ExpectStillAsked(out.Path(),
                   "dialog at frame ([0-9]+): ゲームモード[^\n]*" + std::string(way.words) +
                       "[^\n]*これでよろしいですか？\n",
                   0, kEarly, kFrames, Box{310, 265, 650, 455});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnansweredQuestionRunTest,
    testing::Values(
        // The compact powers list's watch button at the top right.
        Way{"Watch", Click(240, 835, 40), "観戦モード"},
        // 王都アルテア at the left edge of the opening map, 決定 on its panel.
        Way{"Altea", Click(240, 25, 455) + Click(290, 580, 540), "勢力：  アルテア王国"},
        // A click off the territories opens the roaming persons; エリク is
        // the first.
        Way{"Erik", Click(240, 800, 600) + Click(280, 100, 208), "人物：  エリク"}),
    [](const testing::TestParamInfo<Way>& info) { return std::string(info.param.what); });

// The person's watching mode, with other powers' battles offered: the offer
// to watch a war of others stands unanswered, the war not shown.
TEST(UnansweredQuestionRunTest, TheOfferToWatchAWarWaitsForThePersonWatching) {
  testsupport::TempDir root, out;
  CopyDefaultScenario(root.Path());
  constexpr int kFrames = 1700;
  constexpr int kEarly = 1150;
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(
      root.Path(), out.Path(),
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "watch_question.txt", kFrames,
      std::to_string(kEarly), " -- s 1024 768"));
  // Asked after the last input, in the middle of the 1024 x 768 screen.
  ExpectStillAsked(out.Path(), "dialog at frame ([0-9]+): この戦闘を見ますか？\n", 941, kEarly,
                   kFrames, Box{340, 330, 680, 440});
}

// A game nobody can answer: the world event of a watched game asks with
// select, then offers a choice, then says what was chosen. Each question is
// answered with its first option once it has stood as long as a talk page
// waits, not sooner.
TEST(UnansweredQuestionRunTest, AWatchedGameAnswersAScriptsSelectAndChoice) {
  testsupport::TempDir root, out;
  CopyDefaultScenario(root.Path());
  ASSERT_TRUE(sceneplay::AddWorldEvent(root.Path(), "asked",
                                       "\tselect(asked_key, 答えますか？)\n"
                                       "\tchoice(picked, 一つ目, 二つ目)\n"
                                       "\ttalk(選んだのは&picked&番)\n"));

  const fs::path log = out.Path() / "log.txt";
  ASSERT_EQ(
      sceneplay::RunDriver("--root '" + root.Path().string() + "' --out '" + out.Path().string() +
                               "' --watch --frames 560 --shot-at 10-560/10",
                           log),
      0)
      << testsupport::ReadBytes(log);
  const std::string text = testsupport::ReadBytes(log);
  std::size_t end = 0;
  const int asked = FrameOf(text, "dialog at frame ([0-9]+): 答えますか？\n", end);
  const int told = FrameOf(text, "talk at frame ([0-9]+) by [^\n]*: 選んだのは0番\n", end);
  ASSERT_GT(asked, 0) << text;
  ASSERT_GT(told, asked) << text;
  // Two waits, one for each question, and the few frames the boxes take to
  // open and close.
  constexpr int kWait = MessageWnd::kAutoAdvanceFrames;
  EXPECT_GE(told - asked, 2 * kWait) << text;
  EXPECT_LE(told - asked, 2 * kWait + 40) << text;
  // The select's box stands until its wait is nearly over; the choice's
  // menu stands until just before the talk; then neither.
  const auto shotNear = [&out](int frame) { return sceneplay::Shot(out.Path(), frame / 10 * 10); };
  const Box select{310, 305, 650, 415};
  EXPECT_GT(Dark(shotNear(asked + kWait - 10), select), 0.5);
  const Box menu{280, 340, 680, 510};
  EXPECT_GT(Dark(shotNear(told - 10), menu), 0.6);
  EXPECT_LT(Dark(shotNear(told + 30), select), 0.2);
}

}  // namespace
