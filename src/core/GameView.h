#pragma once

// The scene renderer. It draws one frame of the running scene between a
// clear and the caller's present. The world's sprites, the background and
// the front views join it as the drawing parts arrive; a scene with nothing
// filed clears to black.

#include "core/IntRect.h"
#include "platform/gfx/Maths.h"

class GameView {
 public:
  GameView() = default;
  virtual ~GameView() = default;
  GameView(const GameView&) = delete;
  GameView& operator=(const GameView&) = delete;

  // Draws the frame into the device's back buffer (nothing without a
  // device); presenting is the caller's.
  void Render();

  // How many world pixels beyond the screen rectangle the camera shows on
  // each side (0 at the calibrated distance).
  IntRect GetViewRect() const { return extents; }

  // The inverse of the tilted camera's view matrix, which turns the corners
  // of view-transformed sprites.
  const platform::Matrix& TiltedViewInverse() const { return tiltedViewInverse; }

  IntRect extents;
  platform::Matrix tiltedViewInverse;
};
