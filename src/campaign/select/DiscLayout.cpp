/*
 * Places equal slots for a group of discs and collects their centres and the union of the slots.
 * LayoutDiscs runs LayoutDiscGroup once, or twice when split, passing the bottom of the first
 * union as the top of the second group. It then replaces the union with a plane that starts at (0,
 * 0) and covers at least the screen.
 */
#include "campaign/select/DiscLayout.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int32_t kSlotWidth = 300;
constexpr std::int32_t kSlotHeight = 250;
constexpr std::int32_t kRowStep = 250;

bool IsEmpty(const IntRect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

IntRect Union(const IntRect& a, const IntRect& b) {
  // An empty side must not count: a new layout's area is {0, 0, 0, 0} and would pull a top of 50
  // up to 0.
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

void Offset(IntRect& r, std::int32_t dx, std::int32_t dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

}  // namespace

DiscGroupLayout LayoutDiscGroup(std::int32_t count, std::int32_t top, std::int32_t screenWidth) {
  DiscGroupLayout layout;
  IntRect slot{0, top, kSlotWidth, top + kSlotHeight};
  bool down = true;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t width = std::abs(slot.right - slot.left);
    const std::int32_t height = std::abs(slot.bottom - slot.top);
    layout.centres.push_back({slot.left + width / 2, slot.top + height / 2});
    layout.area = Union(layout.area, slot);
    if (count < 4) {
      Offset(slot, kSlotWidth, 0);
    } else if (count <= 8) {
      // Rows of slots that overlap by 50 pixels.
      if (slot.right >= screenWidth - 16) {
        // On a screen 1024 wide the right edges run 300, 550, 800, 1050; 1050 reaches 1008, so the
        // fifth slot opens the next row.
        slot = {0, slot.top + kSlotHeight, kSlotWidth, slot.top + 2 * kSlotHeight};
      } else {
        Offset(slot, kRowStep, 0);
      }
    } else {
      // With top 50 the slots' tops alternate 50, 230, 50.
      Offset(slot, 150, down ? 180 : -180);
      down = !down;
    }
  }
  return layout;
}

DiscLayout LayoutDiscs(std::int32_t group1, std::int32_t group2, bool split,
                       std::int32_t screenWidth, std::int32_t screenHeight) {
  DiscLayout layout;
  const DiscGroupLayout first = LayoutDiscGroup(group1, 50, screenWidth);
  layout.centres = first.centres;
  layout.area = first.area;
  if (split) {
    const std::int32_t top = IsEmpty(first.area) ? 0 : first.area.bottom;
    const DiscGroupLayout second = LayoutDiscGroup(group2, top, screenWidth);
    layout.centres.insert(layout.centres.end(), second.centres.begin(), second.centres.end());
    layout.area = Union(layout.area, second.area);
  }
  const std::int32_t width = layout.area.right - layout.area.left;
  // One row from 50 ends at 300, so the plane is 600 high or as high as the screen, whichever is
  // more.
  layout.area = {0, 0, std::max(width, screenWidth),
                 std::max(layout.area.bottom + 300, screenHeight)};
  return layout;
}
