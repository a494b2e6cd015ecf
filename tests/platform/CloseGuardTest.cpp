// A request to close and its guard: a termination signal notes the request
// with its time; the guard ends the process kCloseGuardMs later by the close
// clock unless the process ended first, waiting a little for a file being
// written; a text drawn line by line stops once a request has come.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include "platform/gdi/DrawContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/TextWork.h"
#include "platform/sys/CloseGuard.h"
#include "platform/sys/CloseRequest.h"
#include "platform/sys/TextCodec.h"
#include "platform/sys/Thread.h"
#include "support/CloseClock.h"

namespace {

using platform::kCloseGuardMs;
using platform::kCloseGuardWriteWaitMs;
using testsupport::RecordedEndings;
using testsupport::SteppedCloseClock;

// Waits, in real time, long enough for a guard that would act to have
// acted several times over.
void LetTheGuardLook() {
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// Before the orderly close has begun the program has kCloseGuardMs; once it
// has, kCloseGuardExitMs in all; a file being written a little more.
TEST(CloseGuard, DecidesFromTheRequestTimeTheOrderlyCloseAndAFileBeingWritten) {
  const std::int64_t due = 5000 + kCloseGuardMs;
  const std::int64_t exitDue = 5000 + platform::kCloseGuardExitMs;
  const struct {
    std::int64_t now;
    bool orderly;
    bool writing;
    bool end;
  } cases[] = {
      {5000, false, false, false},
      {due - 1, false, false, false},
      {due, false, false, true},
      {due + 60000, false, false, true},
      {due, true, false, false},
      {exitDue - 1, true, false, false},
      {exitDue, true, false, true},
      {due, false, true, false},
      {due + kCloseGuardWriteWaitMs - 1, false, true, false},
      {due + kCloseGuardWriteWaitMs, false, true, true},
      {exitDue + kCloseGuardWriteWaitMs - 1, true, true, false},
      {exitDue + kCloseGuardWriteWaitMs, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.now - 5000 << " ms" << (c.orderly ? ", orderly" : "")
                                    << (c.writing ? ", writing" : ""));
    const platform::CloseGuardStep step =
        platform::DecideCloseGuard(5000, c.now, c.orderly, c.writing);
    EXPECT_EQ(step.end, c.end);
    if (!step.end) {
      const std::int64_t end =
          (c.orderly ? exitDue : due) + (c.writing ? kCloseGuardWriteWaitMs : 0);
      EXPECT_GT(step.waitMs, 0);
      EXPECT_LE(c.now + step.waitMs, end);
    }
  }
}

// The whole path: the signal's handler notes the time, wakes the guard, and
// the guard ends with the run's exit code at the request's time plus the
// bound; a later request does not put the end off.
TEST(CloseGuard, ASignalNotHonouredInTimeEndsTheProcessByTheCloseClock) {
  SteppedCloseClock clock;
  platform::InstallCloseSignals();
  RecordedEndings endings;
  platform::CloseGuard guard(endings.Recorder());
  ASSERT_TRUE(guard.Start());

  // Without a request nothing ends, however long.
  clock.Advance(600000);
  LetTheGuardLook();
  EXPECT_EQ(endings.Count(), 0);

  platform::SetCloseExitCode(3);
  const std::int64_t requested = clock.Now();
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_EQ(platform::CloseRequestTime(), requested);
  EXPECT_TRUE(platform::TakeCloseSignal());

  ASSERT_TRUE(clock.Step(kCloseGuardMs / 2));
  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_EQ(platform::CloseRequestTime(), requested);
  ASSERT_TRUE(clock.Step(kCloseGuardMs / 2 - 1));
  EXPECT_EQ(endings.Count(), 0);
  ASSERT_TRUE(clock.Step(1, [&] { return endings.Count() > 0; }));
  ASSERT_TRUE(endings.WaitForOne());
  ASSERT_EQ(endings.Count(), 1);
  EXPECT_EQ(endings.Code(), 3);
  EXPECT_EQ(endings.LateMs(), kCloseGuardMs);
}

// A program that has begun to close in order is left the longer bound, even
// when its note is reset meanwhile (its last clean-up).
TEST(CloseGuard, AnOrderlyCloseIsLeftTheLongerBound) {
  SteppedCloseClock clock;
  RecordedEndings endings;
  platform::CloseGuard guard(endings.Recorder());
  ASSERT_TRUE(guard.Start());
  platform::NoteCloseRequest();
  ASSERT_TRUE(clock.Step(kCloseGuardMs / 2));
  platform::NoteOrderlyClose();
  ASSERT_TRUE(clock.Step(kCloseGuardMs / 2));
  platform::ResetCloseRequest();
  platform::ResetCloseGuardState();
  ASSERT_TRUE(clock.Step(platform::kCloseGuardExitMs - kCloseGuardMs - 1));
  EXPECT_EQ(endings.Count(), 0);
  ASSERT_TRUE(clock.Step(1, [&] { return endings.Count() > 0; }));
  ASSERT_TRUE(endings.WaitForOne());
  ASSERT_EQ(endings.Count(), 1);
  EXPECT_EQ(endings.LateMs(), platform::kCloseGuardExitMs);
}

TEST(CloseGuard, AFileBeingWrittenIsWaitedForWithinItsBound) {
  for (const bool writeEnds : {true, false}) {
    SCOPED_TRACE(writeEnds ? "the write ends" : "the write goes on");
    SteppedCloseClock clock;
    RecordedEndings endings;
    auto guard = std::make_unique<platform::CloseGuard>(endings.Recorder());
    ASSERT_TRUE(guard->Start());
    auto writing = std::make_unique<platform::FileWriteScope>();
    const std::int64_t requested = clock.Now();
    platform::NoteCloseRequest();
    ASSERT_TRUE(clock.Step(kCloseGuardMs));
    ASSERT_TRUE(clock.Step(kCloseGuardWriteWaitMs - 1));
    LetTheGuardLook();
    EXPECT_EQ(endings.Count(), 0);

    // Once the guard is about to end the process no write begins.
    std::atomic<bool> begun = false;
    std::thread another([&] {
      const platform::FileWriteScope late;
      begun = true;
    });
    if (writeEnds) {
      writing.reset();
    } else {
      ASSERT_TRUE(clock.Step(1, [&] { return endings.Count() > 0; }));
    }
    ASSERT_TRUE(endings.WaitForOne());
    ASSERT_EQ(endings.Count(), 1);
    EXPECT_EQ(endings.LateMs(), kCloseGuardMs + kCloseGuardWriteWaitMs - (writeEnds ? 1 : 0));
    EXPECT_EQ(clock.Now() - requested, endings.LateMs());
    LetTheGuardLook();
    EXPECT_FALSE(begun);
    // A test's guard lets writes go on when it goes.
    writing.reset();
    guard.reset();
    another.join();
    EXPECT_TRUE(begun);
  }
}

// Each line of a text may cost the font library long: once a request has
// come, the lines not begun are left.
TEST(CloseGuard, TextStopsAtTheLineDuringWhichACloseCame) {
  SteppedCloseClock clock;
  const auto font =
      platform::Font::Create(platform::FontSpec{platform::Utf8ToCp932("ＭＳ ゴシック"), 16});
  const std::string text = platform::Utf8ToCp932("一行目\n二行目\n三行目");
  for (const bool request : {false, true}) {
    SCOPED_TRACE(request ? "a close during the first line" : "no close");
    platform::ResetCloseRequest();
    // The first line's shaping is where the request comes.
    static bool noteOnCharge = false;
    noteOnCharge = request;
    platform::SetTextWorkCounter({[] { return true; },
                                  [](std::int64_t) {
                                    if (noteOnCharge) platform::NoteCloseRequest();
                                  }});
    const platform::BitmapPtr page = platform::Bitmap::Create(100, 80);
    std::fill(page->Pixels(), page->Pixels() + 100 * 80, 0xFF0000FFu);
    platform::DrawContext dc;
    dc.SelectBitmap(page);
    dc.SelectFont(font);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc.DrawText(text, platform::Rect{0, 0, 100, 80}, platform::TextFormat{});
    platform::SetTextWorkCounter({});
    int lowestInk = -1;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x)
        if (page->At(x, y) != 0xFF0000FFu) lowestInk = y;
    ASSERT_GE(lowestInk, 0);
    if (request) {
      EXPECT_LT(lowestInk, font->Height());
    } else {
      EXPECT_GE(lowestInk, 2 * font->Height());
    }
  }
}

// The guard's thread lives as long as the process and only waits and reads
// clocks: its stack is a small part of the process default, which would be
// address space reserved for nothing.
TEST(CloseGuard, WatchesOnASmallStack) {
  SteppedCloseClock clock;
  std::atomic<std::size_t> stack = 0;
  platform::CloseGuard guard(
      [&](int, std::int64_t) { stack = platform::CurrentThreadStackBytes(); });
  ASSERT_TRUE(guard.Start());
  platform::NoteCloseRequest();
  ASSERT_TRUE(clock.Step(kCloseGuardMs, [&] { return stack.load() != 0; }));
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (stack.load() == 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GT(stack.load(), 0u);
  EXPECT_LE(stack.load(), std::size_t{512} << 10);
}

}  // namespace
