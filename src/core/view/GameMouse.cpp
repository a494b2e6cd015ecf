/*
 * Turns queued platform input into state read between polls. Poll clears the pressed and
 * double-click flags, then drains the mouse queue and the key queue. Held flags last until a
 * release event or a clearing call, and keys not handled here go to OnKey.
 */
#include "core/view/GameMouse.h"

#include "core/loop/Options.h"
#include "platform/input/Input.h"

GameMouse::GameMouse(std::int32_t width, std::int32_t height)
    : screenWidth(width), screenHeight(height), x(width / 2), y(height / 2) {}

void GameMouse::Reset() {
  ClearButtons();
  x = screenWidth / 2;
  y = screenHeight / 2;
  wheel = 0;
  // ClearButtons leaves escape alone, so it is cleared here. Dropping the release records keeps
  // the first press after a reset from counting as a double click.
  escapeHeld = escapePressed = 0;
  leftReleaseTime = rightReleaseTime = 0;
  leftReleased_ = rightReleased_ = false;
}

// The gap runs from the last release to the new press and must be shorter than kDoubleClickMs.
// Each release arms the check again, so a quick third press counts too.
void GameMouse::OnButton(std::uint8_t& held, std::uint8_t& pressed, std::uint8_t& doubleClick,
                         std::uint32_t& releaseTime, bool& released, bool down,
                         std::uint32_t time) {
  if (!down) {
    held = 0;
    releaseTime = time;
    released = true;
    return;
  }
  held = 1;
  pressed = 1;
  // Unsigned, so that a clock wrapping past 2^32 still measures the gap.
  if (released && time - releaseTime < kDoubleClickMs) doubleClick = 1;
  releaseTime = 0;
  released = false;
}

void GameMouse::Poll() {
  leftPressed = rightPressed = middlePressed = spacePressed = escapePressed = 0;
  leftDoubleClick = rightDoubleClick = 0;
  // Checked after the clearing, so an inactive window reports no new presses, while held flags
  // keep their values.
  if (!WindowActive) return;

  platform::MouseEvent mouse;
  while (platform::ReadMouseEvent(mouse)) {
    switch (mouse.kind) {
      case platform::MouseEvent::Kind::Motion: {
        const platform::CursorPoint cursor = platform::CursorPosition();
        x = cursor.x;
        y = cursor.y;
        break;
      }
      case platform::MouseEvent::Kind::Wheel:
        wheel = mouse.wheel;
        break;
      case platform::MouseEvent::Kind::Button:
        switch (mouse.button) {
          case platform::MouseButton::Left:
            OnButton(leftHeld, leftPressed, leftDoubleClick, leftReleaseTime, leftReleased_,
                     mouse.down, mouse.time);
            break;
          case platform::MouseButton::Right:
            OnButton(rightHeld, rightPressed, rightDoubleClick, rightReleaseTime, rightReleased_,
                     mouse.down, mouse.time);
            break;
          case platform::MouseButton::Middle:
            middleHeld = mouse.down ? 1 : 0;
            // Down and up within one poll leave held at 0 but pressed at 1, so a short click is
            // still seen.
            if (mouse.down) middlePressed = 1;
            break;
        }
        break;
    }
  }

  platform::KeyEvent key;
  while (platform::ReadKeyEvent(key)) {
    switch (key.key) {
      case platform::Key::Escape:
        escapeHeld = key.down ? 1 : 0;
        if (key.down) escapePressed = 1;
        break;
      case platform::Key::Space:
        spaceHeld = key.down ? 1 : 0;
        if (key.down) spacePressed = 1;
        break;
      default:
        OnKey(key);
        break;
    }
  }
}

void GameMouse::OnKey(const platform::KeyEvent&) {}

void GameMouse::ClearButtons() {
  leftHeld = leftPressed = rightHeld = rightPressed = middleHeld = middlePressed = 0;
  spaceHeld = spacePressed = 0;
  leftDoubleClick = rightDoubleClick = 0;
}

void GameMouse::Flush() {
  // Queued events go too, or the next poll would replay them.
  platform::FlushInput();
  ClearButtons();
}
