#pragma once

// The set-up the battle bars share (the clock, the pause panel and the life
// list): skin "corps", a tiled border from frame image 1 (a shadowed one
// without it), the default button face, no close box, not draggable.

#include <cstdint>

class FrameWnd;

void SetupBattleBar(FrameWnd& window, std::int32_t width, std::int32_t height, std::int32_t alpha);
