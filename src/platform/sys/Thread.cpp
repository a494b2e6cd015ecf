/*
 * Runs a function on a pthread with a chosen stack size and joins it in the destructor at the
 * latest.
 */
#include "platform/sys/Thread.h"

#include <limits.h>

#include <algorithm>
#include <utility>

namespace platform {

Thread::~Thread() {
  Join();
}

bool Thread::Start(std::size_t stackBytes, std::function<void()> body) {
  // A thread whose body has returned still counts as started until Join.
  if (started_) return false;
  body_ = std::move(body);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  const std::size_t least = PTHREAD_STACK_MIN;
  bool made = pthread_attr_setstacksize(&attributes, std::max(stackBytes, least)) == 0;
  // The new thread reads body_ through this, so body_ is set beforehand and stays untouched until
  // the join.
  made = made && pthread_create(&handle_, &attributes, &Thread::Run, this) == 0;
  pthread_attr_destroy(&attributes);
  if (!made) {
    body_ = nullptr;
    return false;
  }
  started_ = true;
  return true;
}

void Thread::Join() {
  if (!started_) return;
  pthread_join(handle_, nullptr);
  started_ = false;
  body_ = nullptr;
}

// An exception that leaves the body ends the program here through std::terminate.
void* Thread::Run(void* self) noexcept {
  static_cast<Thread*>(self)->body_();
  return nullptr;
}

std::size_t CurrentThreadStackBytes() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  std::size_t bytes = 0;
  if (pthread_attr_getstacksize(&attributes, &bytes) != 0) bytes = 0;
  pthread_attr_destroy(&attributes);
  return bytes;
}

}  // namespace platform
