/*
 * Moves a window between its resting rectangle and an aim point, changing rect and alpha by one
 * step per Act. Open takes a motion prepared by InitMotion, puts the window on the task list and
 * starts fadeInCounter; Close aims the motion again through AimMotion and starts fadeOutCounter.
 * Starting one counter sets the other to Unset, which means idle, and Act follows the one that
 * runs. restingRect keeps the destination while rect is in flight.
 */
#include "ui/fade/FadeWnd.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "ui/frame/WindowList.h"

namespace {

std::int32_t Round(double value) {
  // The cast cuts toward zero, so the added 0.5 rounds a non-negative value to the nearest
  // integer: 2.6 gives 3.
  return static_cast<std::int32_t>(value + 0.5);
}

IntPoint ViewOrigin(const GameWindow* owner) {
  // Without a view the origin is (0, 0), so world and screen points are then the same.
  if (owner == nullptr || owner->view == nullptr) return {};
  return {owner->view->scrollX, owner->view->scrollY};
}

GameTask* TaskOf(const GameWindow* owner) {
  return owner != nullptr && owner->owner != nullptr ? &owner->owner->task : nullptr;
}

}  // namespace

WndMotion FadeWnd::InitMotion(const FrameWnd& window, std::int32_t startAlpha, bool screenAim,
                              std::optional<IntPoint> aim, std::optional<IntPoint> startSize,
                              std::int32_t inFrames, std::int32_t outFrames) {
  WndMotion m;
  m.inFrames = inFrames;
  m.outFrames = outFrames;
  m.startAlpha = startAlpha;
  m.endAlpha = 255;
  m.screenAim = screenAim;
  const IntPoint centre = GetRectCenter(window.rect);
  const IntPoint origin = ViewOrigin(window.owner);
  m.noAim = !aim.has_value();
  if (m.noAim) {
    // The centre is a screen point; adding the scroll position gives its world point. Distance and
    // angle stay 0, so the window grows and fades in place.
    m.aim = {centre.x + origin.x, centre.y + origin.y};
    m.screenAimPoint = centre;
  } else {
    m.aim = *aim;
    // A world aim of x 500 with the view scrolled to 300 lies at screen x 200.
    m.screenAimPoint = screenAim ? *aim : IntPoint{aim->x - origin.x, aim->y - origin.y};
    m.distance = std::hypot(static_cast<double>(centre.x - m.screenAimPoint.x),
                            static_cast<double>(centre.y - m.screenAimPoint.y));
    m.angle = AngleBetween(centre.x, centre.y, m.screenAimPoint.x, m.screenAimPoint.y);
  }
  const std::int32_t width = window.rect.right - window.rect.left;
  const std::int32_t height = window.rect.bottom - window.rect.top;
  if (!startSize.has_value()) {
    // The steps stay 0, so the window moves and fades at its full size.
    m.startSize = {width, height};
  } else {
    m.startSize = *startSize;
    // Frame counts of 0 would leave nothing to divide by; such a motion
    // does not animate anyway.
    const std::int32_t in = std::max(inFrames, 1), out = std::max(outFrames, 1);
    // Integer division drops the remainder: growing from 40 to 205 in 10 frames gives 16 a frame
    // and ends at 200. Act makes up the rest by restoring restingRect.
    m.inStep = {(width - startSize->x) / in, (height - startSize->y) / in};
    m.outStep = {(width - startSize->x) / out, (height - startSize->y) / out};
  }
  return m;
}

void FadeWnd::AimMotion(const FrameWnd& window, WndMotion& m) {
  const IntPoint centre = GetRectCenter(window.rect);
  if (m.noAim) {
    m.screenAimPoint = centre;
  } else if (m.screenAim) {
    m.screenAimPoint = m.aim;
  } else {
    const IntPoint origin = ViewOrigin(window.owner);
    m.screenAimPoint = {m.aim.x - origin.x, m.aim.y - origin.y};
  }
  // A distance of 0 is kept, so a motion that opened in place also closes in place.
  if (m.distance != 0)
    m.distance = std::hypot(static_cast<double>(centre.x - m.screenAimPoint.x),
                            static_cast<double>(centre.y - m.screenAimPoint.y));
  m.angle = m.distance == 0
                ? 0
                : AngleBetween(centre.x, centre.y, m.screenAimPoint.x, m.screenAimPoint.y);
}

bool FadeWnd::IsOpen(bool excludeClosing) {
  // Starting a fly-out leaves open as it is, so the counter is what tells a closing window from
  // one that stays.
  if (excludeClosing && fadeOutCounter != Unset) return false;
  return open;
}

void FadeWnd::BaseClose() {
  FrameWnd::Close(false);
}

