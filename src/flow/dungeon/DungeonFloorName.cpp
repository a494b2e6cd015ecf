/*
 * Composes the text a dungeon floor is shown by from the dungeon's script properties.
 */
#include "flow/dungeon/DungeonFloorName.h"

#include "core/Sjis.h"
#include "script/GameData.h"

std::string GetDungeonFloorName(const GameData& data, const std::string& dungeon,
                                std::int32_t floorIndex) {
  // Widened before the addition, so the largest index cannot overflow.
  const std::int64_t number = static_cast<std::int64_t>(floorIndex) + 1;
  const std::string own =
      data.GetProperty(dungeon, "name@" + std::to_string(number), "dungeon").text;
  if (!own.empty()) return own;
  std::string prefix = data.GetProperty(dungeon, "prefix", "dungeon").text;
  std::string suffix = data.GetProperty(dungeon, "suffix", "dungeon").text;
  if (prefix.empty()) prefix = "B";
  if (suffix.empty()) suffix = Sjis("階");
  // The adjustment changes the shown number only: floorIndex 2 with an adjustment of 10 looks up
  // "name@3" but shows 13.
  const std::int64_t shown = number + data.GetProperty(dungeon, "lv_adjust", "dungeon").number;
  return prefix + " " + std::to_string(shown) + " " + suffix;
}
