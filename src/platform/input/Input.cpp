#include "platform/input/Input.h"

#include "platform/input/InputDetail.h"

#include <array>
#include <deque>
#include <utility>

namespace platform {

namespace {

struct KeyNameEntry {
  Key key;
  std::string_view name;
};

constexpr std::array<KeyNameEntry, 20> kKeyNames{{
    {Key::Escape, "escape"},
    {Key::Space, "space"},
    {Key::Z, "z"},
    {Key::X, "x"},
    {Key::C, "c"},
    {Key::V, "v"},
    {Key::A, "a"},
    {Key::S, "s"},
    {Key::Digit1, "1"},
    {Key::Digit2, "2"},
    {Key::Digit3, "3"},
    {Key::Digit4, "4"},
    {Key::LeftCtrl, "leftctrl"},
    {Key::RightCtrl, "rightctrl"},
    {Key::LeftShift, "leftshift"},
    {Key::RightShift, "rightshift"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Enter, "enter"},
    {Key::KeypadEnter, "keypadenter"},
}};

template <typename Event>
struct Buffer {
  std::deque<Event> events;
  bool overflowed = false;

  bool Append(const Event& event) {
    if (events.size() >= InputBufferCapacity) {
      overflowed = true;
      return false;
    }
    events.push_back(event);
    return true;
  }

  bool Take(Event& out) {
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
  static InputState state;
  return state;
}

}  // namespace

std::string_view KeyName(Key key) {
  for (const auto& entry : kKeyNames) {
    if (entry.key == key) return entry.name;
  }
  return "none";
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (const auto& entry : kKeyNames) {
    if (entry.name == name) return entry.key;
  }
  return std::nullopt;
}

void FeedMouseEvent(const MouseEvent& event) {
  InputState& state = State();
  state.cursor = {event.x, event.y};
  auto& events = state.mouse.events;
  // Movement between two other events is one entry: the reader only wants
  // the sum and where the cursor ended up.
  if (event.kind == MouseEvent::Kind::Motion && !events.empty() &&
      events.back().kind == MouseEvent::Kind::Motion) {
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
void TrackCursor(std::int32_t x, std::int32_t y) {
  State().cursor = {x, y};
}
}  // namespace detail

void FeedKeyEvent(const KeyEvent& event) {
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
  if (!focused) FlushInput();
  state.focused = focused;
}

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
