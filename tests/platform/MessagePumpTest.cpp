/*
 * Drives the window message pump through injected and raw SDL events and checks what comes out of
 * its queue and its input buffers. An injected event becomes a Message once the pump runs, which
 * happens inside the peek and take calls; DispatchToWindow then hands the message to the window
 * procedure, or to the default handling if that declines. Keys and mouse events also land in
 * separate buffers, which outlast the draining of messages and depend on the focus. The last tests
 * cover work handed between threads, with the pump running and without video.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/input/Inject.h"
#include "platform/sys/Clock.h"
#include "platform/window/MainThread.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// Each test gets a fresh 800 by 600 window, which starts without the focus; a test that reads
// buffered input has to call Focus first.
class MessagePumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitVideo());
    ASSERT_TRUE(CreateMainWindow(WindowMode::Windowed, 800, 600));
  }
  void TearDown() override {
    // A test's ManualClock is a local that is gone by now, so the pointer to it is dropped here,
    // even when an ASSERT ended the test early.
    SetClock(nullptr);
    ShutdownVideo();
  }

  // Reads every queued message.
  static std::vector<Message> Drain() {
    std::vector<Message> all;
    Message m;
    // Peeking first matters because a take on an empty queue blocks.
    while (PeekNextMessage()) {
      TakeNextMessage(m);
      all.push_back(m);
    }
    return all;
  }

  // The drain makes the pump handle the focus event and discards its Activate message, so later
  // counts start from nothing.
  static void Focus() {
    InjectFocus(true);
    Drain();
  }
};

// One row of the table: an injection, the single message it must give and, unless null, a check of
// that message's fields.
struct TranslationCase {
  const char* what;
  std::function<void()> inject;
  MessageType type;
  std::function<void(const Message&)> check;
};

// The rows share one window and run in order: focus is gained before it is lost, and the key and
// mouse rows then run without it, so messages do not depend on focus. The Close messages are
// drained but never dispatched, so the window survives them.
TEST_F(MessagePumpTest, TranslatesWindowSystemEvents) {
  const std::vector<TranslationCase> cases = {
      {"quit request", [] { InjectQuitRequest(); }, MessageType::Close, nullptr},
      {"close button", [] { InjectWindowClose(); }, MessageType::Close, nullptr},
      {"focus gained", [] { InjectFocus(true); }, MessageType::Activate, nullptr},
      {"focus lost", [] { InjectFocus(false); }, MessageType::Deactivate, nullptr},
      {"key down", [] { InjectKey(Key::Z, true); }, MessageType::KeyDown,
       [](const Message& m) { EXPECT_EQ(m.key, Key::Z); }},
      {"key up", [] { InjectKey(Key::KeypadEnter, false); }, MessageType::KeyUp,
       [](const Message& m) { EXPECT_EQ(m.key, Key::KeypadEnter); }},
      {"right press", [] { InjectMouseButton(MouseButton::Right, true, 5, 6); },
       MessageType::MouseDown,
       [](const Message& m) {
         EXPECT_EQ(m.button, MouseButton::Right);
         EXPECT_EQ(m.x, 5);
         EXPECT_EQ(m.y, 6);
         EXPECT_EQ(m.clicks, 1);
       }},
      {"middle release", [] { InjectMouseButton(MouseButton::Middle, false, 7, 8); },
       MessageType::MouseUp, [](const Message& m) { EXPECT_EQ(m.button, MouseButton::Middle); }},
      {"move", [] { InjectMouseMove(100, 200); }, MessageType::MouseMove,
       [](const Message& m) {
         EXPECT_EQ(m.x, 100);
         EXPECT_EQ(m.y, 200);
       }},
      {"wheel toward the user", [] { InjectMouseWheel(-2 * WheelNotch); }, MessageType::MouseWheel,
       [](const Message& m) { EXPECT_EQ(m.wheel, -240); }},
  };
  for (const TranslationCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.inject();
    const std::vector<Message> got = Drain();
    // An ASSERT, since got[0] below needs an element; a failure ends the remaining rows too.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, c.type);
    if (c.check) c.check(got[0]);
  }
}

TEST_F(MessagePumpTest, EventsTheEngineDoesNotReadGiveNoMessage) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = SDL_SCANCODE_F1;
  SDL_PushEvent(&event);
  // Still a key-down, now for a key the table above shows is translated, so only the repeat flag
  // can suppress it.
  event.key.keysym.scancode = SDL_SCANCODE_Z;
  event.key.repeat = 1;  // auto-repeat of a held key
  SDL_PushEvent(&event);
  // SDL_Event is a union: without clearing, the key fields would be read as button fields.
  SDL_zero(event);
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_X1;
  SDL_PushEvent(&event);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(MessagePumpTest, TerminationSignalsBecomeACloseRequest) {
  for (int signal : {SIGTERM, SIGINT}) {
    // The handler must be in place already, as the default action of either signal would end the
    // test process.
    ASSERT_EQ(std::raise(signal), 0);
    const std::vector<Message> got = Drain();
    ASSERT_EQ(got.size(), 1u) << signal;
    EXPECT_EQ(got[0].type, MessageType::Close) << signal;
  }
}

TEST_F(MessagePumpTest, PeekLeavesTheMessageTakeRemovesIt) {
  InjectKey(Key::A, true);
  Message first, second;
  ASSERT_TRUE(PeekNextMessage(&first));
  ASSERT_TRUE(PeekNextMessage(&second));
  EXPECT_EQ(QueuedMessageCount(), 1u);
  EXPECT_EQ(first.key, Key::A);
  EXPECT_EQ(second.key, Key::A);
  Message taken;
  EXPECT_TRUE(TakeNextMessage(taken));
  EXPECT_EQ(taken.key, Key::A);
  EXPECT_FALSE(PeekNextMessage());
}

TEST_F(MessagePumpTest, TakeAnswersFalseForQuitWithItsCode) {
  PostQuitMessage(7);
  Message m;
  // False marks the quit, yet the message is still filled in, which is how the exit code reaches
  // the caller.
  EXPECT_FALSE(TakeNextMessage(m));
  EXPECT_EQ(m.type, MessageType::Quit);
  EXPECT_EQ(m.code, 7);
}

TEST_F(MessagePumpTest, CloseByDefaultDestroysTheWindowAndQuits) {
  std::vector<MessageType> seen;
  SetWindowProcedure([&](const Message& m) {
    seen.push_back(m.type);
    // Declining the Close lets the default destroy the window; the procedure sees Destroy within
    // the same dispatch, and a quit with code 0 is left in the queue.
    return false;
  });
  InjectQuitRequest();
  Message m;
  ASSERT_TRUE(TakeNextMessage(m));
  DispatchToWindow(m);
  EXPECT_EQ(seen, (std::vector{MessageType::Close, MessageType::Destroy}));
  EXPECT_FALSE(MainWindowExists());
  EXPECT_FALSE(TakeNextMessage(m));
  EXPECT_EQ(m.code, 0);
}

TEST_F(MessagePumpTest, AProcedureCanRefuseToClose) {
  bool loading = true;
  // Answering true claims the Close and keeps the default from running, so no quit is queued
  // either.
  SetWindowProcedure([&](const Message& m) { return m.type == MessageType::Close && loading; });
  InjectWindowClose();
  Message m;
  ASSERT_TRUE(TakeNextMessage(m));
  DispatchToWindow(m);
  EXPECT_TRUE(MainWindowExists());
  EXPECT_FALSE(PeekNextMessage());

  loading = false;
  PostCloseMessage();
  ASSERT_TRUE(TakeNextMessage(m));
  EXPECT_EQ(m.type, MessageType::Close);
  DispatchToWindow(m);
  EXPECT_FALSE(MainWindowExists());
  EXPECT_FALSE(TakeNextMessage(m));
}

TEST_F(MessagePumpTest, ShowingTheWindowWithoutADisplayActivatesIt) {
  EXPECT_FALSE(InputFocused());
  ShowMainWindow();
  EXPECT_TRUE(MainWindowShown());
  Message m;
  ASSERT_TRUE(TakeNextMessage(m));
  EXPECT_EQ(m.type, MessageType::Activate);
  EXPECT_TRUE(InputFocused());
}

TEST_F(MessagePumpTest, InputIsBufferedOnlyWithTheFocusAndClearedWhenItGoes) {
  InjectKey(Key::Space, true);
  InjectMouseMove(10, 20);
  Drain();
  EXPECT_EQ(PendingKeyEvents(), 0u);
  EXPECT_EQ(PendingMouseEvents(), 0u);
  EXPECT_EQ(CursorPosition().x, 10);  // the cursor is followed all the same

  Focus();
  InjectKey(Key::Space, true);
  InjectMouseButton(MouseButton::Left, true, 30, 40);
  Drain();
  // Draining took the messages but left the buffered copies, one key and one button press.
  EXPECT_EQ(PendingKeyEvents(), 1u);
  EXPECT_EQ(PendingMouseEvents(), 1u);

  InjectFocus(false);
  const std::vector<Message> got = Drain();
  // The key and button are still held, yet losing the focus gives no release messages, only the
  // Deactivate.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, MessageType::Deactivate);
  EXPECT_EQ(PendingKeyEvents(), 0u);
  EXPECT_EQ(PendingMouseEvents(), 0u);
}

TEST_F(MessagePumpTest, BufferedEventsCarryTheEngineClockAndMovement) {
  ManualClock clock(5000);
  SetClock(&clock);
  Focus();
  InjectMouseMove(100, 100);
  Drain();
  MouseEvent e;
  // Reading this first motion empties the buffer, and its position is the base for the next
  // movement: from (100, 100) to (110, 95) is 10 and -5.
  ASSERT_TRUE(ReadMouseEvent(e));
  EXPECT_EQ(e.time, 5000u);
  clock.Advance(149);
  InjectMouseMove(110, 95);
  // Pressed where the motion ended, so no second motion comes between the two events read below.
  InjectMouseButton(MouseButton::Left, true, 110, 95);
  InjectKey(Key::Escape, true);
  Drain();

  ASSERT_TRUE(ReadMouseEvent(e));
  EXPECT_EQ(e.kind, MouseEvent::Kind::Motion);
  EXPECT_EQ(e.dx, 10);
  EXPECT_EQ(e.dy, -5);
  EXPECT_EQ(e.x, 110);
  EXPECT_EQ(e.time, 5149u);
  ASSERT_TRUE(ReadMouseEvent(e));
  EXPECT_EQ(e.kind, MouseEvent::Kind::Button);
  EXPECT_EQ(e.time, 5149u);
  KeyEvent k;
  ASSERT_TRUE(ReadKeyEvent(k));
  EXPECT_EQ(k.key, Key::Escape);
  EXPECT_TRUE(k.down);
  EXPECT_EQ(k.time, 5149u);
}

TEST_F(MessagePumpTest, OtherThreadsCanPostAndHandWorkToTheMainThread) {
  std::thread::id ranOn;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    // The call returns only after the main thread has run the work, and an exception thrown there
    // comes back to the caller.
    RunOnMainThread([&] { ranOn = std::this_thread::get_id(); });
    bool threw = false;
    try {
      RunOnMainThread([] { throw std::runtime_error("no"); });
    } catch (const std::runtime_error&) {
      threw = true;
    }
    EXPECT_TRUE(threw);
    // Posted last, so the main thread's take cannot return before both pieces of work have run.
    PostCloseMessage();
    done = true;
  });
  Message m;
  // The worker waits until the pump runs its work; a blocking take serves it.
  ASSERT_TRUE(TakeNextMessage(m));
  EXPECT_EQ(m.type, MessageType::Close);
  // The close is posted before done is set, so done and ranOn are read only after the join.
  worker.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// No fixture here, so video is off and nobody pumps: work that waited for the main thread would
// hang the join.
TEST(MainThreadTest, WithoutVideoWorkRunsOnTheCallingThread) {
  ASSERT_FALSE(VideoStarted());
  std::thread::id ranOn;
  std::thread worker([&] { RunOnMainThread([&] { ranOn = std::this_thread::get_id(); }); });
  // Read before the join, after which get_id no longer names the thread.
  const std::thread::id workerId = worker.get_id();
  worker.join();
  EXPECT_EQ(ranOn, workerId);
}

}  // namespace
}  // namespace platform
