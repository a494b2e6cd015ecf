#pragma once

// The last resort behind a close request (CloseRequest.h). A request is
// honoured by the frame loop between two frames (or by the loading between
// two steps), and the program then closes in order: it releases what it
// holds and returns from main. A frame that draws for seconds, a library
// call that does not return or a slow release would hold the request. The
// guard ends the process when the program has not begun its orderly close
// (NoteOrderlyClose) kCloseGuardMs after the request, or has not ended
// kCloseGuardExitMs after it. It ends it as a normal close ends it: with
// the exit code the run would return (SetCloseExitCode), with no file half
// written (a file being written then is waited for, at most
// kCloseGuardWriteWaitMs, and no new one is begun; saves go through a
// temporary file renamed over the old one anyway), and with the standard
// output flushed. A normal close writes no file after its main loop, so
// nothing else is lost (the driver's report on standard error is).

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/sys/Thread.h"

namespace platform {

// When the guard ends the process, after the request: before the orderly
// close has begun, and during it; and how much longer it waits for a file
// being written then. The measured costs of a normal close are in NOTES.md
// ("Start-up and loading").
inline constexpr std::int64_t kCloseGuardMs = 800;
inline constexpr std::int64_t kCloseGuardExitMs = 1700;
inline constexpr std::int64_t kCloseGuardWriteWaitMs = 150;

// The program has left its main loop (or its loading) and closes in order.
void NoteOrderlyClose();
bool OrderlyCloseBegun();
// Back to a run that has not begun to close and would end with 0 (a new
// run of the engine in the same process; a test).
void ResetCloseGuardState();

// The exit code the guard ends with: what the run would return if it
// closed now (0 unless a failure is being shown).
void SetCloseExitCode(int code);
int CloseExitCode();

// What the guard does at a moment (close clock), given when the request
// came, whether the orderly close has begun and whether a file is being
// written: end the process, or look again after waitMs.
struct CloseGuardStep {
  bool end = false;
  std::int64_t waitMs = 0;
};
CloseGuardStep DecideCloseGuard(std::int64_t requestTime, std::int64_t now, bool orderly,
                                bool writing);

// Held while a file is written. Once the guard is about to end the process
// no new write begins: the writer waits, and the process ends.
class FileWriteScope {
 public:
  FileWriteScope();
  ~FileWriteScope();
  FileWriteScope(const FileWriteScope&) = delete;
  FileWriteScope& operator=(const FileWriteScope&) = delete;
};

// The guard on its own thread: it sleeps until a request is noted, then
// decides by the close clock. The ending is given (a test records it; the
// program's never returns); after it the thread ends.
class CloseGuard {
 public:
  using Ending = std::function<void(int code, std::int64_t lateMs)>;
  explicit CloseGuard(Ending ending);
  // Stops the thread (a guard that has ended has stopped already).
  ~CloseGuard();
  CloseGuard(const CloseGuard&) = delete;
  CloseGuard& operator=(const CloseGuard&) = delete;

  // Whether the thread could be started (a pipe and a thread made).
  bool Start();

 private:
  void Run();
  // Waits for a wake-up at most timeoutMs (-1: for good); false once the
  // guard is told to stop.
  bool Wait(std::int64_t timeoutMs);
  void ClosePipe();

  Ending ending_;
  int pipe_[2] = {-1, -1};
  std::atomic<bool> stopping_{false};
  Thread thread_;
};

// The program's guard, for the rest of the process (the game program and
// the headless driver start it first thing): the termination signals are
// installed, and an unhonoured request ends the process with a line on
// standard error.
void StartCloseGuard();

}  // namespace platform
