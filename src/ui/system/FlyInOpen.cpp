/*
 * Places a window, then redraws it if it is already open or starts its flight if not; the sound
 * plays either way.
 */
#include "ui/system/FlyInOpen.h"

#include "ui/fade/FadeWnd.h"
#include "ui/talk/TalkWindowParts.h"

void OpenFlyingIn(FadeWnd& window, std::int32_t left, std::int32_t top,
                  std::optional<IntPoint> from) {
  talk::PlaceWindow(window, left, top);
  if (window.IsOpen(true)) {
    window.Redraw(0, true);
  } else {
    const WndMotion flight = FadeWnd::InitMotion(window, 64, true, from, IntPoint{32, 32}, 10, 10);
    // The qualified call runs FadeWnd's own Open, even if the window's class overrides it.
    window.FadeWnd::Open(&flight);
  }
  talk::PlayEffect(window, "open");
}
