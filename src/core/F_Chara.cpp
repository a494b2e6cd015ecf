/*
 * Places the object and resets its drawing state; returns 1 on the first set-up, 0 on later ones.
 */
#include "core/F_Chara.h"

std::int32_t F_Chara::Setup(GameWindow* window, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
  owner = window;
  // Added as unsigned, so an overflowing sum wraps.
  rect = {x, y, static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + width),
          static_cast<std::int32_t>(static_cast<std::uint32_t>(y) + height)};
  depth = 0;
  serial = 0;
  z = 0;
  viewFilter = 0;
  alpha = 255;
  colour = 0xFFFFFF;
  if (setUp != 0) {
    inUse = 1;
    return 0;
  }
  UpdateCorners();
  inUse = 1;
  setUp = 1;
  return 1;
}
