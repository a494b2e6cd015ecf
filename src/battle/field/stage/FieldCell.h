#pragma once

// One battle-map cell with what the battle stage keeps of it beyond the
// renderer's part: its place, its floor chip's names, its altitude and how
// the quarter view smooths it.

#include <cstdint>
#include <string>

#include "core/Directions.h"
#include "core/view/FieldData.h"

// Corner indices of FieldData::corners: A the top-right (flat) or top
// (quarter view), B top-left or left, C bottom-left or bottom, D bottom-right
// or right.
namespace Corner {
inline constexpr int A = 0;
inline constexpr int B = 1;
inline constexpr int C = 2;
inline constexpr int D = 3;
}  // namespace Corner

namespace SmoothMode {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t Smoothed = 1;
inline constexpr std::int32_t FirstPassOnly = 2;
}  // namespace SmoothMode

class FieldCell : public FieldData {
 public:
  // Fills the cell from its floor chip: texture of the image, names,
  // altitude and base altitude, smoothing mode and step flag; not raised.
  void Init(const std::string& image, std::int32_t altitude, const std::string& chipName,
            const std::string& attribute, const std::string& identity, std::int32_t smoothMode,
            std::uint8_t step);

  IntPoint centre;  // stage point; raised by the altitude once prepared
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::string chipName;
  std::string attribute;
  std::string identity;
  std::int32_t altitude = 0;
  std::int32_t baseAltitude = 0;
  std::int32_t smoothMode = SmoothMode::Smoothed;
  std::uint8_t step = 0;
};
