// What the process's threads reserve of its address space once it is
// bounded: threads that allocate share one heap of the C library instead
// of reserving 64 MiB each, and the software renderer is asked for few
// threads unless the environment says otherwise.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/Thread.h"
#include "platform/sys/ThreadReservations.h"

namespace {

// The process's address space in bytes (VmSize), 0 if unknown.
std::size_t AddressSpaceBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) << 10;
  }
  return 0;
}

TEST(ThreadReservations, ThreadsThatAllocateShareOneHeap) {
#ifdef ENGINE_SANITIZE
  GTEST_SKIP() << "the sanitizers' allocator keeps no heap a thread";
#endif
  platform::BoundThreadReservations();
  constexpr int kThreads = 8;
  std::atomic<int> allocated = 0;
  std::atomic<bool> release = false;
  const std::size_t before = AddressSpaceBytes();
  ASSERT_GT(before, 0u);
  std::atomic<void*> blocks[kThreads] = {};
  std::vector<std::unique_ptr<platform::Thread>> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(std::make_unique<platform::Thread>());
    ASSERT_TRUE(threads.back()->Start(64u << 10, [&, i] {
      blocks[i] = std::malloc(1000);
      ++allocated;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::free(blocks[i].exchange(nullptr));
    }));
  }
  while (allocated < kThreads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::size_t during = AddressSpaceBytes();
  release = true;
  for (auto& thread : threads) thread->Join();
  // One shared heap (64 MiB) and eight small stacks; a heap each would be
  // 512 MiB.
  EXPECT_LT(during - before, std::size_t{80} << 20);
}

TEST(ThreadReservations, TheRenderersThreadsAreFewUnlessTheEnvironmentSaysOtherwise) {
  const char* const kName = "LP_NUM_THREADS";
  unsetenv(kName);
  platform::BoundThreadReservations();
  ASSERT_NE(std::getenv(kName), nullptr);
  const int threads = std::atoi(std::getenv(kName));
  EXPECT_GE(threads, 1);
  EXPECT_LE(threads, 2);

  setenv(kName, "12", 1);
  platform::BoundThreadReservations();
  EXPECT_STREQ(std::getenv(kName), "12");
  unsetenv(kName);
}

}  // namespace
