#pragma once

// The scenario's chip definitions as the battle stage keeps them: floor
// chips from the "field" definitions, object chips from the "object"
// definitions, read once after the game data is ready.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Unset.h"

class GameData;

// Object types.
namespace ObjectType {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t Floor = 1;
inline constexpr std::int32_t Coll = 2;
inline constexpr std::int32_t Wall = 3;
inline constexpr std::int32_t Wall2 = 4;
inline constexpr std::int32_t Break = 5;
inline constexpr std::int32_t Break2 = 6;  // also "gate"
inline constexpr std::int32_t Goal = 7;
inline constexpr std::int32_t Start = 8;
inline constexpr std::int32_t Box = 9;
}  // namespace ObjectType

// The largest size, radius, lift (land_base) or altitude (alt, alt_max) a
// chip definition gives, either way: a side of the largest map (255 cells
// of 32 pixels) and more. Larger numbers are held to it as they are read.
inline constexpr std::int32_t kMostChipExtent = 8192;

struct FieldChipDef {
  std::string name;
  std::string image;                // the name when empty
  std::vector<std::string> member;  // object chips placed on every cell
  std::vector<std::string> add2;    // image variants picked per cell
  std::uint32_t color = 0;          // mini-map colour, first value lowest byte
  std::int32_t type = 0;            // 2 coll, 3 wall, 4 wall2, else 0
  std::int32_t alt = 0;
  std::int32_t altMax = 0;
  std::uint8_t edge = 0;
  std::uint8_t smooth = 1;
  std::uint8_t step = 0;
  std::string attr;
  std::string id;  // the name when empty
  std::string joint;
};

struct ObjectChipDef {
  std::string name;
  std::int32_t type = ObjectType::None;
  std::uint8_t blk = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t alpha = 255;
  std::int32_t radius = 16;
  std::int32_t landBase = Unset;
  std::string image;
  std::vector<std::string> member;
  std::uint8_t noStop = 0;
  std::uint8_t noArcHit = 0;
  std::int32_t noWall2 = 0;

  // A record the loader makes without a definition (invisible blockers):
  // the type, 32 x 32, alpha 255, radius 16, no image.
  static ObjectChipDef Invisible(std::int32_t type);
};

std::int32_t ObjectTypeFromText(const std::string& text);
std::int32_t FieldTypeFromText(const std::string& text);
// The numbers of a list packed one byte each, the first in the lowest byte.
std::uint32_t PackColour(const std::vector<std::int32_t>& values);

FieldChipDef ReadFieldChipDef(const GameData& data, const std::string& name);
ObjectChipDef ReadObjectChipDef(const GameData& data, const std::string& name);

using FieldChipMap = std::map<std::string, FieldChipDef, std::less<>>;
using ObjectChipMap = std::map<std::string, ObjectChipDef, std::less<>>;
