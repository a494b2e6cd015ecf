#pragma once

// Where a window stands when it is placed against another one: beside it,
// below it, or at a point worked out from it. Whatever the other window's
// place, the result lies wholly on the screen whenever the screen can hold
// it, so that no button or row of the new window is cut off at an edge.

#include <cstdint>

#include "core/IntRect.h"

enum class BesideSide { Left, Right };

// The rectangle moved, not resized, onto the screen; one wider or taller
// than the screen keeps its left or top edge on the screen's.
IntRect KeepOnScreen(const IntRect& r);

// A window of the given size beside another window's rectangle, its top
// at the given height: on the preferred side when it fits there, else on
// the other side when it fits there, else as near the preferred side as
// the screen allows (over part of the other window).
IntRect PlaceBeside(const IntRect& other, std::int32_t width, std::int32_t height,
                    BesideSide preferred, std::int32_t top);
