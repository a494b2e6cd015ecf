// The player's view over the map: smooth scrolls with easing, jumps, edge
// scrolling and stepped zoom, every move kept inside the current field.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/sides/player/Player.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "ui/font/ButtonFlashMark.h"

namespace {

// Pi rounded to single precision, slightly above the double value; StepScroll uses it to turn its
// angle.
constexpr float kSinglePi = 3.1415927410125732f;
// Bounds in pixels for an eased step. The lower one keeps a scroll from creeping near its target;
// a fixed step is not held to them.
constexpr std::int32_t kMinStep = 4;
constexpr std::int32_t kMaxStep = 96;

// Half away from zero, so that a step left is as long as a step right.
std::int32_t RoundPixels(double value) {
  return static_cast<std::int32_t>(std::lround(value));
}

}  // namespace

// How far the view reaches past the screen on each side, as the limits below add and subtract it.
// Without a view all four margins are zero.
IntRect Player::ViewExtents() const {
  return gameWindow->view != nullptr ? gameWindow->view->GetViewRect() : IntRect{};
}

// One zoom unit moves the camera by 0.01, so a zoom of 50 puts it 0.5 below the base.
void Player::SetCameraForZoom(std::int32_t zoomStep) {
  if (gameWindow->view != nullptr)
    gameWindow->view->SetCamera(CameraBaseZ - static_cast<float>(zoomStep) * 0.01f);
}

// Testing x alone is enough, because both targets are set and cleared together. An unfinished zoom
// counts as scrolling too.
bool Player::IsScrolling() const {
  return scrollTargetX != Unset || zoom != zoomTarget;
}

IntPoint Player::SettledViewOrigin() const {
  return {scrollTargetX != Unset ? scrollTargetX : gameWindow->screen.left,
          scrollTargetY != Unset ? scrollTargetY : gameWindow->screen.top};
}

// Every move ends here, so that the view, the screen rectangle and the dot on the overview change
// together. It does not check the field's limits; the callers have to.
void Player::ApplyScroll(std::int32_t x, std::int32_t y) {
  if (gameWindow->view != nullptr) gameWindow->view->SetScroll(x, y);
  IntRect& screen = gameWindow->screen;
  const std::int32_t width = screen.right - screen.left;
  const std::int32_t height = screen.bottom - screen.top;
  screen = {x, y, x + width, y + height};
  screens_->MoveViewDot(x + ScreenWidth / 2, y + ScreenHeight / 2);
}

// Only records the target; StepScroll does the moving, one step per call. With a field ending at
// 3000, a right margin of 100 and a screen 800 wide, x can be at most 2100.
void Player::ScrollTo(std::int32_t x, std::int32_t y) {
  ResetInputState();
  const IntRect field = flow_->FieldRect();
  const IntRect e = ViewExtents();
  if (x < field.left + e.left)
    x = field.left + e.left;
  else if (x >= field.right - e.right - ScreenWidth)
    x = field.right - e.right - ScreenWidth;
  if (y < field.top + e.top)
    y = field.top + e.top;
  else if (y >= field.bottom - e.bottom - ScreenHeight)
    y = field.bottom - e.bottom - ScreenHeight;
  scrollTargetX = x;
  scrollTargetY = y;
  // Set anew by each call, so a caller that wants another easing must set it after ScrollTo.
  scrollEasing = kScrollEasing;
}

void Player::ScrollToCenter(std::int32_t x, std::int32_t y) {
  ScrollTo(x - ScreenWidth / 2, y - ScreenHeight / 2);
}

void Player::JumpTo(std::int32_t x, std::int32_t y) {
  // A smooth scroll under way wins, and the jump is dropped rather than queued.
  if (scrollTargetX != Unset) return;
  const IntRect field = flow_->FieldRect();
  const IntRect e = ViewExtents();
  const IntRect& screen = gameWindow->screen;
  const std::int32_t width = screen.right - screen.left;
  const std::int32_t height = screen.bottom - screen.top;
  x = std::max(x, field.left + e.left);
  // The far limit is applied last, so in a field too small for the view it wins over the near one.
  if (x + width >= field.right - e.right) x = field.right - e.right - width;
  y = std::max(y, field.top + e.top);
  if (y + height >= field.bottom - e.bottom) y = field.bottom - e.bottom - height;
  ApplyScroll(x, y);
}

void Player::JumpToCenter(std::int32_t x, std::int32_t y) {
  JumpTo(x - ScreenWidth / 2, y - ScreenHeight / 2);
}

bool Player::StepScroll() {
  if (scrollTargetX == Unset) return false;
  // A running scroll resets the speed that edge scrolling has built up.
  edgeScrollFrames = 0;
  const std::int32_t originX = gameWindow->screen.left;
  const std::int32_t originY = gameWindow->screen.top;
  const std::int32_t dx = scrollTargetX - originX;
  const std::int32_t dy = scrollTargetY - originY;
  const auto distance = static_cast<std::int32_t>(std::sqrt(double(dx) * dx + double(dy) * dy));
  std::int32_t step;
  // An easing of 1 or more is a fixed step in pixels; below 1 it is the share of the remaining
  // distance. At 0.2, a distance of 300 moves 60, 10 would move 2 but is raised to 4, and 1000 is
  // cut from 200 to 96.
  if (scrollEasing >= 1.0) {
    step = static_cast<std::int32_t>(scrollEasing);
  } else if (distance > kMinStep) {
    step = std::clamp(RoundPixels(distance * scrollEasing), kMinStep, kMaxStep);
  } else {
    step = distance;
  }
  const double angle = std::atan2(double(dx), double(dy)) + kSinglePi + kSinglePi / 2;
  std::int32_t sx = RoundPixels(std::cos(angle) * step);
  std::int32_t sy = -RoundPixels(std::sin(angle) * step);
  // Neither axis may pass the target, which would make the view swing back and forth around it.
  if (std::abs(sx) > std::abs(dx)) sx = dx;
  if (std::abs(sy) > std::abs(dy)) sy = dy;
  // The target is dropped one call after the view has reached it; this call reports that nothing
  // moved.
  if (sx == 0 && sy == 0) {
    scrollTargetX = scrollTargetY = Unset;
    scrollEasing = kScrollEasing;
    return false;
  }
  ApplyScroll(originX + sx, originY + sy);
  HideButtonFlash(gameWindow);
  return true;
}

