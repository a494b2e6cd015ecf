#pragma once

// What a definition's numbers are held to before they reach the battle or
// the drawing: a size, count, range, speed or position a scenario writes
// may be any 32-bit number, but the battle field and the screen hold only
// so much. Each bound is well above what a scenario means by the key (so
// every ordinary value passes unchanged) and low enough that the battle's
// sums in 32 bits cannot overflow and its loops over a picture, a distance
// or a count stay within the field.

#include <algorithm>
#include <cstdint>

namespace defbounds {

// A battle field's side in pixels at most: 255 map cells of 64 pixels
// (the battle model's world extent; a map file holds at most 255 cells a
// side).
inline constexpr std::int32_t kFieldSide = 16320;
// A battle field's side in map cells at most.
inline constexpr std::int32_t kFieldCells = 255;
// A distance or range on the field at most: beyond the diagonal of the
// largest field (23,081 pixels), so "anywhere on the field" still reaches.
inline constexpr std::int32_t kFieldReach = 2 * kFieldSide;
// A sight in map cells at most, beyond the field's diagonal in cells.
inline constexpr std::int32_t kFieldCellReach = 2 * kFieldCells;
// The side of a unit's or a skill's picture at most: more than twice the
// widest screen the engine opens (1600 x 1200), so a picture meant to cover
// the screen keeps its size.
inline constexpr std::int32_t kPictureSide = 4096;
// A speed in pixels a frame at most: a missile this fast crosses the
// largest field in one frame.
inline constexpr std::int32_t kFieldSpeed = kFieldSide;

// A count of frames a definition gives (a delay, a wait, an interval) at
// most: some 46 hours of battle at 60 frames a second, so that the frames
// of a skill's pictures (at most 32 of them) times its interval still fit
// in 32 bits.
inline constexpr std::int32_t kMostFrames = 10'000'000;

// A territory's place on the strategy map at most, each way (the map
// picture is some thousands of pixels a side).
inline constexpr std::int32_t kMapPosition = 1'000'000;
// A distance on the strategy map at most.
inline constexpr std::int32_t kMapReach = 2 * kMapPosition;
// An amount of one colour channel (or alpha) at most, each way.
inline constexpr std::int32_t kColourChannel = 255;

// The number held to -bound..bound (a size or distance may be negative in
// a definition; its sign keeps its meaning).
inline constexpr std::int32_t Within(std::int32_t value, std::int32_t bound) {
  return std::clamp(value, -bound, bound);
}
inline constexpr double Within(double value, double bound) {
  return value != value ? 0.0 : std::clamp(value, -bound, bound);
}

}  // namespace defbounds
