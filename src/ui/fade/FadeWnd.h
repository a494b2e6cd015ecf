#pragma once

// The base of the windows that fly in when they open and fly out when they
// close. The picture is not repainted during a fade: the view draws the
// window's texture stretched over the moving rectangle with the window's
// alpha. Fading windows act while the game is paused or locked, so that their
// animations always finish.

#include <cstdint>
#include <optional>

#include "ui/fade/WndMotion.h"
#include "ui/frame/FrameWnd.h"

class FadeWnd : public FrameWnd {
 public:
  // Fills a motion from the window's current rectangle. Without a start
  // size the window keeps its own size; with one, positive frame counts are
  // expected.
  static WndMotion InitMotion(const FrameWnd& window, std::int32_t startAlpha, bool screenAim,
                              std::optional<IntPoint> aim, std::optional<IntPoint> startSize,
                              std::int32_t inFrames, std::int32_t outFrames);
  // Before a fly-out: the aim point, distance and angle again from where the
  // window stands now (a dragged window flies out from its new place).
  static void AimMotion(const FrameWnd& window, WndMotion& motion);

  bool IsOpen(bool excludeClosing = false) override;
  void Open(const WndMotion* motion) override;
  std::int32_t Close(bool animate) override;
  void Hide() override;
  void Unhide() override;
  void Act() override;
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }

  IntRect GetHomeRect() const { return restingRect; }

  WndMotion motion;

 private:
  void BaseClose();
  void PlaceAround(std::int32_t width, std::int32_t height, double travel);
};
