#pragma once

// What the rest of the platform layer needs of the window module beyond its
// public headers. Internal to the platform layer.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window/Messages.h"

struct SDL_Window;

namespace platform::detail {

// Null without a display or before the window is made.
SDL_Window* NativeMainWindow();
// The window ID that events of the main window carry (0 when there is none).
std::uint32_t MainWindowId();

// The graphics device's three handlers, one device at a time: `renderReset`
// when the window system reports that the renderer lost its device or its
// render targets, `destroying` just before the window goes (so that a
// renderer on it is released first), `uncovered` when a message box over the
// window has closed (so that what it covered is painted over before anything
// else is drawn there). ClearDeviceHandlers removes them only while they
// still belong to `owner`, so that an old device going away late leaves a
// newer one's handlers alone.
void SetDeviceHandlers(const void* owner, std::function<void()> renderReset,
                       std::function<void()> destroying, std::function<void()> uncovered);
void ClearDeviceHandlers(const void* owner);
void NotifyRenderReset();
void NotifyWindowDestroying();
void NotifyWindowUncovered();

// Shows one box in the window system: the pressed button's id, or -1 when
// the box could not be shown.
using NativeBox = std::function<int(const std::string& textCp932, const std::string& captionCp932,
                                    bool question)>;
// A message box over the main window, whose client area is that wide: the
// text broken into lines the window holds (platform/window/BoxText.h), the
// box shown, and once it has closed the window beneath painted over
// (NotifyWindowUncovered), so that a box shown next is never drawn over what
// is left of this one. The pressed button's id, or -1.
int ShowBoxOverWindow(const std::string& textCp932, const std::string& captionCp932, bool question,
                      std::int32_t clientWidth, const NativeBox& box);

// Pushes an event of our own that only wakes a waiting pump; the pump skips
// it. Does nothing before video is started.
void WakePump();

// Appends a message to the queue (any thread).
void QueueMessage(const Message& message);

}  // namespace platform::detail
