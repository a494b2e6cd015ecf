#pragma once

// The mouse and keyboard state of one frame: the cursor, the wheel, the
// buttons held and pressed this frame, double clicks, and the Space and
// Escape keys. The game manager polls it once a frame; every other key goes
// to OnKey, where the battle's reader adds its own keys.
//
// The platform's input buffers stand in for the devices: they fill only
// while the window has the focus, so there is nothing to acquire here.

#include <cstdint>

namespace platform {
struct KeyEvent;
}

class GameMouse {
 public:
  // A press that follows the previous release of the same button by less
  // than this many milliseconds is a double click.
  static constexpr std::uint32_t kDoubleClickMs = 150;

  // The cursor starts at the centre of a screen of this size.
  GameMouse(std::int32_t screenWidth, std::int32_t screenHeight);
  // Virtual so that the battle's reader, deleted through the window part's
  // pointer, runs its own destructor too.
  virtual ~GameMouse() = default;
  GameMouse(const GameMouse&) = delete;
  GameMouse& operator=(const GameMouse&) = delete;

  // Cursor to the centre; wheel, every flag and both release times cleared.
  // At every scene start.
  virtual void Reset();
  // Reads this frame's buffered mouse and key events (none while the main
  // window is inactive, though the per-frame flags are cleared even then).
  virtual void Poll();
  // Every key other than Escape and Space. Nothing here.
  virtual void OnKey(const platform::KeyEvent& event);

  // On losing activation: buffered events are discarded and the buttons are
  // cleared as by ClearButtons (Escape and the wheel are kept).
  void Flush();
  // Held and pressed flags of the three buttons and of Space, and both
  // double clicks, cleared; Escape is kept. Taking the first named lock and
  // releasing the last one in a battle do this.
  void ClearButtons();

  std::int32_t screenWidth;
  std::int32_t screenHeight;
  // Client pixels of the main window.
  std::int32_t x;
  std::int32_t y;
  // The data of the last wheel event (platform::WheelNotch per notch,
  // positive away from the user); kept until the next one.
  std::int32_t wheel = 0;

  std::uint8_t leftHeld = 0;
  std::uint8_t leftPressed = 0;  // this frame
  std::uint8_t rightHeld = 0;
  std::uint8_t rightPressed = 0;
  std::uint8_t middleHeld = 0;
  std::uint8_t middlePressed = 0;
  std::uint8_t spaceHeld = 0;
  std::uint8_t spacePressed = 0;
  std::uint8_t escapeHeld = 0;
  // Escape went down this frame: a press and its release read by the same
  // frame (a quick tap while frames run long) still counts.
  std::uint8_t escapePressed = 0;
  std::uint8_t leftDoubleClick = 0;
  std::uint8_t rightDoubleClick = 0;

  // Event time stamps (engine clock) of the last release of each button; 0
  // after a press.
  std::uint32_t leftReleaseTime = 0;
  std::uint32_t rightReleaseTime = 0;

 private:
  void OnButton(std::uint8_t& held, std::uint8_t& pressed, std::uint8_t& doubleClick,
                std::uint32_t& releaseTime, bool& released, bool down, std::uint32_t time);

  // Whether a release has been seen since the last press. A clock that
  // starts near 0 (the headless driver's, a test's) would otherwise turn a
  // first press within 150 ms of its start into a double click.
  bool leftReleased_ = false;
  bool rightReleased_ = false;
};
