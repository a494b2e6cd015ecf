/*
 * Turns platform key events into the held and pressed bytes of the battle keys. Poll starts a
 * frame by clearing the pressed bytes, and OnKey then fills both arrays from that frame's events.
 */
#include "battle/field/input/NewGameMouse.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace {

// The battle key a platform key stands for; -1 for any other.
std::int32_t BattleKey(platform::Key key) {
  using platform::Key;
  switch (key) {
    case Key::Z:
      return NewGameMouse::kZ;
    case Key::X:
      return NewGameMouse::kX;
    case Key::C:
      return NewGameMouse::kC;
    case Key::V:
      return NewGameMouse::kV;
    case Key::A:
      return NewGameMouse::kA;
    case Key::S:
      return NewGameMouse::kS;
    case Key::Digit1:
      return NewGameMouse::k1;
    case Key::Digit2:
      return NewGameMouse::k2;
    case Key::Digit3:
      return NewGameMouse::k3;
    case Key::Digit4:
      return NewGameMouse::k4;
    // Four physical keys share one index, so the battle controls cannot tell them apart.
    case Key::LeftCtrl:
    case Key::RightCtrl:
    case Key::LeftShift:
    case Key::RightShift:
      return NewGameMouse::kCtrlOrShift;
    case Key::Up:
      return NewGameMouse::kUp;
    case Key::Down:
      return NewGameMouse::kDown;
    case Key::Enter:
    case Key::KeypadEnter:
      return NewGameMouse::kEnter;
    default:
      return -1;
  }
}

}  // namespace

NewGameMouse::NewGameMouse(std::int32_t width, std::int32_t height) : GameMouse(width, height) {}

void NewGameMouse::Reset() {
  GameMouse::Reset();
  std::fill(std::begin(held), std::end(held), 0);
  std::fill(std::begin(pressed), std::end(pressed), 0);
}

void NewGameMouse::Poll() {
  // Must come before the base Poll, or the presses it reads in would be wiped at once.
  std::fill(std::begin(pressed), std::end(pressed), 0);
  GameMouse::Poll();
}

void NewGameMouse::OnKey(const platform::KeyEvent& event) {
  const std::int32_t key = BattleKey(event.key);
  if (key < 0) return;
  if (event.down) {
    held[key] = 1;
    pressed[key] = 1;
  } else {
    // The pressed byte is left alone: a key tapped within one frame ends with held 0 but pressed
    // 1.
    held[key] = 0;
  }
}
