/*
 * Keeps a single pixel balance that grows with the frames since the last request and shrinks by
 * what is granted.
 */
#include "battle/ui/screen/CutinMaking.h"

#include <algorithm>

namespace cutins {

namespace {

struct Allowance {
  bool started = false;
  std::int32_t frame = 0;
  std::int64_t saved = kMostCutinPixelsSaved;
};

Allowance& TheAllowance() {
  static Allowance allowance;
  return allowance;
}

}  // namespace

bool TakeMakingPixels(std::int32_t frame, std::int64_t pixels) {
  Allowance& a = TheAllowance();
  if (!a.started || frame < a.frame) {
    a.saved = kMostCutinPixelsSaved;
  } else {
    const std::int64_t frames = std::int64_t{frame} - a.frame;
    a.saved = std::min(kMostCutinPixelsSaved, a.saved + frames * kCutinPixelsPerFrame);
  }
  // The frame advances on a refusal too, so no frame is credited twice: 2 frames add at most
  // 524288 pixels.
  a.started = true;
  a.frame = frame;
  if (pixels > a.saved) return false;
  a.saved -= pixels;
  return true;
}

void ResetMakingAllowance() {
  TheAllowance() = Allowance{};
}

}  // namespace cutins
