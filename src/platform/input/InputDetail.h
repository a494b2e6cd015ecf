#pragma once

// The input module's side doors for the message pump and the injection
// helpers. Internal to the platform layer.

#include <cstdint>

#include "platform/input/Input.h"

namespace platform::detail {

// Key::None for a key the engine does not read.
Key KeyFromScancode(int scancode);
// 0 (unknown) for Key::None.
int ScancodeFromKey(Key key);

// Moves the cursor without buffering an event (the pump uses it while the
// window does not have the focus).
void TrackCursor(std::int32_t x, std::int32_t y);

}  // namespace platform::detail
