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

int RunDriver(const std::string& arguments, const fs::path& log) {
  const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                              DRIVER_PATH + "' " + arguments + " >'" + log.string() + "' 2>&1";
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
  const fs::path input = out.Path() / "input.txt";
  std::ofstream(input) << "# press escape\n3 keydown escape\n";
  const fs::path log = out.Path() / "log.txt";
  const int code = RunDriver("--root '" + root.Path().string() + "' --frames 50 --input '" +
                                 input.string() + "' --out '" + out.Path().string() + "'",
                             log);
  EXPECT_EQ(code, 0) << testsupport::ReadBytes(log);
  EXPECT_NE(testsupport::ReadBytes(log).find("ended after 3 of 50"), std::string::npos)
      << testsupport::ReadBytes(log);
  EXPECT_FALSE(fs::exists(out.Path() / "frame_000050.png"));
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
