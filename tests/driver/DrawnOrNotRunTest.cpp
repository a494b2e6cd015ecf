// A seeded battle goes the same way however many of its frames are drawn:
// the battle for old_ruins on seed 2, whose skills shake the screen again
// and again, played without drawing and then drawn every frame, every other
// frame (as the game draws at 100 frames a second) and at random frames (as
// a machine that drops frames draws), ends on the same frame with the same
// losses, and the worlds saved after it agree. (Its map is a cheap one to
// draw: the siege of iron_fort goes astray the same way, at some six times the
// cost.)

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DrawnFrames.h"
#include "DriverOptions.h"
#include "SaveCompare.h"
#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Drawing {
  const char* name;
  const char* option;
  // How many frames the option draws, of the some 800 the run has.
  int fewestDrawn, mostDrawn;
};

void PrintTo(const Drawing& drawing, std::ostream* out) {
  *out << drawing.option;
}

// The log's lines that tell how the war went: the battle's end (its frame,
// each side's fallen and fled) and the result with the frame of the war's
// end.
std::string WarLines(const std::string& log) {
  std::istringstream lines(log);
  std::string line, war;
  while (std::getline(lines, line)) {
    if (line.rfind("driver: war: the battle ended", 0) == 0 ||
        line.rfind("driver: war over:", 0) == 0)
      war += line + "\n";
  }
  return war;
}

int FramesDrawn(const std::string& log) {
  std::smatch match;
  if (!std::regex_search(log, match, std::regex("driver: drew ([0-9]+) frames"))) return -1;
  return std::stoi(match[1]);
}

// The frames 1 to 400 that the options draw, as 0s and 1s; "bad" when the
// options are refused.
std::string Drawn(std::vector<const char*> argv) {
  argv.insert(argv.begin(), {"driver", "--root", "r"});
  DriverOptions options;
  std::string error;
  if (!ParseDriverOptions(static_cast<int>(argv.size()), argv.data(), options, error)) return "bad";
  DrawnFrames drawing(options);
  std::string frames;
  for (std::int32_t frame = 1; frame <= 400; ++frame) frames += drawing.Draws(frame) ? '1' : '0';
  return frames;
}

TEST(DrawnFramesTest, TheOptionsChooseTheFramesDrawn) {
  EXPECT_EQ(Drawn({}), std::string(400, '0'));
  EXPECT_EQ(Drawn({"--draw-all"}), std::string(400, '1'));
  std::string everyThird;
  for (int frame = 1; frame <= 400; ++frame) everyThird += frame % 3 == 0 ? '1' : '0';
  EXPECT_EQ(Drawn({"--draw-every", "3"}), everyThird);
  EXPECT_EQ(Drawn({"--draw-every", "1"}), std::string(400, '1'));
  // A seed leaves the same frames undrawn every time, another seed others,
  // about half of them.
  const std::string skipped = Drawn({"--draw-skip", "11"});
  EXPECT_EQ(Drawn({"--draw-skip", "11"}), skipped);
  EXPECT_NE(Drawn({"--draw-skip", "12"}), skipped);
  const auto drawn = std::count(skipped.begin(), skipped.end(), '1');
  EXPECT_GT(drawn, 150);
  EXPECT_LT(drawn, 250);
  for (const std::vector<const char*>& bad : {std::vector<const char*>{"--draw-every", "0"},
                                              {"--draw-every", "x"},
                                              {"--draw-skip", "-1"},
                                              {"--draw-all", "--draw-every", "2"},
                                              {"--draw-every", "2", "--draw-skip", "3"},
                                              {"--draw-skip", "3", "--draw-all"}}) {
    EXPECT_EQ(Drawn(bad), "bad") << bad[0] << " " << bad[1];
  }
}

class DrawnOrNotRunTest : public testing::TestWithParam<Drawing> {
 protected:
  void SetUp() override {
    for (const char* folder : {"a_default", "a_system"}) {
      testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
    }
  }
  struct Run {
    std::string log;
    std::string save;
  };
  Run Play(const std::string& name, const std::string& drawing) {
    const fs::path log = out.Path() / (name + ".txt");
    const fs::path save = out.Path() / (name + ".sav");
    const int code = sceneplay::RunDriver(
        "--root '" + root.Path().string() + "' --out '" + (out.Path() / name).string() +
            "' --war old_ruins --seed 2 --frames 2000 --save '" + save.string() + "' " + drawing,
        log);
    Run run{testsupport::ReadBytes(log), ""};
    EXPECT_EQ(code, 0) << run.log;
    run.save = testsupport::ReadBytes(save);
    return run;
  }

  testsupport::TempDir root, out;
};

TEST_P(DrawnOrNotRunTest, ASeededBattleEndsAlike) {
  const Drawing& drawing = GetParam();
  const Run undrawn = Play("undrawn", "");
  const Run drawn = Play(drawing.name, drawing.option);
  ASSERT_NE(WarLines(undrawn.log).find("driver: war over: gald took old_ruins"), std::string::npos)
      << undrawn.log;
  EXPECT_EQ(WarLines(drawn.log), WarLines(undrawn.log));
  const SaveComparison saves = CompareSaves(undrawn.save, drawn.save);
  EXPECT_TRUE(saves.same) << saves.difference;
  const int framesDrawn = FramesDrawn(drawn.log);
  EXPECT_GE(framesDrawn, drawing.fewestDrawn) << drawn.log;
  EXPECT_LE(framesDrawn, drawing.mostDrawn) << drawn.log;
}

INSTANTIATE_TEST_SUITE_P(Drawings, DrawnOrNotRunTest,
                         testing::Values(Drawing{"every_frame", "--draw-all", 700, 900},
                                         Drawing{"every_other_frame", "--draw-every 2", 350, 450},
                                         Drawing{"random_frames", "--draw-skip 11", 300, 500}),
                         [](const testing::TestParamInfo<Drawing>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
