/*
 * Lets one sprite be set up repeatedly: fields refresh each time, corners are computed only once.
 */
#include "core/view/F_Chara.h"

std::int32_t F_Chara::Setup(GameWindow* window, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
  SetupFields(window, x, y, width, height);
  if (setUp != 0) {
    inUse = 1;
    return 0;
  }
  UpdateCorners();
  inUse = 1;
  setUp = 1;
  return 1;
}
