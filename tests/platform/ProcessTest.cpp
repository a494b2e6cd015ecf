/*
 * Checks that the process list includes the test itself, and that a program can end other running
 * copies of its own file while sparing itself and a same-named copy elsewhere. Each probe is a
 * child process whose standard output comes back through a pipe: Start spawns it, ReadLine waits
 * for its report, and Finish ends whatever has not been reaped.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/sys/Process.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// One started copy of the probe with a pipe from its standard output.
struct Probe {
  pid_t pid = 0;
  FILE* out = nullptr;
};

Probe Start(const fs::path& program, const char* mode) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  const std::string path = program.string();
  char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(mode), nullptr};
  Probe probe;
  // On failure the pid is unspecified, so it is set to 0, which Finish and the asserts take as not
  // started.
  if (posix_spawn(&probe.pid, path.c_str(), &actions, nullptr, argv, environ) != 0) probe.pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must go, or ReadLine would wait forever for the end of file of a probe
  // that died without a word.
  close(fds[1]);
  probe.out = fdopen(fds[0], "r");
  return probe;
}

std::string ReadLine(const Probe& probe) {
  char line[64] = {};
  if (probe.out == nullptr || std::fgets(line, sizeof line, probe.out) == nullptr) return {};
  std::string text = line;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Ends and reaps a probe this test started, unless it has been reaped.
void Finish(Probe& probe) {
  if (probe.pid > 0) {
    kill(probe.pid, SIGKILL);
    waitpid(probe.pid, nullptr, 0);
    probe.pid = 0;
  }
  if (probe.out) std::fclose(probe.out);
  probe.out = nullptr;
}

TEST(ProcessTest, TheCurrentProcessIsListedWithItsProgramFile) {
  const std::string self = platform::CurrentExecutablePath();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
  bool found = false;
  for (const auto& process : platform::ListProcesses()) {
    if (process.pid == getpid()) {
      found = true;
      EXPECT_EQ(process.executable, self);
      EXPECT_EQ(process.uid, getuid());
    }
  }
  EXPECT_TRUE(found);
}

TEST(ProcessTest, OnlyCopiesOfTheSameProgramFileAreEnded) {
  TempDir temp;
  const fs::path here = temp.MakeDir("game") / "game";
  const fs::path there = temp.MakeDir("other") / "game";  // same file name, other folder
  fs::copy_file(INSTANCE_PROBE_PATH, here);
  fs::copy_file(INSTANCE_PROBE_PATH, there);

  Probe first = Start(here, "wait");
  Probe second = Start(here, "wait");
  Probe elsewhere = Start(there, "wait");
  ASSERT_GT(first.pid, 0);
  ASSERT_GT(second.pid, 0);
  ASSERT_GT(elsewhere.pid, 0);
  // Each is running its program once it has said so.
  EXPECT_EQ(ReadLine(first), "ready");
  EXPECT_EQ(ReadLine(second), "ready");
  EXPECT_EQ(ReadLine(elsewhere), "ready");

  // Started from the same file as first and second, the killer reports 2: itself and the copy in
  // the other folder are not counted.
  Probe killer = Start(here, "kill");
  EXPECT_EQ(ReadLine(killer), "2");
  int status = 0;
  ASSERT_EQ(waitpid(killer.pid, &status, 0), killer.pid);
  // Already reaped: with the pid at 0, Finish sends no signal to a number the system may have
  // given to another process.
  killer.pid = 0;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the killer must survive itself";

  for (Probe* ended : {&first, &second}) {
    ASSERT_EQ(waitpid(ended->pid, &status, 0), ended->pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ended->pid = 0;
  }
  // With WNOHANG, 0 means the child exists but has not changed state, so it still runs.
  EXPECT_EQ(waitpid(elsewhere.pid, &status, WNOHANG), 0)
      << "a copy in another folder is left alone";

  for (Probe* probe : {&first, &second, &elsewhere, &killer}) Finish(*probe);
}

}  // namespace
