/*
 * Computes positions and sizes for the scene set-ups from plain numbers, without touching the view
 * or any picture. Apart from PickRandomPicture, which advances the shared random sequence, the
 * results depend on the arguments alone.
 */
#include "flow/scene/SceneLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Random.h"

namespace {

// Rounds halves up by truncating after adding 0.5, which holds for values from 0 up: 2.5 gives 3,
// but -1.6 would give -1.
std::int32_t Round(double value) {
  return static_cast<std::int32_t>(value + 0.5);
}

}  // namespace

std::array<std::optional<EntryPlace>, 6> PlaceTitleEntries(const TitleMenuSettings& settings,
                                                           std::int32_t backdropWidth,
                                                           std::int32_t backdropHeight,
                                                           std::int32_t screenWidth,
                                                           const std::array<EntrySize, 6>& sizes) {
  const std::int32_t menuWidth = std::min(backdropWidth, screenWidth);
  std::int32_t right = settings.right;
  const bool centred = right < 0;
  // With right -50 and a menu 800 wide this gives 400, so x is 400 and an entry 200 wide starts at
  // 300. The conversion to double comes before abs, so the smallest integer cannot overflow.
  if (centred) right = Round(std::abs(static_cast<double>(right)) * menuWidth * 0.01);
  std::int32_t y = settings.top;
  if (y < 0) y = Round(std::abs(static_cast<double>(y)) * backdropHeight * 0.01);
  const std::int32_t x = menuWidth - right;

  std::array<std::optional<EntryPlace>, 6> places;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // Skipped before y advances, so the entries below close the gap.
    if (sizes[i].width <= 0 || sizes[i].height <= 0) continue;
    places[i] = EntryPlace{centred ? x - sizes[i].width / 2 : x, y};
    y += settings.space;
  }
  return places;
}

// Fits the backdrop's width for an upright picture, its height otherwise, and enlarges the result
// if the other axis falls short of the area. A 400 x 400 picture on an 800 x 600 backdrop and area
// first becomes 600 x 600, then 800 x 800, placed from (0, -100) to (800, 700).
IntRect CoverPicture(std::int32_t w, std::int32_t h, std::int32_t backdropWidth,
                     std::int32_t backdropHeight, std::int32_t areaWidth, std::int32_t areaHeight) {
  if (w <= 0 || h <= 0) return {};
  std::int32_t dw = 0;
  std::int32_t dh = 0;
  if (w < h) {
    dw = backdropWidth;
    dh = Round(static_cast<double>(backdropWidth) * h / w);
    if (dh < areaHeight && dh > 0) {
      dw = Round(static_cast<double>(backdropWidth) * areaHeight / dh);
      dh = Round(static_cast<double>(dw) * h / w);
    }
  } else {
    dh = backdropHeight;
    dw = Round(static_cast<double>(backdropHeight) * w / h);
    if (dw < areaWidth && dw > 0) {
      dh = Round(static_cast<double>(backdropHeight) * areaWidth / dw);
      dw = Round(static_cast<double>(dh) * w / h);
    }
  }
  const std::int32_t left = (backdropWidth - dw) / 2;
  const std::int32_t top = (backdropHeight - dh) / 2;
  return {left, top, left + dw, top + dh};
}

std::int32_t PickRandomPicture(std::int32_t count) {
  if (count <= 0) return 0;
  Rand();
  // A draw of 16384 with a count of 3 gives 1.5, hence index 1.
  return static_cast<std::int32_t>(Rand() / 32768.0 * count);
}

EntrySize AtLeast(EntrySize size, std::int32_t minWidth, std::int32_t minHeight) {
  return {std::max(size.width, minWidth), std::max(size.height, minHeight)};
}
