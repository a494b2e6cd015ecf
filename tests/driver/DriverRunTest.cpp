// Runs the headless driver as a program on a copy of the bundled default
// scenario: it starts the engine, runs its frames, writes screenshots and
// ends with exit code 0; a start-up failure gives a non-zero exit.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ScenePlay.h"
#include "platform/gdi/ImageDecoder.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs the driver with the given environment settings in front (by default
// the headless drivers asked for, as the tests' own environment does).
int RunDriver(const std::string& arguments, const fs::path& log,
              const std::string& environment = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy") {
  const std::string command = "env " + environment + " '" + DRIVER_PATH + "' " + arguments + " >'" +
                              log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DriverRunTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"a_default", "a_system"}) {
      testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
    }
  }
  // Runs the driver on the root with an input file holding the given lines
  // and the given further options; returns what it wrote.
  std::string RunWithInput(const std::string& lines, const std::string& options, int& code) {
    const fs::path input = out.Path() / "input.txt";
    std::ofstream(input) << lines;
    const fs::path log = out.Path() / "log.txt";
    code = RunDriver("--root '" + root.Path().string() + "' --input '" + input.string() +
                         "' --out '" + out.Path().string() + "' " + options,
                     log);
    return testsupport::ReadBytes(log);
  }

  testsupport::TempDir root;
  testsupport::TempDir out;
};

TEST_F(DriverRunTest, RunsTheFramesAndWritesScreenshots) {
  const fs::path log = out.Path() / "log.txt";
  const int code = RunDriver("--root '" + root.Path().string() +
                                 "' --frames 12 --shot-every 5 --out '" + out.Path().string() + "'",
                             log);
  EXPECT_EQ(code, 0) << testsupport::ReadBytes(log);
  for (const char* name : {"frame_000005.png", "frame_000010.png", "frame_000012.png"}) {
    const std::string png = testsupport::ReadBytes(out.Path() / name);
    EXPECT_EQ(png.substr(0, 4), "\x89PNG") << name;
  }
  EXPECT_FALSE(fs::exists(out.Path() / "frame_000011.png"));
}

// A range that reaches far past the run shoots the frames the run reaches;
// listed frame by frame it had taken gigabytes before the first frame.
TEST_F(DriverRunTest, ShotAtARangeReachingPastTheRunShootsTheFramesReached) {
  const fs::path log = out.Path() / "log.txt";
  const int code =
      RunDriver("--root '" + root.Path().string() + "' --frames 4 --shot-at 2-2147483647 --out '" +
                    out.Path().string() + "'",
                log);
  EXPECT_EQ(code, 0) << testsupport::ReadBytes(log);
  for (const char* name : {"frame_000002.png", "frame_000003.png", "frame_000004.png"}) {
    EXPECT_TRUE(fs::exists(out.Path() / name)) << name;
  }
  EXPECT_FALSE(fs::exists(out.Path() / "frame_000001.png"));
}

TEST_F(DriverRunTest, EscapeFromTheInputFileEndsTheProgramEarly) {
  const struct {
    const char* lines;
    const char* note;
  } cases[] = {
      {"# press escape\n3 keydown escape\n", "ended after 3 of 50"},
      // The README's example: pressed and let go in one frame, still seen.
      {"30 keydown escape\n30 keyup escape\n", "ended after 30 of 50"},
  };
  for (const auto& c : cases) {
    int code = -1;
    const std::string log = RunWithInput(c.lines, "--frames 50", code);
    EXPECT_EQ(code, 0) << log;
    EXPECT_NE(log.find(c.note), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(out.Path() / "frame_000050.png"));
  }
}

// Escape closes the game on the strategy map and in a battle as on the
// title (README.md says so): a watched game's map, its panels told at the
// frame before, and a war's battle under way.
TEST_F(DriverRunTest, EscapeClosesTheStrategyMapAndABattle) {
  const struct {
    const char* options;
    const char* before;  // what the log shows of the screen before Escape
  } cases[] = {
      {"--watch --frames 700 --shot-at 599", "panels at frame 599,"},
      {"--war ice_hill --attacker gald --frames 700", "war: the battle scene from frame"},
  };
  for (const auto& c : cases) {
    int code = -1;
    const std::string log = RunWithInput("600 keydown escape\n", c.options, code);
    EXPECT_EQ(code, 0) << log;
    EXPECT_NE(log.find(c.before), std::string::npos) << log;
    EXPECT_NE(log.find("ended after 600 of 700"), std::string::npos) << log;
    EXPECT_EQ(log.find("battle ended"), std::string::npos) << log;
  }
}

