#pragma once

// Small pieces the selection windows share: rectangle conversions and
// tests, and the end of a hover over the power panel or the person list.

#include <cstdint>

#include "core/Directions.h"
#include "core/IntRect.h"
#include "platform/gdi/GdiTypes.h"

class ChoiceHooks;
class GameWindow;

inline platform::Rect ToRect(const IntRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// Left and top edges inside, right and bottom outside.
inline bool Contains(const IntRect& r, const IntPoint& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Whether two rectangles share a pixel.
inline bool RectsOverlap(const IntRect& a, const IntRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// When something was hovered: forgotten, the help and detail windows closed
// and the button flash hidden.
void EndChoiceHover(std::int32_t& hoverState, ChoiceHooks* hooks, GameWindow* owner);