void FadeWnd::Open(const WndMotion* m) {
  // The caller must have set rect to the resting place by now; the fly-in overwrites it below.
  restingRect = rect;
  GameTask* task = TaskOf(owner);
  if (m == nullptr) {
    // Zero frame counts also make a later Close(true) take the immediate path.
    motion.inFrames = motion.outFrames = 0;
    if (!open && task != nullptr) task->AddTask(this);
    FrameWnd::Open(nullptr);
    alpha = 255;
    return;
  }
  motion = *m;
  if (fadeOutCounter != Unset) {
    BaseClose();  // still on the task list
  } else if (!open && task != nullptr) {
    task->AddTask(this);
  }
  FrameWnd::Open(nullptr);
  if (motion.inFrames <= 0) {
    // Nothing to animate: the window stands at rest at once.
    alpha = 255;
    return;
  }
  fadeInCounter = 0;
  fadeOutCounter = Unset;
  alpha = motion.startAlpha;
  // The first rectangle is centred on the aim: aim (200, 150) with start size 40 × 30 gives left
  // 180 and top 135.
  rect.left = motion.screenAimPoint.x - motion.startSize.x / 2;
  rect.top = motion.screenAimPoint.y - motion.startSize.y / 2;
  rect.right = rect.left + motion.startSize.x;
  rect.bottom = rect.top + motion.startSize.y;
}

std::int32_t FadeWnd::Close(bool animate) {
  if (!animate || motion.outFrames == 0) {
    const std::int32_t result = FrameWnd::Close(false);
    if (GameTask* task = TaskOf(owner)) task->RemoveTask(this, false);
    alpha = 255;
    return result;
  }
  // A second animated Close during the fly-out returns 0 and lets it run on.
  if (open && fadeOutCounter == Unset) {
    fadeInCounter = Unset;
    fadeOutCounter = 0;
    AimMotion(*this, motion);
    if (player != nullptr) player->RemoveWindow(this);
    return 1;
  }
  return 0;
}

void FadeWnd::Hide() {
  // A window that is not open is never marked hidden, so Unhide cannot open one that was closed.
  if (hidden || !open) return;
  hidden = true;
  // Only the base is closed; the task list entry and the counters stay, which is why Unhide does
  // not add the task again.
  BaseClose();
}

void FadeWnd::Unhide() {
  if (!hidden) return;
  hidden = false;
  FrameWnd::Open(nullptr);
}

// Centres the rectangle travel pixels from the screen aim point, so travel 0 lies on the aim
// itself. The sine is subtracted because screen y grows downward.
void FadeWnd::PlaceAround(std::int32_t width, std::int32_t height, double travel) {
  const double theta = motion.angle + std::numbers::pi / 2;
  rect.left = motion.screenAimPoint.x - width / 2 + Round(std::cos(theta) * travel);
  rect.top = motion.screenAimPoint.y - height / 2 - Round(std::sin(theta) * travel);
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
}

void FadeWnd::Act() {
  const double span = motion.endAlpha - motion.startAlpha;
  if (fadeInCounter != Unset) {
    const std::int32_t g = ++fadeInCounter;
    // Frames 1 to inFrames are interpolated; the call after them lands exactly on restingRect,
    // whatever the rounding left over.
    if (g > motion.inFrames) {
      alpha = motion.endAlpha;
      fadeInCounter = Unset;
      rect = restingRect;
      return;
    }
    // From startAlpha 55 to 255 in 10 frames, frame 5 gives 55 + 200 × 5 / 10 = 155.
    alpha = std::clamp(Round(motion.startAlpha + span * g / motion.inFrames), 0, 255);
    const double travel = g * motion.distance / motion.inFrames;
    PlaceAround(motion.startSize.x + g * motion.inStep.x, motion.startSize.y + g * motion.inStep.y,
                travel);
  } else if (fadeOutCounter != Unset) {
    const std::int32_t g = ++fadeOutCounter;
    if (g > motion.outFrames) {
      fadeOutCounter = Unset;
      alpha = 255;
      BaseClose();
      if (GameTask* task = TaskOf(owner)) task->RemoveTask(this, false);
      return;
    }
    // Counts down to 0, where the window has its start size and sits on the aim point.
    const std::int32_t left = motion.outFrames - g;
    // With startAlpha 0 and 10 frames, frame 5 gives 255 - 128 = 127 and frame 10 gives 0.
    alpha = motion.endAlpha -
            std::clamp(Round(motion.startAlpha + span * g / motion.outFrames), 0, 255);
    const double travel = motion.distance * left / motion.outFrames;
    PlaceAround(motion.startSize.x + left * motion.outStep.x,
                motion.startSize.y + left * motion.outStep.y, travel);
  }
}
