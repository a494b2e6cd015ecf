/*
 * Reads floor and object chip definitions out of the game data into plain records, property by
 * property. The small helpers fetch a text, number or list, and the two Read functions apply the
 * fallbacks, turn words into type codes and flags, and bound the sizes and altitudes. Fallbacks
 * work on empty text or the number 0, so a definition that writes 0 is often treated like one that
 * leaves the key out.
 */
#include "battle/field/stage/ChipDefinitions.h"

#include <algorithm>

#include "script/GameData.h"

namespace {

std::string Text(const GameData& data, const std::string& name, const char* key, const char* kind) {
  return data.GetProperty(name, key, kind).text;
}

std::int32_t Number(const GameData& data, const std::string& name, const char* key,
                    const char* kind) {
  const ScriptData value = data.GetProperty(name, key, kind);
  // An unset number becomes 0 here, so callers cannot tell the two apart; land_base needs that
  // difference and reads its property directly.
  return value.number == Unset ? 0 : value.number;
}

// A size, lift or altitude held to what a field holds: a definition's
// number of any size never reaches the stage's arithmetic.
std::int32_t FieldBound(std::int32_t value) {
  return std::clamp(value, -kMostChipExtent, kMostChipExtent);
}

std::vector<std::string> List(const GameData& data, const std::string& name, const char* key,
                              const char* kind) {
  return ListTexts(data.GetPropertyList(key, kind, name, ListMode::FirstHolder));
}

}  // namespace

ObjectChipDef ObjectChipDef::Invisible(std::int32_t type) {
  ObjectChipDef def;
  def.type = type;
  def.width = 32;
  def.height = 32;
  return def;
}

// Matches whole words exactly; a text not listed gives None.
std::int32_t ObjectTypeFromText(const std::string& text) {
  if (text == "floor") return ObjectType::Floor;
  if (text == "coll") return ObjectType::Coll;
  if (text == "wall") return ObjectType::Wall;
  if (text == "wall2") return ObjectType::Wall2;
  if (text == "break") return ObjectType::Break;
  if (text == "break2" || text == "gate") return ObjectType::Break2;
  if (text == "goal") return ObjectType::Goal;
  if (text == "start") return ObjectType::Start;
  if (text == "box") return ObjectType::Box;
  return ObjectType::None;
}

// Floor chips know just three of the words: "floor" or "break" gives None here, though the object
// version has types for them.
std::int32_t FieldTypeFromText(const std::string& text) {
  if (text == "coll") return ObjectType::Coll;
  if (text == "wall") return ObjectType::Wall;
  if (text == "wall2") return ObjectType::Wall2;
  return ObjectType::None;
}

std::uint32_t PackColour(const std::vector<std::int32_t>& values) {
  std::uint32_t colour = 0;
  for (std::size_t i = 0; i < values.size() && i < 4; ++i) {
    // Only the low byte of each number counts, and entries after the fourth are ignored: 255, 128,
    // 0 pack to 0x0080FF.
    colour |= (static_cast<std::uint32_t>(values[i]) & 0xFF) << (8 * i);
  }
  return colour;
}

FieldChipDef ReadFieldChipDef(const GameData& data, const std::string& name) {
  static constexpr const char* kKind = "field";
  FieldChipDef def;
  def.name = name;
  def.image = Text(data, name, "image", kKind);
  if (def.image.empty()) def.image = name;
  def.member = List(data, name, "member", kKind);
  def.add2 = List(data, name, "add2", kKind);
  std::vector<std::int32_t> colour;
  for (const auto& item : data.GetPropertyList("color", kKind, name, ListMode::FirstHolder).items) {
    const auto* value = dynamic_cast<const ScriptData*>(item.get());
    // An item without a number still adds a 0, so that the values after it keep their byte
    // positions.
    colour.push_back(value != nullptr && value->number != Unset ? value->number : 0);
  }
  def.color = PackColour(colour);
  def.type = FieldTypeFromText(Text(data, name, "type", kKind));
  def.alt = FieldBound(Number(data, name, "alt", kKind));
  def.altMax = FieldBound(Number(data, name, "alt_max", kKind));
  def.edge = Text(data, name, "edge", kKind) == "on" ? 1 : 0;
  const std::string smooth = Text(data, name, "smooth", kKind);
  // Smoothing is on unless switched off: "off" and "step" both clear it, and "step" also sets the
  // step flag. Other texts leave it on.
  def.smooth = (smooth == "off" || smooth == "step") ? 0 : 1;
  def.step = smooth == "step" ? 1 : 0;
  def.attr = Text(data, name, "attr", kKind);
  def.id = Text(data, name, "id", kKind);
  if (def.id.empty()) def.id = name;
  def.joint = Text(data, name, "joint", kKind);
  return def;
}

ObjectChipDef ReadObjectChipDef(const GameData& data, const std::string& name) {
  static constexpr const char* kKind = "object";
  ObjectChipDef def;
  def.name = name;
  def.type = ObjectTypeFromText(Text(data, name, "type", kKind));
  def.blk = Text(data, name, "blk", kKind) == "on" ? 1 : 0;
  def.width = Number(data, name, "width", kKind);
  // The short key is asked only when the long one gives 0. Bounding comes after the choice, so it
  // covers either source.
  if (def.width == 0) def.width = Number(data, name, "w", kKind);
  def.width = FieldBound(def.width);
  def.height = Number(data, name, "height", kKind);
  if (def.height == 0) def.height = Number(data, name, "h", kKind);
  def.height = FieldBound(def.height);
  def.alpha = Number(data, name, "alpha", kKind);
  if (def.alpha == 0) def.alpha = Number(data, name, "a", kKind);
  // An alpha of 0 cannot be defined: 0 under both keys ends as 255.
  if (def.alpha == 0) def.alpha = 255;
  def.radius = FieldBound(Number(data, name, "radius", kKind));
  if (def.radius == 0) def.radius = 16;
  // Three outcomes: "on" gives a lift of 0, a nonzero number gives that number within bounds (9000
  // becomes 8192), and all else, a written 0 included, gives Unset.
  const ScriptData landBase = data.GetProperty(name, "land_base", kKind);
  if (landBase.text == "on") {
    def.landBase = 0;
  } else if (landBase.number != 0 && landBase.number != Unset) {
    def.landBase = FieldBound(landBase.number);
  } else {
    def.landBase = Unset;
  }
  def.image = Text(data, name, "image", kKind);
  if (def.image.empty()) def.image = name;
  def.member = List(data, name, "member", kKind);
  // Either key alone is enough to set the flag.
  def.noStop = (Text(data, name, "no_castle_stop", kKind) == "on" ||
                Text(data, name, "no_stop", kKind) == "on")
                   ? 1
                   : 0;
  def.noArcHit = Text(data, name, "no_arc_hit", kKind) == "on" ? 1 : 0;
  // Kept as a number, unlike the on/off flags above.
  def.noWall2 = Number(data, name, "no_wall2", kKind);
  return def;
}
