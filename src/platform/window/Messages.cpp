/*
 * Turns SDL events, noted close signals and posts from other threads into one queue of messages,
 * and hands each to the window procedure. A read first runs the work queued for the main thread,
 * then translates the pending SDL events, passing input and the scenario list their share on the
 * way, and redraws the list at most once at the end. Messages wait under a lock until
 * TakeNextMessage removes them. DispatchToWindow then offers one to the procedure and falls back
 * on DefaultHandling, through which a Close leads to Quit.
 */
#include "platform/window/Messages.h"

#include <SDL.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/input/InputDetail.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CloseRequest.h"
#include "platform/window/MainThread.h"
#include "platform/window/ScenarioList.h"
#include "platform/window/Window.h"
#include "platform/window/WindowNative.h"

namespace platform {

namespace {

struct MessageState {
  std::mutex lock;
  std::deque<Message> queue;
  // Read and replaced without the lock, which guards only the queue; it therefore belongs to the
  // main thread.
  WindowProcedure procedure;
};

MessageState& TheMessageState() {
  static MessageState state;
  return state;
}

bool IsMainWindowEvent(std::uint32_t windowId) {
  // Events pushed by the platform itself carry 0; without a display there
  // is no other window to tell apart.
  std::uint32_t ours = detail::MainWindowId();
  return windowId == 0 || ours == 0 || windowId == ours;
}

std::optional<MouseButton> ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// Puts the cursor where the event says and returns the movement since the
// last known position.
MouseEvent CursorEvent(std::int32_t x, std::int32_t y) {
  // Has to be read before Feed passes the new position on, else the movement would be lost. With
  // the cursor last known at x 100, an event at x 112 gives dx 12.
  CursorPoint before = CursorPosition();
  MouseEvent event;
  event.x = x;
  event.y = y;
  event.dx = x - before.x;
  event.dy = y - before.y;
  event.time = GetMilliseconds();
  return event;
}

// Without the focus only the cursor's position is kept up to date: buttons and wheel turns do not
// reach the input layer, and the next movement is still measured from the right place.
void Feed(const MouseEvent& event) {
  if (InputFocused()) {
    FeedMouseEvent(event);
  } else {
    detail::TrackCursor(event.x, event.y);
  }
}

void TranslateWindowEvent(const SDL_WindowEvent& window, bool& redraw) {
  if (!IsMainWindowEvent(window.windowID)) return;
  Message message;
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetInputFocused(true);
      message.type = MessageType::Activate;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetInputFocused(false);
      message.type = MessageType::Deactivate;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      NoteCloseRequest();
      message.type = MessageType::Close;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
      // Only noted here, so that a burst of such events costs one drawing, done by ReadEvents
      // after its loop.
      redraw = true;
      return;
    default:
      return;
  }
  detail::QueueMessage(message);
}

void Translate(const SDL_Event& event, bool& redraw) {
  ScenarioList& list = TheScenarioList();
  Message message;
  switch (event.type) {
    case SDL_QUIT:
      NoteCloseRequest();
      message.type = MessageType::Close;
      detail::QueueMessage(message);
      return;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window, redraw);
      return;
    case SDL_MOUSEMOTION: {
      if (!IsMainWindowEvent(event.motion.windowID)) return;
      MouseEvent input = CursorEvent(event.motion.x, event.motion.y);
      input.kind = MouseEvent::Kind::Motion;
      Feed(input);
      message.type = MessageType::MouseMove;
      message.x = input.x;
      message.y = input.y;
      detail::QueueMessage(message);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!IsMainWindowEvent(event.button.windowID)) return;
      std::optional<MouseButton> button = ButtonFromSdl(event.button.button);
      // Other buttons, such as the side ones, give neither input nor a message.
      if (!button) return;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      MouseEvent input = CursorEvent(event.button.x, event.button.y);
      input.kind = MouseEvent::Kind::Button;
      input.button = *button;
      input.down = down;
      // The position may have changed since the last motion event, but a button event reports no
      // movement of its own.
      input.dx = input.dy = 0;
      Feed(input);
      message.type = down ? MessageType::MouseDown : MessageType::MouseUp;
      message.x = input.x;
      message.y = input.y;
      message.button = *button;
      message.clicks = event.button.clicks;
      // Queued before the list acts on the click, so that a ScenarioPick always follows the
      // MouseDown that caused it.
      detail::QueueMessage(message);
      if (down && list.Exists()) {
        redraw = true;
        if (list.OnMouseDown(*button, input.x, input.y, event.button.clicks)) {
          Message pick;
          pick.type = MessageType::ScenarioPick;
          pick.x = input.x;
          pick.y = input.y;
          detail::QueueMessage(pick);
        }
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (!IsMainWindowEvent(event.wheel.windowID)) return;
      std::int32_t notches = event.wheel.y;
      // SDL negates the count when the system scrolls in the flipped direction; this undoes it, so
      // a count of -2 becomes 2 and is sent on as 2 * WheelNotch.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // A purely horizontal turn has a y of 0 and is dropped.
      if (notches == 0) return;
      CursorPoint at = CursorPosition();
      MouseEvent input;
      input.kind = MouseEvent::Kind::Wheel;
      input.x = at.x;
      input.y = at.y;
      input.wheel = notches * WheelNotch;
      input.time = GetMilliseconds();
      Feed(input);
      message.type = MessageType::MouseWheel;
      message.x = at.x;
      message.y = at.y;
      message.wheel = input.wheel;
      detail::QueueMessage(message);
      if (list.Exists()) {
        list.OnWheel(input.wheel);
        redraw = true;
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (!IsMainWindowEvent(event.key.windowID)) return;
      if (event.key.repeat != 0) return;  // only real presses and releases
      Key key = detail::KeyFromScancode(event.key.keysym.scancode);
      if (key == Key::None) return;
      const bool down = event.type == SDL_KEYDOWN;
      // Only the input layer depends on the focus; the message is queued and the list gets the key
      // either way.
      if (InputFocused()) FeedKeyEvent({key, down, GetMilliseconds()});
      message.type = down ? MessageType::KeyDown : MessageType::KeyUp;
      message.key = key;
      detail::QueueMessage(message);
      if (down && list.Exists()) {
        redraw = true;
        if (list.OnKey(key)) {
          // A pick by key leaves x and y at 0, unlike one by mouse, so they do not tell which row
          // was picked.
          Message pick;
          pick.type = MessageType::ScenarioPick;
          detail::QueueMessage(pick);
        }
      }
      return;
    }
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET:
      detail::NotifyRenderReset();
      return;
    default:
      return;
  }
}

void ReadEvents() {
  // Comes before the video check, so that a thread already waiting in RunOnMainThread is released
  // even if video has stopped since.
  RunMainThreadWork();
  if (!VideoStarted()) return;
  // A termination signal was noted by its handler already.
  if (TakeCloseSignal()) {
    Message close;
    close.type = MessageType::Close;
    detail::QueueMessage(close);
  }
  bool redraw = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Translate(event, redraw);
  if (redraw && TheScenarioList().Exists()) TheScenarioList().Draw();
}

bool QueueEmpty() {
  MessageState& state = TheMessageState();
  std::lock_guard guard(state.lock);
  return state.queue.empty();
}

}  // namespace

