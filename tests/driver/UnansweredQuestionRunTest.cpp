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
#include "core/Sjis.h"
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

// A way from the opening map to the question that starts the game: the
// clicks after the opening's notice, and the words the question names it by.
struct Way {
  const char* what;
  const char* clicks;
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
  const std::string log = testsupport::ReadBytes(out.Path() / "log.txt");
  std::size_t end = 0;
  const int asked = FrameOf(log,
                            "dialog at frame ([0-9]+): ゲームモード[^\n]*" +
                                std::string(way.words) + "[^\n]*これでよろしいですか？\n",
                            end);
  ASSERT_GT(asked, 0) << log;
  ASSERT_LT(asked, kEarly) << log;
  EXPECT_LE(asked + kStands, kFrames);
  // Nothing came after it: no game started (a watched game's first notice,
  // a new game's opening).
  EXPECT_EQ(log.find("dialog at frame", end), std::string::npos) << log;
  // On the screen the question stands in the middle of the opening map as
  // it stood soon after it was asked.
  const Box question{310, 265, 650, 455};
  const auto last = sceneplay::Shot(out.Path(), kFrames);
  EXPECT_GT(Dark(last, question), 0.6);
  ExpectSameQuestion(sceneplay::Shot(out.Path(), kEarly), last, question);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnansweredQuestionRunTest,
    testing::Values(
        // The compact powers list's watch button at the top right.
        Way{"Watch", "240 mousemove 835 40\n242 mousedown left\n243 mouseup left\n", "観戦モード"},
        // 王都アルテア at the left edge of the opening map, 決定 on its panel.
        Way{"Altea",
            "240 mousemove 25 455\n242 mousedown left\n243 mouseup left\n"
            "290 mousemove 580 540\n292 mousedown left\n293 mouseup left\n",
            "勢力：  アルテア王国"},
        // A click off the territories opens the roaming persons; エリク is
        // the first.
        Way{"Erik",
            "240 mousemove 800 600\n242 mousedown left\n243 mouseup left\n"
            "280 mousemove 100 208\n282 mousedown left\n283 mouseup left\n",
            "人物：  エリク"}),
    [](const testing::TestParamInfo<Way>& info) { return std::string(info.param.what); });

// The person's watching mode, with other powers' battles offered: the offer
// to watch a war of others stands unanswered, the war not shown.
TEST(UnansweredQuestionRunTest, TheOfferToWatchAWarWaitsForThePersonWatching) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  constexpr int kFrames = 1700;
  constexpr int kEarly = 1150;
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(
      root.Path(), out.Path(),
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "watch_question.txt", kFrames,
      std::to_string(kEarly), " -- s 1024 768"));
  const std::string log = testsupport::ReadBytes(out.Path() / "log.txt");
  std::size_t end = 0;
  const int asked = FrameOf(log, "dialog at frame ([0-9]+): この戦闘を見ますか？\n", end);
  ASSERT_GT(asked, 941) << log;  // after the last input
  ASSERT_LT(asked, kEarly) << log;
  EXPECT_LE(asked + kStands, kFrames);
  EXPECT_EQ(log.find("dialog at frame", end), std::string::npos) << log;
  // The question in the middle of the 1024 x 768 screen, as it stood.
  const Box question{340, 330, 680, 440};
  const auto last = sceneplay::Shot(out.Path(), kFrames);
  EXPECT_GT(Dark(last, question), 0.6);
  ExpectSameQuestion(sceneplay::Shot(out.Path(), kEarly), last, question);
}

// A game nobody can answer: the world event of a watched game asks with
// select, then offers a choice, then says what was chosen. Each question is
// answered with its first option once it has stood as long as a talk page
// waits, not sooner.
TEST(UnansweredQuestionRunTest, AWatchedGameAnswersAScriptsSelectAndChoice) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  const fs::path script = root.Path() / "a_default" / "script" / "main" / "event_world.dat";
  std::string bytes = testsupport::ReadBytes(script);
  const std::string world = "world frontier_world {\n";
  const std::size_t at = bytes.find(world);
  ASSERT_NE(at, std::string::npos);
  bytes.insert(at + world.size(), "\tif (yet(asked)) {\n\t\tevent(asked)\n\t}\n");
  bytes += Sjis(
      "\nevent asked {\n\tselect(asked_key, 答えますか？)\n\tchoice(picked, 一つ目, 二つ目)\n"
      "\ttalk(選んだのは&picked&番)\n}\n");
  std::ofstream(script, std::ios::binary) << bytes;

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
