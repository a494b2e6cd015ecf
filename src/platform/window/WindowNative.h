#pragma once

// What the rest of the platform layer needs of the window module beyond its
// public headers. Internal to the platform layer.

#include <cstdint>
#include <functional>

#include "platform/window/Messages.h"

struct SDL_Window;

namespace platform::detail {

// Null without a display or before the window is made.
SDL_Window* NativeMainWindow();
// The window ID that events of the main window carry (0 when there is none).
std::uint32_t MainWindowId();

// The graphics device's two handlers, one device at a time: `renderReset`
// when the window system reports that the renderer lost its device or its
// render targets, `destroying` just before the window goes (so that a
// renderer on it is released first). ClearDeviceHandlers removes them only
// while they still belong to `owner`, so that an old device going away late
// leaves a newer one's handlers alone.
void SetDeviceHandlers(const void* owner, std::function<void()> renderReset,
                       std::function<void()> destroying);
void ClearDeviceHandlers(const void* owner);
void NotifyRenderReset();
void NotifyWindowDestroying();

// Pushes an event of our own that only wakes a waiting pump; the pump skips
// it. Does nothing before video is started.
void WakePump();

// Appends a message to the queue (any thread).
void QueueMessage(const Message& message);

}  // namespace platform::detail
