// The driver as a program asked to close (SIGTERM) while it runs. A frame
// that returns lets the main loop honour the request and the program close
// in order (exit 0, the run's report written); a frame that never returns
// (--stall) is ended by the close guard with the exit code the run would
// have had. Only generous bounds of wall time are asserted; the guard's
// timing itself is tested against its clock (tests/platform, tests/app).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/Fixtures.h"
#include "support/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The driver started with its output (both streams) into the log.
pid_t StartDriver(const std::vector<std::string>& arguments, const fs::path& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<std::string> words{DRIVER_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, DRIVER_PATH, &actions, nullptr, argv.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits until the log holds the text; false when the program ended first or
// a generous time passed.
bool WaitForLine(pid_t pid, const fs::path& log, const std::string& text) {
  const auto giveUp = Clock::now() + std::chrono::minutes(3);
  while (Clock::now() < giveUp) {
    if (testsupport::ReadBytes(log).find(text) != std::string::npos) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

struct Ended {
  int code = -1;  // the exit code; -1 when killed by a signal or not ended
  std::chrono::milliseconds took{0};
};

// Sends SIGTERM and waits for the program to end (killed after a minute).
Ended Terminate(pid_t pid) {
  const auto sent = Clock::now();
  kill(pid, SIGTERM);
  Ended ended;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (Clock::now() - sent > std::chrono::minutes(1)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return ended;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ended.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  if (WIFEXITED(status)) ended.code = WEXITSTATUS(status);
  return ended;
}

class CloseRunTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"a_default", "a_system"}) {
      testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
    }
  }
  std::vector<std::string> Options(std::vector<std::string> more) {
    std::vector<std::string> all{"--root", root.Path().string(), "--out", out.Path().string()};
    all.insert(all.end(), more.begin(), more.end());
    return all;
  }
  testsupport::TempDir root;
  testsupport::TempDir out;
};

// On the title, whose frames cost a few milliseconds: on a busy machine a
// watched game's first frames took longer than the guard's bound (which
// then ends the program, as the next test checks).
TEST_F(CloseRunTest, ARequestBetweenFramesClosesInOrder) {
  const fs::path log = out.Path() / "log.txt";
  const pid_t pid = StartDriver(Options({"--frames", "1000000", "--shot-at", "40"}), log);
  ASSERT_NE(pid, 0);
  const auto giveUp = Clock::now() + std::chrono::minutes(3);
  while (!fs::exists(out.Path() / "frame_000040.png") && Clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(fs::exists(out.Path() / "frame_000040.png")) << testsupport::ReadBytes(log);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const Ended ended = Terminate(pid);
  const std::string text = testsupport::ReadBytes(log);
  std::printf("closed in order %lld ms after SIGTERM\n",
              static_cast<long long>(ended.took.count()));
  EXPECT_EQ(ended.code, 0) << text;
  EXPECT_NE(text.find("of 1000000 frames"), std::string::npos) << text;
  EXPECT_EQ(text.find("close: ended"), std::string::npos) << text;
}

// A frame that never returns: the guard ends the program, with 0 or with
// the code the run had come to (3: a screenshot could not be written).
TEST_F(CloseRunTest, AFrameThatNeverReturnsIsEndedByTheGuard) {
  const fs::path blocked = out.Write("file", "not a folder");
  const struct {
    const char* what;
    std::vector<std::string> options;
    int code;
  } cases[] = {
      {"a watched game", {"--watch", "--frames", "1000", "--stall", "5"}, 0},
      {"a shot not written",
       {"--frames", "1000", "--shot-at", "2", "--stall", "4", "--out", (blocked / "x").string()},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path log = out.Path() / "log.txt";
    const pid_t pid = StartDriver(Options(c.options), log);
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(WaitForLine(pid, log, "stalls")) << testsupport::ReadBytes(log);
    const Ended ended = Terminate(pid);
    const std::string text = testsupport::ReadBytes(log);
    std::printf("%s: ended %lld ms after SIGTERM\n", c.what,
                static_cast<long long>(ended.took.count()));
    EXPECT_EQ(ended.code, c.code) << text;
    EXPECT_NE(text.find("close: ended"), std::string::npos) << text;
    // Generous: the guard's own bound is a second.
    EXPECT_LT(ended.took, std::chrono::seconds(20));
  }
}

}  // namespace
