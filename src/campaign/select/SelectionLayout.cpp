/*
 * Turns row counts, ratios and measured heights into pixel sizes for the selection windows,
 * without keeping any state.
 */
#include "campaign/select/SelectionLayout.h"

#include <cmath>

namespace {

std::int32_t LayoutRound(double value) {
  return static_cast<std::int32_t>(std::floor(value + 0.5));
}

}  // namespace

// A ratio of 0.3 gives list 2 146 pixels and list 1 342, together 488.
std::int32_t ScenarioListVisibleHeight(bool secondList, double ratio) {
  if (ratio == 0.0) return 560;
  return secondList ? LayoutRound(488 * ratio) : LayoutRound(488 * (1.0 - ratio));
}

std::int32_t ScenarioListContentHeight(std::int32_t rows, std::int32_t visibleHeight) {
  // With 560 visible, 5 rows need 316 and get 568, while 10 rows keep their 616.
  const std::int32_t height = rows * 60 + 16;
  return visibleHeight >= height ? visibleHeight + 8 : height;
}

BandLayout PrologueBandLayout(std::int32_t contentWidth, std::int32_t screenWidth,
                              std::int32_t textHeight) {
  BandLayout layout;
  layout.margin = LayoutRound(0.15 * contentWidth);
  layout.wrapWidth = contentWidth - 2 * layout.margin;
  layout.contentHeight = textHeight + 32;
  // Text 208 high still fits at 240; one pixel more narrows the window.
  layout.windowWidth = layout.contentHeight > 240 ? screenWidth - 14 : screenWidth;
  return layout;
}

std::int32_t PrologueTallWrapWidth(std::int32_t contentWidth) {
  return contentWidth - 48;
}