TEST_F(DriverRunTest, HelpPrintsTheUsageAndSucceeds) {
  const fs::path log = out.Path() / "log.txt";
  EXPECT_EQ(RunDriver("--help 2>/dev/null", log), 0);
  const std::string usage = testsupport::ReadBytes(log);
  EXPECT_EQ(usage.rfind("usage: driver --root DIR", 0), 0u) << usage;
  for (const char* option :
       {"--frames N", "--seed S", "--shot-every K", "--out DIR", "--input FILE"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

TEST_F(DriverRunTest, RunsHeadlessWithoutBeingToldTo) {
  const fs::path log = out.Path() / "log.txt";
  const int code = RunDriver(
      "--root '" + root.Path().string() + "' --frames 2 --out '" + out.Path().string() + "'", log,
      "-u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(code, 0) << testsupport::ReadBytes(log);
  EXPECT_TRUE(fs::exists(out.Path() / "frame_000002.png"));
}

// By default only the frames shot are drawn (here the last); with
// --draw-all every frame is, and the last is shot as before.
TEST_F(DriverRunTest, DrawAllDrawsEveryFrameAndStillShootsTheLast) {
  for (const bool all : {false, true}) {
    const fs::path log = out.Path() / "log.txt";
    const int code = RunDriver("--root '" + root.Path().string() + "' --frames 30 --out '" +
                                   out.Path().string() + "'" + (all ? " --draw-all" : ""),
                               log);
    const std::string text = testsupport::ReadBytes(log);
    EXPECT_EQ(code, 0) << text;
    EXPECT_EQ(text.find("drew 30 frames") != std::string::npos, all) << text;
    EXPECT_TRUE(fs::exists(out.Path() / "frame_000030.png"));
    EXPECT_FALSE(fs::exists(out.Path() / "frame_000029.png"));
  }
}

// Two scenario folders: the list shows a_default's row first, then "zz".
class DriverScenarioListTest : public DriverRunTest {
 protected:
  void SetUp() override {
    DriverRunTest::SetUp();
    testsupport::CopyTree(root.Path() / "a_default/script", root.Path() / "zz/script");
  }
};

TEST_F(DriverScenarioListTest, WithoutAChoiceTheDriverFailsInsteadOfWaiting) {
  // No input at all, and a single click that only selects a row.
  for (const char* lines : {"", "0 mousemove 300 190\n0 mousedown left\n0 mouseup left\n"}) {
    int code = -1;
    const std::string log = RunWithInput(lines, "--frames 3", code);
    EXPECT_EQ(code, 2) << lines;
    EXPECT_NE(log.find("the scenario list waits for a choice"), std::string::npos) << log;
  }
}

// The rows as the README gives them: the list's corner at (280, 160) in the
// driver's 960 x 720 window, rows 20 pixels high from y = 161.
TEST_F(DriverScenarioListTest, AFrameZeroDoubleClickPicksTheRow) {
  int code = -1;
  const std::string log = RunWithInput(
      "0 mousemove 300 190\n0 mousedown left\n0 mouseup left\n0 mousedown left 2\n"
      "0 mouseup left\n",
      "--frames 3", code);
  EXPECT_EQ(code, 0) << log;
  EXPECT_NE(log.find("zzでよろしいですか？ [yes]"), std::string::npos) << log;
}

TEST_F(DriverRunTest, NoScenarioFolderFailsWithTheMessage) {
  fs::remove_all(root.Path() / "a_default");
  const fs::path log = out.Path() / "log.txt";
  const int code = RunDriver("--root '" + root.Path().string() + "' --frames 3", log);
  EXPECT_NE(code, 0);
  EXPECT_NE(testsupport::ReadBytes(log).find("シナリオフォルダが存在しません"), std::string::npos)
      << testsupport::ReadBytes(log);
}

// The pixel at (x, y) of a screenshot.
std::uint32_t PixelAt(const platform::Bitmap& shot, int x, int y) {
  return const_cast<platform::Bitmap&>(shot).Pixels()[y * shot.Width() + x] & 0xFFFFFF;
}

platform::BitmapPtr ReadShot(const fs::path& file) {
  const std::string bytes = testsupport::ReadBytes(file);
  return platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST_F(DriverRunTest, ShootsTheLoadingScreenAndStartsANewGame) {
  const fs::path log = out.Path() / "log.txt";
  const fs::path save = out.Path() / "world.sav";
  const int code =
      RunDriver("--root '" + root.Path().string() + "' --frames 2 --shot-every 2 --out '" +
                    out.Path().string() + "' --new-game altea --save '" + save.string() + "'",
                log);
  const std::string text = testsupport::ReadBytes(log);
  EXPECT_EQ(code, 0) << text;
  // Thirteen territories on the map and the guild of politics and camps.
  EXPECT_NE(text.find("world: scenario frontier, 5 powers, 14 spots"), std::string::npos) << text;
  EXPECT_NE(text.find("player altea, hero lisette"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(save));

  // One shot per step of the loading, each with its percentage.
  const char* steps[] = {"loading_00_000.png", "loading_01_025.png", "loading_02_050.png",
                         "loading_03_060.png"};
  for (const char* name : steps) EXPECT_TRUE(fs::exists(out.Path() / name)) << name;
  platform::BitmapPtr shot = ReadShot(out.Path() / "loading_02_050.png");
  ASSERT_TRUE(shot);
  const int w = shot->Width(), h = shot->Height();
  // The picture in the middle is not black; the strip along the bottom is
  // black with white text in it.
  EXPECT_NE(PixelAt(*shot, w / 2, h / 2 - 100), 0u);
  int white = 0, black = 0;
  for (int y = h - 96; y < h; ++y) {
    for (int x = w / 2 - 400; x < w / 2 + 400; ++x) {
      const std::uint32_t p = PixelAt(*shot, x, y);
      white += p == 0xFFFFFF;
      black += p == 0;
    }
  }
  EXPECT_GT(white, 200);
  EXPECT_GT(black, 800 * 96 / 2);
}

TEST_F(DriverRunTest, LoadsASaveAndRefusesADamagedOneLeavingItAlone) {
  const fs::path log = out.Path() / "log.txt";
  const fs::path save = out.Path() / "world.sav";
  const std::string base =
      "--root '" + root.Path().string() + "' --frames 1 --out '" + out.Path().string() + "' ";
  ASSERT_EQ(RunDriver(base + "--new-game gald --save '" + save.string() + "'", log), 0)
      << testsupport::ReadBytes(log);
  EXPECT_EQ(RunDriver(base + "--load '" + save.string() + "'", log), 0)
      << testsupport::ReadBytes(log);
  EXPECT_NE(testsupport::ReadBytes(log).find("player gald, hero varkas"), std::string::npos)
      << testsupport::ReadBytes(log);

  const std::string whole = testsupport::ReadBytes(save);
  const fs::path bad = out.Path() / "bad.sav";
  std::ofstream(bad, std::ios::binary) << whole.substr(0, whole.size() / 2);
  EXPECT_EQ(RunDriver(base + "--load '" + bad.string() + "'", log), 4);
  EXPECT_NE(testsupport::ReadBytes(log).find("このデータは不正です"), std::string::npos)
      << testsupport::ReadBytes(log);
  EXPECT_EQ(testsupport::ReadBytes(bad), whole.substr(0, whole.size() / 2));
}

// Nobody at the controls: twenty turns of the default scenario run, the
// automatic save after the last one loads back at turn 20. The computer
// powers' wars march, their battles are decided, powers fall and the
// notices close by themselves: the twenty turns take about 16,000 frames
// (cheap, as no frame is drawn unless shot).
TEST_F(DriverRunTest, WatchesTwentyTurnsAndTheAutomaticSaveLoadsBack) {
  const fs::path log = out.Path() / "log.txt";
  const std::string base =
      "--root '" + root.Path().string() + "' --out '" + out.Path().string() + "' ";
  // Twenty turns take about 16,000 frames: the computer powers' wars are
  // fought in the simulation window on the map (the castle battles as
  // mazes, broken walls freeing their tiles).
  ASSERT_EQ(RunDriver(base + "--frames 20000 --watch --turns 20", log), 0)
      << testsupport::ReadBytes(log);
  const std::string watched = testsupport::ReadBytes(log);
  EXPECT_NE(watched.find("player -, hero -, turn 0"), std::string::npos) << watched;
  EXPECT_NE(watched.find("watched 20 turns"), std::string::npos) << watched;
  const fs::path autoSave = root.Path() / "a_default" / "auto.sav";
  ASSERT_TRUE(fs::exists(autoSave));

  EXPECT_EQ(RunDriver(base + "--frames 2 --load '" + autoSave.string() + "'", log), 0)
      << testsupport::ReadBytes(log);
  EXPECT_NE(testsupport::ReadBytes(log).find("player -, hero -, turn 20"), std::string::npos)
      << testsupport::ReadBytes(log);

  // Watched on from the save, the game goes on as the saved one would: no
  // peaceful ending right after the load (six turns in about 5,700 frames);
  // --turns counts the turns after the loaded one.
  const fs::path kept = out.Path() / "turn20.sav";
  fs::copy_file(autoSave, kept);
  ASSERT_EQ(
      RunDriver(base + "--frames 9000 --watch --load '" + kept.string() + "' --turns 6", log), 0)
      << testsupport::ReadBytes(log);
  const std::string resumed = testsupport::ReadBytes(log);
  EXPECT_NE(resumed.find("player -, hero -, turn 20"), std::string::npos) << resumed;
  EXPECT_NE(resumed.find("watched 6 turns"), std::string::npos) << resumed;
  EXPECT_NE(resumed.find("turn 26; wars"), std::string::npos) << resumed;
}

// The watched game goes through the game's own world scene: the map
// picture at 1:1, as the game shows it. The computer powers' diplomacy
// moves the view to the powers it concerns, so the view's origin is found
// in the picture rather than known.
TEST_F(DriverRunTest, AWatchedGameShowsTheStrategyMap) {
  const fs::path log = out.Path() / "log.txt";
  ASSERT_EQ(RunDriver("--root '" + root.Path().string() + "' --out '" + out.Path().string() +
                          "' --frames 120 --watch",
                      log),
            0)
      << testsupport::ReadBytes(log);
  const platform::BitmapPtr shot = ReadShot(out.Path() / "frame_000120.png");
  const platform::BitmapPtr world = ReadShot(root.Path() / "a_default" / "image" / "world.png");
  ASSERT_TRUE(shot && world);
  const auto origin = sceneplay::MapOrigin(shot, world);
  ASSERT_TRUE(origin.has_value());
  EXPECT_EQ(PixelAt(*shot, 10, 10), PixelAt(*world, 10 + origin->first, 10 + origin->second));
}

TEST_F(DriverRunTest, AScriptErrorInTheScenariosStatementsEndsAWatchAsTheGameDoes) {
  const fs::path script = root.Path() / "a_default" / "script" / "main" / "scenario.dat";
  std::string bytes = testsupport::ReadBytes(script);
  const std::string first = "showSpot(altea_castle)";
  const auto at = bytes.find(first);
  ASSERT_NE(at, std::string::npos);
  bytes.insert(at + first.size(), "\n\tshowSpot()");
  std::ofstream(script, std::ios::binary) << bytes;
  const fs::path log = out.Path() / "log.txt";
  EXPECT_EQ(RunDriver("--root '" + root.Path().string() + "' --out '" + out.Path().string() +
                          "' --frames 120 --watch",
                      log),
            1)
      << testsupport::ReadBytes(log);
  EXPECT_NE(testsupport::ReadBytes(log).find("引数の個数が間違ってます"), std::string::npos)
      << testsupport::ReadBytes(log);
}

TEST_F(DriverRunTest, AWatchStopsAtItsFramesBeforeItsTurns) {
  const fs::path log = out.Path() / "log.txt";
  ASSERT_EQ(RunDriver("--root '" + root.Path().string() + "' --out '" + out.Path().string() +
                          "' --frames 30 --watch --turns 20",
                      log),
            0)
      << testsupport::ReadBytes(log);
  const std::string text = testsupport::ReadBytes(log);
  EXPECT_NE(text.find("in 30 frames"), std::string::npos) << text;
  EXPECT_EQ(text.find("watched 20 turns"), std::string::npos) << text;
}

TEST_F(DriverRunTest, AScriptSyntaxErrorStopsTheStart) {
  std::ofstream(root.Path() / "a_default/script/main/zz_broken.dat") << "unit broken \n";
  const fs::path log = out.Path() / "log.txt";
  const int code = RunDriver(
      "--root '" + root.Path().string() + "' --frames 2 --out '" + out.Path().string() + "'", log);
  EXPECT_NE(code, 0) << testsupport::ReadBytes(log);
  EXPECT_NE(testsupport::ReadBytes(log).find("zz_broken.dat"), std::string::npos)
      << testsupport::ReadBytes(log);
  EXPECT_FALSE(fs::exists(out.Path() / "frame_000002.png"));
}

TEST_F(DriverRunTest, AScriptFileNamedWithControlBytesIsNamedEscaped) {
  // A name that, written raw, sets the terminal's title and resets it.
  const std::string name =
      "zz_\x1b]0;owned\x07\x1b"
      "c.dat";
  std::ofstream(root.Path() / "a_default/script/main" / name) << "unit broken \n";
  const fs::path log = out.Path() / "log.txt";
  const int code = RunDriver(
      "--root '" + root.Path().string() + "' --frames 2 --out '" + out.Path().string() + "'", log);
  const std::string text = testsupport::ReadBytes(log);
  EXPECT_NE(code, 0) << text;
  EXPECT_NE(text.find("zz_\\x1b]0;owned\\x07\\x1bc.dat"), std::string::npos) << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\x07'), std::string::npos);
}

}  // namespace
