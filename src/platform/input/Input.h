#pragma once

// The buffered mouse and keyboard. The window's message pump feeds every
// mouse and key event it reads into two buffers, one per device, while the
// window has the focus; the frame's input reader drains them once a frame.
// Losing the focus discards whatever is buffered, and nothing is buffered
// until the focus comes back (the devices are foreground devices).
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

enum class MouseButton : std::uint8_t { Left, Right, Middle };

// The keys the engine reads. Any other key is not buffered.
enum class Key : std::uint8_t {
  None,
  Escape,
  Space,
  Z,
  X,
  C,
  V,
  A,
  S,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  LeftCtrl,
  RightCtrl,
  LeftShift,
  RightShift,
  Up,
  Down,
  Enter,
  KeypadEnter,
};

// Lower-case names ("escape", "space", "z", "1", "leftctrl", "up",
// "enter", "keypadenter"...), for input scripts of the headless driver.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

// Wheel data per notch; positive is a turn away from the user.
inline constexpr std::int32_t WheelNotch = 120;

struct MouseEvent {
  enum class Kind : std::uint8_t { Motion, Button, Wheel };
  Kind kind = Kind::Motion;
  std::int32_t dx = 0, dy = 0;             // Motion: relative movement
  std::int32_t x = 0, y = 0;               // cursor position in client pixels after the event
  MouseButton button = MouseButton::Left;  // Button
  bool down = false;                       // Button: pressed (true) or released
  std::int32_t wheel = 0;                  // Wheel: signed, WheelNotch per notch
  std::uint32_t time = 0;                  // engine clock (platform::GetMilliseconds) when read
};

struct KeyEvent {
  Key key = Key::None;
  bool down = false;
  std::uint32_t time = 0;
};

struct CursorPoint {
  std::int32_t x = 0, y = 0;
};

// Room of each buffer. Consecutive motion events are merged into one, so a
// frame's worth of movement takes one entry; when a buffer is full, newer
// events are dropped and the overflow flag is set until the next read.
inline constexpr std::size_t InputBufferCapacity = 256;

// Appends to the buffers and moves the cursor (mouse events). The pump calls
// these; unit tests may call them directly.
void FeedMouseEvent(const MouseEvent& event);
void FeedKeyEvent(const KeyEvent& event);

// Takes the oldest buffered event; false when the buffer is empty.
bool ReadMouseEvent(MouseEvent& out);
bool ReadKeyEvent(KeyEvent& out);
std::size_t PendingMouseEvents();
std::size_t PendingKeyEvents();
// True when events were dropped since the last read of that device.
bool MouseOverflowed();
bool KeyOverflowed();

// The cursor in client pixels, as of the last mouse event fed.
CursorPoint CursorPosition();

// Whether the devices take events (set by the pump on focus changes).
bool InputFocused();
void SetInputFocused(bool focused);  // losing the focus flushes

// Discards every buffered event of both devices.
void FlushInput();

// Back to the start state: empty buffers, cursor at (0, 0), not focused.
void ResetInput();

}  // namespace platform
