#include "platform/sys/ThreadReservations.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace platform {

void BoundThreadReservations() {
  if (std::getenv("MALLOC_ARENA_MAX") == nullptr) mallopt(M_ARENA_MAX, kMostMallocArenas);
  // Mesa's llvmpipe reads it when the renderer is made; other drivers
  // ignore it. Set while the process has one thread (setenv is not safe
  // beside threads that read the environment).
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::string threads = std::to_string(std::min(cores, kMostRendererThreads));
  setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

}  // namespace platform
