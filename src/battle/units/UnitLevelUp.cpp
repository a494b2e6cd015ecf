// Level-ups at the end of a battle.

#include "battle/units/Unit.h"

void Unit::CheckLevelUp() {
  if (isSimple) return;
  if (troop != nullptr && !isTemporary && data != nullptr && data->gameData != nullptr &&
      data->exp >= data->nextExp) {
    // The world's level rule: levels while the experience pays for them, up
    // to the unit's limit, with growth, class changes and the next threshold.
    data->LevelUp();
  }
  PopWaypoint(true);
  targetUnit = nullptr;
  targetX = targetY = Unset;
  evadeX = evadeY = Unset;
}
