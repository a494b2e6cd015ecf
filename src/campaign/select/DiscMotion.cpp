/*
 * Turns a disc's frame counter into an angle and alphas from 0 to 255, and tests points against
 * its round hit area, keeping no state of its own.
 */
#include "campaign/select/DiscMotion.h"

#include <algorithm>
#include <cstdlib>

namespace {

// 0..512 rising then falling over a cycle of 1024.
std::int32_t FaceLevel(std::int32_t phase) {
  // Phase 0 gives 1, phase 511 the peak of 512, and phase 1023 gives 0.
  return 512 - std::abs(phase % 1024 - 511);
}

std::int32_t GlowAlpha(std::int64_t phase) {
  const std::int32_t level = 256 - static_cast<std::int32_t>(std::llabs(phase % 512 - 255));
  return level * 255 / 256;
}

}  // namespace

double DiscAngle(std::int32_t frame, bool hovered) {
  return frame * (hovered ? 1.5 : 0.5);
}

std::int32_t FaceAlphaA(std::int32_t frame) {
  return FaceLevel(frame) * 255 / 512;
}

std::int32_t FaceAlphaB(std::int32_t frame) {
  // A negative phase would give a negative level: frame 0 would mean phase -512 and level -511.
  if (frame < 512) return 0;
  return FaceLevel(frame - 512) * 255 / 512;
}

std::int32_t NameGlowAlpha(std::int32_t frame, bool hovered) {
  return GlowAlpha(hovered ? 255 : frame);
}

std::int32_t HelpGlowAlpha(std::int32_t frame, bool hovered) {
  // Widening before the addition keeps frame + 256 from overflowing near the counter's end.
  // Hovered, phase 768 wraps to 256 and gives 254.
  return GlowAlpha(hovered ? 512 + 256 : static_cast<std::int64_t>(frame) + 256);
}

bool DiscHitTest(const IntRect& rect, std::int32_t x, std::int32_t y) {
  if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) return false;
  const std::int32_t width = std::abs(rect.right - rect.left);
  const std::int32_t height = std::abs(rect.bottom - rect.top);
  // A 200 x 200 disc gets radius 66; 64 bits keep the squares below from overflowing.
  const std::int64_t radius = std::min(width, height) / 3;
  if (radius <= 0) return false;
  const std::int64_t dx = x - (rect.left + (rect.right - rect.left) / 2);
  const std::int64_t dy = y - (rect.top + (rect.bottom - rect.top) / 2);
  return dx * dx + dy * dy < radius * radius;
}

std::int32_t NextDiscFrame(std::int32_t frame) {
  return frame >= 2147483646 ? 0 : frame + 1;
}
