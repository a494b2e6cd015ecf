#pragma once

// Runs a program in a child process without a display or a sound card (the
// drivers the test suite uses) and tells what it took: its peak resident
// memory (a process's peak can be read only once, at its end), its CPU
// times, the wall time and how it ended. For the benchmarks that play the
// headless driver.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace benchsupport {

struct ChildRun {
  bool started = false;
  // The exit code, or 1000 + the signal that ended it.
  int exit = -1;
  double peakMegabytes = 0;
  double wallSeconds = 0;
  double userSeconds = 0;
  double systemSeconds = 0;
  // From the SIGTERM sent to the end, when one was sent.
  double termSeconds = 0;
};

inline double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// words[0] is the program. Its output and errors go to log (none: the
// benchmark's own); with termAfter > 0 it is sent SIGTERM that many seconds
// after it started.
inline ChildRun RunChild(std::vector<std::string> words, const std::string& log = {},
                         double termAfter = 0) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!log.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  ChildRun run;
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  run.started = true;
  std::chrono::steady_clock::time_point sent;
  if (termAfter > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(termAfter));
    sent = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
  }
  int status = 0;
  rusage used{};
  if (wait4(pid, &status, 0, &used) != pid) return run;
  const auto end = std::chrono::steady_clock::now();
  run.wallSeconds = std::chrono::duration<double>(end - start).count();
  if (termAfter > 0) run.termSeconds = std::chrono::duration<double>(end - sent).count();
  run.peakMegabytes = static_cast<double>(used.ru_maxrss) / 1024.0;  // KB on Linux
  run.userSeconds = Seconds(used.ru_utime);
  run.systemSeconds = Seconds(used.ru_stime);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  return run;
}

}  // namespace benchsupport