bool Player::EdgeScroll() {
  if (flow_->PlayMode() == 1 && flow_->IsEventBusy()) return false;
  // Starts at 16 and gains 4 for every 8 frames at the edge, so frame 24 gives 28. The divisions
  // below make up for higher frame rates: 16 becomes 8 at 50 and 5 at 100.
  std::int32_t speed = (edgeScrollFrames / 8) * 4 + 16;
  if (root.task.FrameRate() == 50) speed /= 2;
  if (root.task.FrameRate() == 100) speed /= 3;
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  // The outer two pixels of the screen count as its edge. The axes are tested apart, so a corner
  // scrolls both ways at full speed.
  if (mouseScreenX < 2)
    dx = -speed;
  else if (mouseScreenX >= ScreenWidth - 2)
    dx = speed;
  if (mouseScreenY < 2)
    dy = -speed;
  else if (mouseScreenY >= ScreenHeight - 2)
    dy = speed;
  if (dx == 0 && dy == 0) {
    // The pointer has to be seen away from the edges before they scroll; once disarmed, it must
    // first leave the edge.
    edgeScrollArmed = true;
    edgeScrollFrames = 0;
    return false;
  }
  if (!edgeScrollArmed) {
    edgeScrollFrames = 0;
    return false;
  }
  edgeScrollFrames = std::min(edgeScrollFrames + 1, kEdgeScrollFramesMax);
  const IntRect field = flow_->FieldRect();
  const IntRect e = ViewExtents();
  const IntRect& screen = gameWindow->screen;
  const std::int32_t width = screen.right - screen.left;
  const std::int32_t height = screen.bottom - screen.top;
  const std::int32_t x =
      std::max(std::min(screen.left + dx, field.right - e.right - width), field.left + e.left);
  const std::int32_t y =
      std::max(std::min(screen.top + dy, field.bottom - e.bottom - height), field.top + e.top);
  // At the field's limit nothing moves, but the pointer is still pushing at the edge, so the
  // result stays true.
  if (x == screen.left && y == screen.top) return true;
  ApplyScroll(x, y);
  HideButtonFlash(gameWindow);
  return true;
}

void Player::ZoomBy(std::int32_t delta) {
  zoomTarget = std::clamp(zoomTarget + delta, 0, std::max(ZoomMax, 0));
  // A target below about four fifths of a tick snaps to 0: with a tick of 50, 39 becomes 0 and 40
  // stays.
  if (zoomTarget < static_cast<std::int32_t>(ZoomTick * 0.8 + 0.5)) zoomTarget = 0;
}

bool Player::StepZoom() {
  if (zoom == zoomTarget) return false;
  const std::int32_t previous = zoom;
  // Steps of 10 that land on the target even when it is no multiple of 10.
  const std::int32_t gap = zoomTarget - zoom;
  zoom += std::clamp(gap, -kZoomStep, kZoomStep);
  // The camera moves first because the extents are read from the view and have to show the new
  // zoom; a refused step sets it back below.
  SetCameraForZoom(zoom);
  const IntRect e = ViewExtents();
  const IntRect field = flow_->FieldRect();
  const std::int32_t fieldWidth = field.right - field.left;
  const std::int32_t fieldHeight = field.bottom - field.top;
  const IntRect& screen = gameWindow->screen;
  const std::int32_t visibleWidth = screen.right - screen.left + e.left + e.right;
  const std::int32_t visibleHeight = screen.bottom - screen.top + e.top + e.bottom;
  bool refused;
  // Without the option the visible area is held to 1600 by 1200 and to three quarters of the
  // field, 1500 of a field 2000 wide; with it, the whole field may show.
  if (!ZoomOption) {
    refused = visibleWidth > 1600 || visibleHeight > 1200 ||
              visibleWidth > static_cast<std::int32_t>(0.75 * fieldWidth) ||
              visibleHeight > static_cast<std::int32_t>(0.75 * fieldHeight);
  } else {
    refused = visibleWidth > fieldWidth || visibleHeight > fieldHeight;
  }
  if (refused) {
    SetCameraForZoom(previous);
    // The target is given up as well, or the same step would be tried and refused on every call
    // and IsScrolling would stay true.
    zoom = zoomTarget = previous;
  }
  // Jumping to the present origin applies the limits again with the new margins, since zooming out
  // can show ground past the field's border.
  JumpTo(gameWindow->screen.left, gameWindow->screen.top);
  SizeScrollDot();
  return true;
}

// The dot covers everything visible, margins included, so it must be sized again whenever the zoom
// changes.
void Player::SizeScrollDot() {
  const IntRect e = ViewExtents();
  screens_->SizeViewDot(ScreenWidth + e.left + e.right, ScreenHeight + e.top + e.bottom);
  screens_->MoveViewDot(gameWindow->screen.left + ScreenWidth / 2,
                        gameWindow->screen.top + ScreenHeight / 2);
}
