/*
 * Moves a function from any thread to the one that started video and blocks the caller until it
 * has run there. RunOnMainThread queues an item, wakes the pump and waits on the item's future.
 * RunMainThreadWork takes items in order and settles each promise, with the result or with the
 * exception.
 */
#include "platform/window/MainThread.h"

#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <thread>

#include "platform/window/Window.h"
#include "platform/window/WindowNative.h"

namespace platform {

namespace {

// The queue holds bare pointers to these; each lives on the stack of a caller blocked in
// RunOnMainThread.
struct Work {
  const std::function<void()>* work;
  std::promise<void> done;
};

struct MainThreadState {
  std::mutex lock;
  std::deque<Work*> queue;
  std::thread::id mainThread;
  bool known = false;
};

MainThreadState& TheMainThreadState() {
  static MainThreadState state;
  return state;
}

}  // namespace

namespace detail {

// Called by InitVideo and ShutdownVideo.
void SetMainThread(bool started) {
  MainThreadState& state = TheMainThreadState();
  std::lock_guard guard(state.lock);
  state.known = started;
  state.mainThread = std::this_thread::get_id();
}

}  // namespace detail

bool IsMainThread() {
  MainThreadState& state = TheMainThreadState();
  std::lock_guard guard(state.lock);
  // Until SetMainThread(true) has run, every thread counts as the main one.
  return !state.known || state.mainThread == std::this_thread::get_id();
}

void RunOnMainThread(const std::function<void()>& work) {
  if (IsMainThread() || !VideoStarted()) {
    work();
    return;
  }
  Work item{&work, {}};
  std::future<void> done = item.done.get_future();
  {
    MainThreadState& state = TheMainThreadState();
    std::lock_guard guard(state.lock);
    state.queue.push_back(&item);
  }
  detail::WakePump();
  done.get();  // rethrows what the work threw
}

void RunMainThreadWork() {
  MainThreadState& state = TheMainThreadState();
  for (;;) {
    Work* item = nullptr;
    {
      std::lock_guard guard(state.lock);
      if (state.queue.empty()) return;
      item = state.queue.front();
      state.queue.pop_front();
    }
    // The lock is released here, so work may call IsMainThread, which takes the same non-recursive
    // mutex.
    try {
      (*item->work)();
      item->done.set_value();
    } catch (...) {
      item->done.set_exception(std::current_exception());
    }
  }
}

}  // namespace platform
