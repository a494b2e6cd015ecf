/*
 * Finds the battle unit behind a Chara, testing its unit flag before the dynamic_cast, and sorts
 * side numbers into two camps.
 */
#include "battle/field/FieldActors.h"

#include "core/view/Chara.h"

FieldUnit* AsFieldUnit(Chara* chara) {
  if (chara == nullptr || chara->battleFlags[BattleFlag::Unit] == 0) return nullptr;
  return dynamic_cast<FieldUnit*>(chara);
}

std::int32_t CampOfSide(std::int32_t sideNumber) {
  return sideNumber == 2 ? 1 : 0;
}
