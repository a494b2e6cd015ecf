/*
 * Turns a damage kind or an item type into its display text by array index, returning references:
 * the labels are built once on the first call and stay valid, while a category name lives only as
 * long as the caller's table.
 */
#include "world/skill/SkillLabels.h"

#include "core/Sjis.h"
#include "world/skill/SkillData.h"

const std::string& DamageKindLabel(std::int32_t damageKind) {
  static const std::array<std::string, 7> labels = {
      Sjis("無効×"),          Sjis("Attack×"),       Sjis("Magic×"), Sjis("(Attack+Magic)×"),
      Sjis("(Attack+Dext)×"), Sjis("(Magic+Dext)×"), Sjis("固定×")};
  if (damageKind < DamageKind::None || damageKind > DamageKind::Fixed) return labels[0];
  return labels[static_cast<std::size_t>(damageKind)];
}

const std::string& ItemCategoryName(const ItemCategoryTable& table, std::int32_t itemType) {
  static const std::string none;
  if (itemType < 0 || static_cast<std::size_t>(itemType) >= table.size()) return none;
  return table[static_cast<std::size_t>(itemType)];
}
