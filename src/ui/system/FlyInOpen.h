#pragma once

// How the save, load and tool windows open: at their place with their full
// size (a window closed during its flight keeps a smaller rect), raised when
// they are open already, else flying in from the point that asked for them.

#include <cstdint>
#include <optional>

#include "core/Directions.h"

class FadeWnd;

// The window's top-left corner at (left, top); an open window that is not
// flying out is redrawn and raised, any other flies in from the screen
// point (none: from where it stands), growing from 32 × 32 and from alpha
// 64 over 10 frames (10 out). "open" plays.
void OpenFlyingIn(FadeWnd& window, std::int32_t left, std::int32_t top,
                  std::optional<IntPoint> from);
