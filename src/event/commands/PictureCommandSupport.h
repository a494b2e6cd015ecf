#pragma once

// What the picture and screen-effect commands share: the screen they draw
// on, reached through the runner's game root, the rounding of positions
// given in percent of the screen, and the reading of scripts' frame counts.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "event/EventRunner.h"

namespace picturecmd {

// Saturated at the ends of the range: a script's percentages times the
// screen's size may lie beyond it.
inline std::int32_t RoundHalfUp(double value) {
  return static_cast<std::int32_t>(std::clamp(
      std::floor(value + 0.5), static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// Script frame counts of 0 or less are read as 1: a fade-in task given a
// negative count would fade the view out and delete it while the image map
// still holds it.
inline std::int32_t Frames(std::int32_t frames) {
  return std::max(frames, 1);
}

inline GameWindow* Window(const EventRunner& runner) {
  return runner.root != nullptr ? &runner.root->window : nullptr;
}

inline GameTask* Task(const EventRunner& runner) {
  return runner.root != nullptr ? &runner.root->task : nullptr;
}

inline GameView* View(const EventRunner& runner) {
  GameWindow* window = Window(runner);
  return window != nullptr ? window->view : nullptr;
}

}  // namespace picturecmd
