/*
 * Sets a bar's skin, then its frame; only size and alpha vary.
 */
#include "battle/ui/screen/BattleBars.h"

#include "ui/frame/FrameWnd.h"

void SetupBattleBar(FrameWnd& window, std::int32_t width, std::int32_t height, std::int32_t alpha) {
  window.skinName = "corps";
  window.Setup(FrameWnd::kTiled, 1, width, height, width, height, 0, alpha, false, false);
}
