#pragma once

// Holds the process's address space to what it uses now and a given amount
// more, so that a large allocation fails as it would on a machine without
// the memory; the old limit comes back when the holder goes. The
// sanitizers' allocator ends the program instead of failing such an
// allocation: tests that use this skip under ENGINE_SANITIZE.

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

namespace testsupport {

class HeldAddressSpace {
 public:
  explicit HeldAddressSpace(std::size_t moreBytes) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    if (pages == 0 || getrlimit(RLIMIT_AS, &old_) != 0) return;
    rlimit held = old_;
    held.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + moreBytes;
    held_ = setrlimit(RLIMIT_AS, &held) == 0;
  }
  ~HeldAddressSpace() { Release(); }
  HeldAddressSpace(const HeldAddressSpace&) = delete;
  HeldAddressSpace& operator=(const HeldAddressSpace&) = delete;

  // Whether the limit was set.
  bool Held() const { return held_; }
  // The old limit comes back now.
  void Release() {
    if (held_) setrlimit(RLIMIT_AS, &old_);
    held_ = false;
  }

 private:
  rlimit old_{};
  bool held_ = false;
};

}  // namespace testsupport
