#pragma once

// How a fading window flies in and out: from an aim point (a map icon, a
// button, a unit) to its resting place, growing from a start size while its
// alpha rises, and back again when it closes. Filled by FadeWnd::InitMotion.

#include <cstdint>

#include "core/Directions.h"

struct WndMotion {
  std::int32_t inFrames = 0;    // 0: no fly-in
  std::int32_t outFrames = 0;   // 0: the window closes at once
  std::int32_t startAlpha = 0;  // at the aim point
  std::int32_t endAlpha = 255;  // at rest
  bool noAim = false;           // opens and closes in place
  bool screenAim = false;       // the aim point is a screen point, else a world point
  IntPoint aim;                 // as the caller gave it
  IntPoint screenAimPoint;
  double distance = 0;  // window centre to the screen aim point
  double angle = 0;     // of the aim point as seen from the centre
  IntPoint startSize;
  IntPoint inStep;   // growth per frame of the fly-in
  IntPoint outStep;  // growth per frame of the fly-out
};
