/*
 * Chooses a side for a rectangle next to another one, then shifts the result, without resizing it,
 * to lie within the screen.
 */
#include "ui/frame/ScreenPlacement.h"

#include <algorithm>

#include "core/loop/Options.h"

namespace {

// The outer max wins for an oversized length: 900 on a screen of 800 starts at 0, not -100.
std::int32_t KeepWithin(std::int32_t start, std::int32_t length, std::int32_t screen) {
  return std::max(0, std::min(start, screen - length));
}

}  // namespace

IntRect KeepOnScreen(const IntRect& r) {
  const std::int32_t width = r.right - r.left, height = r.bottom - r.top;
  const std::int32_t left = KeepWithin(r.left, width, ScreenWidth);
  const std::int32_t top = KeepWithin(r.top, height, ScreenHeight);
  return {left, top, left + width, top + height};
}

IntRect PlaceBeside(const IntRect& other, std::int32_t width, std::int32_t height,
                    BesideSide preferred, std::int32_t top) {
  const std::int32_t rightOf = other.right, leftOf = other.left - width;
  const bool fitsRight = rightOf + width <= ScreenWidth;
  const bool fitsLeft = leftOf >= 0;
  std::int32_t left = preferred == BesideSide::Right ? rightOf : leftOf;
  // When neither side fits, the preferred one stays and KeepOnScreen shifts it, possibly over the
  // other rectangle.
  if (preferred == BesideSide::Right && !fitsRight && fitsLeft) left = leftOf;
  if (preferred == BesideSide::Left && !fitsLeft && fitsRight) left = rightOf;
  return KeepOnScreen({left, top, left + width, top + height});
}
