// The engine's own threads: each runs on a stack of the size it asks for,
// not the process default; a thread the system cannot give is a refusal,
// not an exception.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#include "platform/sys/Thread.h"

namespace {

TEST(Thread, RunsItsBodyOnAStackOfTheSizeAsked) {
  for (const std::size_t asked : {std::size_t{256} << 10, std::size_t{1} << 20}) {
    SCOPED_TRACE(asked);
    std::atomic<std::size_t> stack = 0;
    platform::Thread thread;
    ASSERT_TRUE(thread.Start(asked, [&] { stack = platform::CurrentThreadStackBytes(); }));
    EXPECT_TRUE(thread.Joinable());
    thread.Join();
    EXPECT_FALSE(thread.Joinable());
    EXPECT_GE(stack.load(), asked);
    EXPECT_LT(stack.load(), asked + (64u << 10));
  }
}

TEST(Thread, AStackTheSystemCannotGiveStartsNothing) {
  std::atomic<bool> ran = false;
  platform::Thread thread;
  // More than the address space a process may have.
  EXPECT_FALSE(thread.Start(std::size_t{1} << 50, [&] { ran = true; }));
  EXPECT_FALSE(thread.Joinable());
  thread.Join();
  EXPECT_FALSE(ran);
  // The same thread object starts one the system can give.
  ASSERT_TRUE(thread.Start(64u << 10, [&] { ran = true; }));
  thread.Join();
  EXPECT_TRUE(ran);
}

TEST(Thread, AThreadStillRunningIsJoinedWhenItGoes) {
  std::atomic<bool> ended = false;
  {
    platform::Thread thread;
    ASSERT_TRUE(thread.Start(64u << 10, [&] { ended = true; }));
    // A second start while the first has not been joined is refused.
    EXPECT_FALSE(thread.Start(64u << 10, [] {}));
  }
  EXPECT_TRUE(ended);
}

}  // namespace
