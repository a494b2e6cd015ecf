#pragma once

// The one main window. With a display it is an SDL window; without one (the
// dummy video driver of tests and the headless driver) no window is made,
// but every call below still works and keeps the same state, so the engine
// never asks which of the two it runs with.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "platform/Size.h"

namespace platform {

struct Point {
  std::int32_t x = 0, y = 0;
};

enum class WindowMode : std::uint8_t {
  Windowed,              // caption, system menu, minimise box; no resizing
  FullScreen,            // full-screen window at the desktop's size
  BorderlessFullScreen,  // pop-up window, always on top, at (0, 0)
};

// Starts the video and event subsystems and remembers the calling thread as
// the main thread. False (with the reason on standard error) on failure,
// and when no display can be reached and no video driver was asked for by
// SDL_VIDEODRIVER: the drivers that show nothing are used only on request.
// Calling it again while started does nothing and returns true.
bool InitVideo();
// Destroys the window, the scenario list and the cursor, forgets every
// queued message and buffered input event, and stops video. Safe to call
// when nothing was started.
void ShutdownVideo();
bool VideoStarted();

// True when windows are shown on a real display (not the dummy driver).
bool HasDisplay();

// The current display mode's size of the first display; without a display a
// fixed 1024 x 768.
Size DesktopSize();
inline constexpr Size HeadlessDesktopSize{1024, 768};

// Where a window of the given outer size goes on the desktop: centred
// horizontally, a quarter of the free height from the top (both divisions
// rounding down, so a window larger than the desktop gets a negative place).
Point WindowedPosition(Size desktop, Size outer);

// Creates the main window (hidden until ShowMainWindow) with a client area of
// the given size. A windowed window is placed by WindowedPosition, a
// full-screen one at (0, 0). In both full-screen modes the screen saver is
// held off; in a window it is allowed. The title starts empty. False when
// the window cannot be made; without a display nothing is made and the
// result is true.
bool CreateMainWindow(WindowMode mode, std::int32_t clientWidth, std::int32_t clientHeight);
// Shows the window and asks for the focus. Without a display the window
// counts as shown and an Activate message is queued, as a real window
// receives when it comes up.
void ShowMainWindow();
// Destroys the window (or its stand-in) and dispatches Destroy to the window
// procedure (platform/window/Messages.h). Does nothing when there is none.
void DestroyMainWindow();

bool MainWindowExists();
bool MainWindowShown();
WindowMode MainWindowMode();
Size ClientSize();

// The title in code page 932; converted to UTF-8 for the window system.
void SetWindowTitle(const std::string& titleCp932);
const std::string& WindowTitle();

}  // namespace platform
