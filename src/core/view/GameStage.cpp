/*
 * Converts points between the battle map and the screen, sizes the view, and finds the map cells
 * under points and rectangles. SetViewSize fixes the rects and centres that the conversions turn
 * about, so it has to run before they give useful results. ToScreen and ToStage pass points
 * through unchanged unless the quarter view is on, and the visibility tests build on ToScreen. The
 * cell queries use only the map's size and its cell list, not the view.
 */
#include "core/view/GameStage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Truncation toward zero into the 32-bit range: a stage point far outside
// any map still gives a defined (clamped) result.
std::int32_t Trunc(double value) {
  // NaN needs its own test: std::clamp would hand it back unchanged, and casting it to an integer
  // is undefined.
  if (std::isnan(value)) return 0;
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(std::trunc(value), kMin, kMax));
}

// The callers add and subtract in 64 bits and narrow only here, so extreme coordinates stop at the
// int32 limits instead of wrapping.
std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

GameStage::GameStage() {
  SetupTransforms();
}

// Each factor and its inverse must multiply to 1 and the two angles must be opposite, or ToStage
// no longer undoes ToScreen.
void GameStage::SetupTransforms() {
  xFactor = 1.5;
  yFactor = 0.75;
  xFactorInverse = 2.0 / 3.0;
  yFactorInverse = 4.0 / 3.0;
  toStageRotation = platform::MatrixRotationZ(static_cast<float>(kQuarterPi));
  toScreenRotation = platform::MatrixRotationZ(static_cast<float>(-kQuarterPi));
}

// Scales the offset from the stage centre, then turns it; y is negated on the way in and out
// because the rotation works with y upward. An offset of (150, 0) scales to (100, 0), turns to
// about (70.7, -70.7) and lands 71 right of and 71 below the screen centre.
IntPoint GameStage::ToScreen(IntPoint stage) const {
  if (!IsQuarterView()) return stage;
  const double dx = static_cast<double>(stage.x) - stageCentre.x;
  const double dy = static_cast<double>(stage.y) - stageCentre.y;
  const platform::Vec3 turned = platform::TransformCoord(
      {static_cast<float>(dx * xFactorInverse), static_cast<float>(-dy * yFactorInverse), 0.0f},
      toScreenRotation);
  return {Clamp32(std::int64_t{Trunc(turned.x + 0.5)} + screenCentre.x),
          Clamp32(std::int64_t{screenCentre.y} - Trunc(turned.y - 0.5))};
}

// The steps of ToScreen in reverse: turn first, scale after. Whole-pixel rounding makes a round
// trip inexact: the screen offset (71, 71) comes back as (151, 0), not (150, 0).
IntPoint GameStage::ToStage(IntPoint screen) const {
  if (!IsQuarterView()) return screen;
  const double dx = static_cast<double>(screen.x) - screenCentre.x;
  const double dy = static_cast<double>(screenCentre.y) - screen.y;
  const platform::Vec3 turned = platform::TransformCoord(
      {static_cast<float>(dx), static_cast<float>(dy), 0.0f}, toStageRotation);
  return {Clamp32(std::int64_t{stageCentre.x} + Trunc(turned.x * xFactor + 0.5)),
          Clamp32(std::int64_t{stageCentre.y} - Trunc(turned.y * yFactor - 0.5))};
}

bool GameStage::IsPointVisible(std::int32_t margin, IntPoint stage) const {
  const IntPoint p = ToScreen(stage);
  // In 64 bits, an extreme margin cannot overflow the edge sums. A negative margin widens the
  // rect.
  const std::int64_t m = margin;
  return p.x >= screenRect.left + m && p.y >= screenRect.top + m && p.x < screenRect.right - m &&
         p.y < screenRect.bottom - m;
}

