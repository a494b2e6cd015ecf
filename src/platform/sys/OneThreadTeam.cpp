/*
 * Narrows the calling thread's OpenMP team to one in the constructor and puts the former size back
 * in the destructor, through two functions looked up by name at run time.
 */
#include "platform/sys/OneThreadTeam.h"

#include <dlfcn.h>

namespace platform {

namespace {

using SetThreads = void (*)(int);
using GetThreads = int (*)();

struct Runtime {
  SetThreads set = nullptr;
  GetThreads get = nullptr;
};

// The team size calls of the runtime loaded with the process, if any.
const Runtime& TheRuntime() {
  static const Runtime runtime = [] {
    Runtime found;
    found.set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    found.get = reinterpret_cast<GetThreads>(dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
    // Both or neither: the constructor tests only set before it calls get as well.
    if (found.set == nullptr || found.get == nullptr) found = {};
    return found;
  }();
  return runtime;
}

}  // namespace

OneThreadTeam::OneThreadTeam() {
  const Runtime& runtime = TheRuntime();
  if (runtime.set == nullptr) return;
  kept_ = runtime.get();
  runtime.set(1);
}

OneThreadTeam::~OneThreadTeam() {
  if (kept_ > 0) TheRuntime().set(kept_);
}

}  // namespace platform
