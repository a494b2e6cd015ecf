#pragma once

// The window tests' small world with the talk and picture windows set up and
// attached: the default scenario's skins, the next-page mark, one face and
// one picture, the UI fonts, and a sheet flow whose message-wait flag the
// talk box clears.

#include <string>

#include "../UiTestSupport.h"
#include "core/Directions.h"
#include "core/IntRect.h"
#include "ui/frame/FrameWnd.h"

namespace talktest {

class TalkTest : public uitest::UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Copies a file of the default scenario (its path below a_default/) into
  // the test scenario.
  void CopyAsset(const std::string& path);
  // Re-reads the context and sets the windows up and attaches them again.
  void Reattach(const std::string& contextLines, const std::string& extra = "");
  // Makes the UI fonts of the current game data, sets every talk and
  // picture window up and attaches it.
  void SetUpWindows();

  // Mouse steps on a window in screen points.
  static void Click(FrameWnd& window, std::int32_t x, std::int32_t y);
  // The screen point of a content point.
  static IntPoint ContentToScreen(const FrameWnd& window, const IntRect& item);
};

}  // namespace talktest
