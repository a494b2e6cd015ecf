#pragma once

// Keeps a library's OpenMP work on the calling thread. Debian's FluidSynth
// loads a sound font's samples in an OpenMP parallel region as wide as the
// machine; afterwards the region's worker threads stay and spin, waiting
// for more work, far longer than the load itself takes: at start-up they
// burned several times the CPU of everything else. While a OneThreadTeam
// lives, a parallel region begun on its thread runs on a team of that
// thread alone, and no worker thread is started.
//
// The OpenMP runtime is looked up in the running process, not linked: a
// library built without it leaves nothing to do.

namespace platform {

class OneThreadTeam {
 public:
  OneThreadTeam();
  ~OneThreadTeam();
  OneThreadTeam(const OneThreadTeam&) = delete;
  OneThreadTeam& operator=(const OneThreadTeam&) = delete;

 private:
  int kept_ = 0;  // the thread's team size before; 0 without the runtime
};

}  // namespace platform
