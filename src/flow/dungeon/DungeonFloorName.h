#pragma once

// The name a dungeon floor is shown by: the dungeon's own "name@" + the
// floor number, else its prefix (default "B"), the number raised by
// "lv_adjust" and its suffix (default "階"), separated by blanks.

#include <cstdint>
#include <string>

class GameData;

std::string GetDungeonFloorName(const GameData& data, const std::string& dungeon,
                                std::int32_t floorIndex);
