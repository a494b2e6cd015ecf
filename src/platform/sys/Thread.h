#pragma once

// A thread of the engine's own, started with a stack of the size its work
// needs. A thread's stack is address space reserved for the thread's whole
// life; the system's default is the process's stack limit (8 MiB on most
// machines, 2 MiB when the limit is unlimited), whatever the thread runs.
//
// Unlike std::thread, a thread the system cannot give (no address space
// or no thread left) is not an exception: Start says so, and the caller
// does without.

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace platform {

class Thread {
 public:
  Thread() = default;
  // Joins a thread still running.
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Runs body on a new thread whose stack holds stackBytes (at least the
  // system's least). False, with nothing started, when no thread could be
  // made, or one started here has not been joined. The body must not throw.
  bool Start(std::size_t stackBytes, std::function<void()> body);
  bool Joinable() const { return started_; }
  // Waits for the thread to end; nothing when none runs.
  void Join();

 private:
  static void* Run(void* self) noexcept;

  std::function<void()> body_;
  pthread_t handle_{};
  bool started_ = false;
};

// The calling thread's stack: its size in bytes, the guard page left out
// (0 if the system does not tell).
std::size_t CurrentThreadStackBytes();

}  // namespace platform
