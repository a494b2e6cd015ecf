#pragma once

// The input reader of every scene: the mouse and keyboard reader of the
// engine core with the fourteen keys the battle controls read. Each key has
// a held byte (it is down) and a pressed byte (it went down this frame).

#include <cstdint>

#include "core/view/GameMouse.h"

class NewGameMouse : public GameMouse {
 public:
  enum KeyIndex : std::int32_t {
    kZ,
    kX,
    kC,
    kV,
    kA,
    kS,
    k1,
    k2,
    k3,
    k4,
    kCtrlOrShift,  // either Ctrl or either Shift: one shared key
    kUp,
    kDown,
    kEnter,  // main or keypad
    kKeyCount
  };

  NewGameMouse(std::int32_t screenWidth, std::int32_t screenHeight);

  void Reset() override;
  // Clears the pressed bytes (held stays), then reads the frame's events.
  void Poll() override;
  void OnKey(const platform::KeyEvent& event) override;

  bool Held(KeyIndex key) const { return held[key] != 0; }
  bool Pressed(KeyIndex key) const { return pressed[key] != 0; }

  std::uint8_t held[kKeyCount] = {};
  std::uint8_t pressed[kKeyCount] = {};
};
