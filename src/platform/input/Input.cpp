/*
 * Holds buffered mouse and key events, the cursor and the focus flag in one shared state that the
 * functions here work on. Events enter through the Feed functions and leave oldest first through
 * the Read functions. The Feed functions do not look at the focus flag, so whoever feeds events
 * must ask InputFocused first. Losing the focus empties both buffers.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <array>
#include <deque>

#include "platform/input/InputDetail.h"

namespace platform {

namespace {

// Every key the engine reads, with its name for input scripts and the
// window system's key that stands for it.
struct KeyEntry {
  Key key;
  std::string_view name;
  SDL_Scancode scancode;
};

// The lookups below search this table from the top. Key::None has no entry, so KeyName gives
// "none" for it while KeyFromName("none") finds nothing. The array size must follow the number of
// entries: if it is too large, the spare ones become Key::None with an empty name.
constexpr std::array<KeyEntry, 20> kKeys{{
    {Key::Escape, "escape", SDL_SCANCODE_ESCAPE},
    {Key::Space, "space", SDL_SCANCODE_SPACE},
    {Key::Z, "z", SDL_SCANCODE_Z},
    {Key::X, "x", SDL_SCANCODE_X},
    {Key::C, "c", SDL_SCANCODE_C},
    {Key::V, "v", SDL_SCANCODE_V},
    {Key::A, "a", SDL_SCANCODE_A},
    {Key::S, "s", SDL_SCANCODE_S},
    {Key::Digit1, "1", SDL_SCANCODE_1},
    {Key::Digit2, "2", SDL_SCANCODE_2},
    {Key::Digit3, "3", SDL_SCANCODE_3},
    {Key::Digit4, "4", SDL_SCANCODE_4},
    {Key::LeftCtrl, "leftctrl", SDL_SCANCODE_LCTRL},
    {Key::RightCtrl, "rightctrl", SDL_SCANCODE_RCTRL},
    {Key::LeftShift, "leftshift", SDL_SCANCODE_LSHIFT},
    {Key::RightShift, "rightshift", SDL_SCANCODE_RSHIFT},
    {Key::Up, "up", SDL_SCANCODE_UP},
    {Key::Down, "down", SDL_SCANCODE_DOWN},
    {Key::Enter, "enter", SDL_SCANCODE_RETURN},
    {Key::KeypadEnter, "keypadenter", SDL_SCANCODE_KP_ENTER},
}};

template <typename Event>
struct Buffer {
  std::deque<Event> events;
  bool overflowed = false;

  bool Append(const Event& event) {
    // A full buffer keeps its old events and refuses the new one.
    if (events.size() >= InputBufferCapacity) {
      overflowed = true;
      return false;
    }
    events.push_back(event);
    return true;
  }

  bool Take(Event& out) {
    // Cleared even when the buffer is empty, so one read attempt acknowledges the overflow.
    overflowed = false;
    if (events.empty()) return false;
    out = events.front();
    events.pop_front();
    return true;
  }

  void Clear() {
    events.clear();
    overflowed = false;
  }
};

struct InputState {
  Buffer<MouseEvent> mouse;
  Buffer<KeyEvent> keys;
  CursorPoint cursor;
  bool focused = false;
};

InputState& State() {
  // Made on first use, so it is ready even for a call during static initialisation.
  static InputState state;
  return state;
}

}  // namespace

std::string_view KeyName(Key key) {
  for (const auto& entry : kKeys) {
    if (entry.key == key) return entry.name;
  }
  return "none";
}

// The match is exact, including case: "escape" is found, "Escape" is not.
std::optional<Key> KeyFromName(std::string_view name) {
  for (const auto& entry : kKeys) {
    if (entry.name == name) return entry.key;
  }
  return std::nullopt;
}

void FeedMouseEvent(const MouseEvent& event) {
  InputState& state = State();
  // Set before buffering, so the cursor stays right even when the event itself is dropped.
  state.cursor = {event.x, event.y};
  auto& events = state.mouse.events;
  // Movement between two other events is one entry: the reader only wants
  // the sum and where the cursor ended up.
  if (event.kind == MouseEvent::Kind::Motion && !events.empty() &&
      events.back().kind == MouseEvent::Kind::Motion) {
    // Steps of dx 3 and then -1 leave one entry with dx 2 and the later position and time. As
    // nothing is added, this works in a full buffer too and sets no overflow flag.
    MouseEvent& last = events.back();
    last.dx += event.dx;
    last.dy += event.dy;
    last.x = event.x;
    last.y = event.y;
    last.time = event.time;
    return;
  }
  state.mouse.Append(event);
}

namespace detail {

Key KeyFromScancode(int scancode) {
  for (const auto& entry : kKeys) {
    if (entry.scancode == scancode) return entry.key;
  }
  return Key::None;
}

int ScancodeFromKey(Key key) {
  for (const auto& entry : kKeys) {
    if (entry.key == key) return entry.scancode;
  }
  return SDL_SCANCODE_UNKNOWN;
}

void TrackCursor(std::int32_t x, std::int32_t y) {
  State().cursor = {x, y};
}

}  // namespace detail

void FeedKeyEvent(const KeyEvent& event) {
  // Ignored before it reaches the buffer, so an unread key neither takes room nor counts as
  // overflow.
  if (event.key == Key::None) return;
  State().keys.Append(event);
}

bool ReadMouseEvent(MouseEvent& out) {
  return State().mouse.Take(out);
}
bool ReadKeyEvent(KeyEvent& out) {
  return State().keys.Take(out);
}
std::size_t PendingMouseEvents() {
  return State().mouse.events.size();
}
std::size_t PendingKeyEvents() {
  return State().keys.events.size();
}
bool MouseOverflowed() {
  return State().mouse.overflowed;
}
bool KeyOverflowed() {
  return State().keys.overflowed;
}

CursorPoint CursorPosition() {
  return State().cursor;
}

bool InputFocused() {
  return State().focused;
}

void SetInputFocused(bool focused) {
  InputState& state = State();
  // Only losing the focus flushes; gaining it leaves the buffers as they are.
  if (!focused) FlushInput();
  state.focused = focused;
}

// Clears the overflow flags too, but leaves the cursor and the focus alone.
void FlushInput() {
  State().mouse.Clear();
  State().keys.Clear();
}

void ResetInput() {
  FlushInput();
  State().cursor = {};
  State().focused = false;
}

}  // namespace platform