// Only the rect's centre is converted; its width and height are used unscaled, as an upright box
// around that screen point.
std::int32_t GameStage::DistanceOutsideView(const IntRect& rect) const {
  const std::int64_t halfWidth = (std::int64_t{rect.right} - rect.left) / 2;
  const std::int64_t halfHeight = (std::int64_t{rect.bottom} - rect.top) / 2;
  const IntPoint centre = ToScreen({Clamp32((std::int64_t{rect.left} + rect.right) / 2),
                                    Clamp32((std::int64_t{rect.top} + rect.bottom) / 2)});
  auto overhang = [](std::int64_t low, std::int64_t high, std::int32_t screenLow,
                     std::int32_t screenHigh) -> std::int64_t {
    // The low side is tested first, so a rect that sticks out on both sides reports only its left
    // or top overhang.
    if (low - screenLow < 0) return low - screenLow;
    if (high - screenHigh >= 0) return high - screenHigh;
    return 0;
  };
  const std::int64_t horizontal =
      overhang(centre.x - halfWidth, centre.x + halfWidth, screenRect.left, screenRect.right);
  const std::int64_t vertical =
      overhang(centre.y - halfHeight, centre.y + halfHeight, screenRect.top, screenRect.bottom);
  if (horizontal == 0 && vertical == 0) return 0;
  const double h = static_cast<double>(horizontal);
  const double v = static_cast<double>(vertical);
  // An overhang of 30 to the left and 40 at the bottom gives 50.
  return Trunc(std::sqrt(h * h + v * v) + 0.5);
}

void GameStage::SetViewSize(bool flatView, std::int32_t width, std::int32_t height) {
  // The quarter-view setting must be in place before this call: while it is off, flat becomes 1
  // and stays so until the next call.
  flat = (flatView || !quarterViewSetting) ? 1 : 0;
  screenRect = {0, 0, width, height};
  if (flat != 0) {
    stageRect = {0, 0, width, height};
  } else {
    const double halfWidth = static_cast<double>(std::abs(std::int64_t{width}) / 2);
    const double halfHeight = static_cast<double>(std::abs(std::int64_t{height}) / 2);
    // Half the screen's diagonal reaches its corners at any turn. A 960 by 720 screen gives 600,
    // hence a stage rect of 1800 by 900.
    const double d = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
    stageRect = {0, 0, Trunc(2 * d * xFactor + 0.5), Trunc(2 * d * yFactor + 0.5)};
  }
  screenCentre = {width / 2, height / 2};
  stageCentre = {stageRect.right / 2, stageRect.bottom / 2};
}

FieldData* GameStage::GetCell(std::int32_t x, std::int32_t y) const {
  // Guards the index below: both sizes must be positive and the list must hold the whole map.
  if (mapWidth <= 0 || mapHeight <= 0 ||
      cells.size() < static_cast<std::size_t>(mapWidth) * static_cast<std::size_t>(mapHeight)) {
    return nullptr;
  }
  // Negatives are raised to 0 before the shift, and the last column caps the rest. On a map 10
  // cells wide, point (70, 40) is column 2, row 1, index 12.
  const std::int32_t column = std::min(std::max(x, 0) >> kCellShift, mapWidth - 1);
  const std::int32_t row = std::min(std::max(y, 0) >> kCellShift, mapHeight - 1);
  return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(mapWidth) +
               static_cast<std::size_t>(column)];
}

const std::vector<FieldData*>& GameStage::GetCellsInRect(std::int32_t left, std::int32_t top,
                                                         std::int32_t right, std::int32_t bottom) {
  cellsInRect_.clear();
  // Up to the cell that holds the last pixel: right rounded up to a whole
  // cell.
  auto end = [](std::int32_t edge, std::int32_t limit) {
    // The right and bottom edges are exclusive: 64 ends before column 2, 65 takes it in. The sum
    // is 64-bit so that an edge near the int32 maximum does not overflow.
    const std::int64_t rounded = (std::int64_t{edge} + kCellSize - 1) & -std::int64_t{kCellSize};
    return static_cast<std::int32_t>(std::min<std::int64_t>(rounded / kCellSize, limit));
  };
  const std::int32_t firstColumn = std::max(left / kCellSize, 0);
  const std::int32_t lastColumn = end(right, mapWidth);
  const std::int32_t firstRow = std::max(top / kCellSize, 0);
  const std::int32_t lastRow = end(bottom, mapHeight);
  for (std::int32_t row = firstRow; row < lastRow; ++row) {
    for (std::int32_t column = firstColumn; column < lastColumn; ++column) {
      // Goes through GetCell for its check of the list, so a map without enough cells gives an
      // empty result.
      FieldData* cell = GetCell(column * kCellSize, row * kCellSize);
      if (cell != nullptr) cellsInRect_.push_back(cell);
    }
  }
  return cellsInRect_;
}