namespace detail {

// Does not wake the pump by itself. A post that may come from another thread has to call WakePump
// afterwards, as PostCloseMessage and PostQuitMessage do, or a sleeping wait would not notice it.
void QueueMessage(const Message& message) {
  MessageState& state = TheMessageState();
  {
    std::lock_guard guard(state.lock);
    state.queue.push_back(message);
  }
}

}  // namespace detail

bool PeekNextMessage(Message* out) {
  // Must run before the lock is taken: translating events calls QueueMessage, which takes the same
  // non-recursive mutex.
  ReadEvents();
  MessageState& state = TheMessageState();
  std::lock_guard guard(state.lock);
  if (state.queue.empty()) return false;
  if (out != nullptr) *out = state.queue.front();
  return true;
}

bool WaitForMessage(std::uint32_t timeoutMs) {
  ReadEvents();
  if (!QueueEmpty()) return true;
  if (!VideoStarted()) return false;
  // Waits in the window system's queue; every event that arrives, including
  // the wake-up of a thread that posted a message or work, ends the wait.
  Uint32 start = SDL_GetTicks();
  for (;;) {
    // The unsigned difference stays right when the tick counter wraps around. It shortens each
    // further wait: with a timeout of 100 and a wake-up after 30 that queued nothing, the next
    // wait is 70.
    Uint32 elapsed = SDL_GetTicks() - start;
    if (elapsed >= timeoutMs) break;
    // The null pointer leaves the event in SDL's queue, where ReadEvents then finds it.
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs - elapsed)) == 0) break;
    ReadEvents();
    if (!QueueEmpty()) return true;
  }
  // A last read also catches what arrived as the time ran out, and is the second look that a
  // timeout of 0 gets.
  ReadEvents();
  return !QueueEmpty();
}

bool TakeNextMessage(Message& out) {
  while (!PeekNextMessage()) {
    if (VideoStarted()) {
      // The limit bounds one wait only; the loop goes on until a message is there.
      WaitForMessage(100);
    } else {
      // Only another thread's post can come; wait for it in real time.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  MessageState& state = TheMessageState();
  {
    std::lock_guard guard(state.lock);
    // The queue cannot have emptied since the peek, because other threads only append and messages
    // are removed on the main thread alone.
    out = state.queue.front();
    state.queue.pop_front();
  }
  // Quit has left the queue as well, so a further call would wait for a new message.
  return out.type != MessageType::Quit;
}

void SetWindowProcedure(WindowProcedure procedure) {
  TheMessageState().procedure = std::move(procedure);
}

void DispatchToWindow(const Message& message) {
  WindowProcedure procedure = TheMessageState().procedure;  // a copy: it may replace itself
  if (procedure && procedure(message)) return;
  DefaultHandling(message);
}

void DefaultHandling(const Message& message) {
  switch (message.type) {
    case MessageType::Close:
      if (MainWindowExists()) {
        DestroyMainWindow();
      } else {
        // With no window there will be no Destroy to end the loop, so Quit is queued directly.
        PostQuitMessage(0);
      }
      break;
    case MessageType::Destroy:
      PostQuitMessage(0);
      break;
    default:
      break;
  }
}

void PostCloseMessage() {
  Message message;
  message.type = MessageType::Close;
  detail::QueueMessage(message);
  detail::WakePump();
}

void PostQuitMessage(std::int32_t code) {
  Message message;
  message.type = MessageType::Quit;
  message.code = code;
  detail::QueueMessage(message);
  detail::WakePump();
}

std::size_t QueuedMessageCount() {
  MessageState& state = TheMessageState();
  std::lock_guard guard(state.lock);
  return state.queue.size();
}

void ResetMessages() {
  MessageState& state = TheMessageState();
  {
    std::lock_guard guard(state.lock);
    state.queue.clear();
  }
  state.procedure = nullptr;
}

}  // namespace platform
