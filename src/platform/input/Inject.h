#pragma once

// Synthetic input that travels the real path: each call puts an event into
// the window system's queue, and the message pump reads it as if the user
// had moved the mouse, pressed a key or closed the window. For the headless
// driver and for tests. Needs InitVideo (platform/window/Window.h).

#include <cstdint>

#include "platform/input/Input.h"

namespace platform {

void InjectMouseMove(std::int32_t x, std::int32_t y);
// clicks: 1 for a single click, 2 for the second press of a double click.
void InjectMouseButton(MouseButton button, bool down, std::int32_t x, std::int32_t y,
                       std::int32_t clicks = 1);
// delta in WheelNotch units (a multiple of WheelNotch; other values round
// toward zero to whole notches).
void InjectMouseWheel(std::int32_t delta);
void InjectKey(Key key, bool down);
// The window gains or loses the focus.
void InjectFocus(bool gained);
// The user closes the window (window manager close button).
void InjectWindowClose();
// The program is asked to end (a signal, the session ending).
void InjectQuitRequest();
// The renderer lost its device (textures) or its render targets.
void InjectRenderDeviceReset();
void InjectRenderTargetsReset();

}  // namespace platform
