// A unit's face, sprite image and picture.

#include "core/image/AtlasChips.h"
#include "core/image/FaceBitmaps.h"
#include "script/GameData.h"
#include "world/unit/UnitData.h"

namespace {

// A chip counts as present only when its rectangle has both width and height; a rectangle with no
// extent either way means there is nothing to draw.
bool ChipExists(const std::string& name) {
  ChipRect rect = GetChipRect(name);
  return rect.right != rect.left && rect.bottom != rect.top;
}

}  // namespace

platform::BitmapPtr UnitData::GetFace() const {
  std::string face = GetValue("face").text;
  if (!face.empty()) {
    // A face that is named but yields no bitmap does not end the search; a female unit then tries
    // her class's "face2".
    if (platform::BitmapPtr bitmap = GetFaceBitmap(face)) return bitmap;
  }
  if (sex == 2 && Data().HasProperty("class", std::string_view("face2"), unitClass)) {
    std::string face2 = Data().GetScenarioProperty(unitClass, "face2", "class").text;
    if (!face2.empty()) return GetFaceBitmap(face2);
  }
  return nullptr;
}

// The level-dependent value of the key in the definition, when that chip is
// in the atlas; empty otherwise.
std::string UnitData::LevelImage(std::string_view kind, std::string_view name,
                                 std::string_view key) const {
  std::string chip = Data().GetLevelVariantProperty(name, kind, key, level).text;
  // The empty text tells GetImage to go on to its next choice.
  return ChipExists(chip) ? chip : std::string();
}

// Goes from the most specific to the most general: the unit's level chip, the unit's image, for
// females the class's second pair, then the class's own pair.
std::string UnitData::GetImage(bool withFrame) const {
  if (UnitHas("sub_image")) {
    std::string chip = LevelImage("unit", definition, "sub_image");
    if (!chip.empty()) return chip;
  }
  // The suffix goes onto the plain images only; the level chips are returned as they are, with or
  // without withFrame.
  const std::string frame = withFrame && GetValue("tkool").text == "on" ? "W0" : "";
  std::string own = GetUnitValue("image").text;
  if (!own.empty()) return own + frame;
  if (sex == 2) {
    if (ClassHas("sub_image2")) {
      std::string chip = LevelImage("class", unitClass, "sub_image2");
      if (!chip.empty()) return chip;
    }
    std::string image2 = Data().GetProperty(unitClass, "image2", "class").text;
    if (!image2.empty()) return image2 + frame;
  }
  if (ClassHas("sub_image")) {
    std::string chip = LevelImage("class", unitClass, "sub_image");
    if (!chip.empty()) return chip;
  }
  return Data().GetProperty(unitClass, "image", "class").text + frame;
}

std::string UnitData::GetPicture(std::string_view scene) const {
  // For the scene "x" the key is "picture@x". It is looked up in the unit definition alone, while
  // the plain picture may come from the class.
  std::string key = "picture@" + std::string(scene);
  std::string own = GetUnitValue(key).text;
  if (!own.empty()) return own;
  return GetValue("picture").text;
}
