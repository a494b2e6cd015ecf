// The tool window's battle-watch choices set by a player and then met in the
// game, from tests/driver/inputs/watch_choices.txt: in the first turn 機能
// opens the tool window and its "自国の戦闘を選択" and "他国の戦闘を選択" are
// clicked; the turn ends. In the computer powers' phases 北方部族連合's war
// on 帝都ガルディア (a war of others) is offered for watching and declined,
// then ガルド帝国's attack on 湖畔の町 (the player's own battle), which ロウ
// joins under a contract with ガルド帝国, is asked about and taken: the battle
// screen opens.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

using sceneplay::Box;

// The share of the box's pixels that are the dark ground of a question's box.
double Dark(const platform::BitmapPtr& shot, Box box) {
  const auto [dark, all] =
      sceneplay::CountPixels(shot, box, [](auto r, auto g, auto b) { return r + g + b < 150; });
  return static_cast<double>(dark) / all;
}

TEST(WatchChoicesRunTest, ChoicesSetInTheToolWindowDecideTheOffers) {
  testsupport::TempDir root, out;
  sceneplay::PrepareRoot(root.Path(), true);
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(
      root.Path(), out.Path(),
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "watch_choices.txt", 2100,
      "1020,1370,1830,2100"));
  const std::string log = testsupport::ReadBytes(out.Path() / "log.txt");
  const auto at = [&log](const std::string& line, std::size_t from = 0) {
    return log.find(line, from);
  };
  // The clicks change the choices, one each, before the turn ends.
  const std::size_t own = at(": own battles asked, others' never shown\n");
  const std::size_t others = at(": own battles asked, others' offered\n", own);
  const std::size_t turnEnd = at(": プレイヤーのターンを終了します\n", others);
  ASSERT_NE(turnEnd, std::string::npos) << log;
  // The war of others is offered, the player's own battle asked about (not
  // watched at once), in that order; taking it opens the battle screen with
  // the town's troop in the corps bar.
  const std::size_t offer = at(": この戦闘を見ますか？\n", turnEnd);
  const std::size_t ask = at(": この戦闘を操作しますか？\n", offer);
  ASSERT_NE(ask, std::string::npos) << log;
  const std::size_t title = at("湖畔の町の戦い", ask);
  ASSERT_NE(title, std::string::npos) << log;
  EXPECT_NE(at("corps bar: tobias", ask), std::string::npos) << log;
  // ロウ is contracted once, and its one army's joining is told once as it
  // sets out on the map and once more as the battle screen opens.
  const auto count = [&log](const std::string& line, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t found = log.find(line, from); found < to; found = log.find(line, found + 1))
      ++n;
    return n;
  };
  const std::string joins = ": ロウがガルド帝国陣営で 参戦しました\n";
  EXPECT_EQ(count(joins, turnEnd, ask), 1) << log;
  EXPECT_EQ(count(joins, title, log.size()), 1) << log;
  // On the screen: the question's box in the middle at both offers.
  for (int frame : {1370, 1830}) {
    SCOPED_TRACE(frame);
    EXPECT_GT(Dark(sceneplay::Shot(out.Path(), frame), {320, 310, 640, 370}), 0.6);
  }
}

}  // namespace
