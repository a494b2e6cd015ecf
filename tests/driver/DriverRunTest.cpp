// Runs the headless driver as a program on a copy of the bundled default
// scenario: it starts the engine, runs its frames, writes screenshots and
// ends with exit code 0; a start-up failure gives a non-zero exit.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

}  // namespace
