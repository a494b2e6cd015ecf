/*
 * Passes a unit's mini-map dot, speech and skill cut-in on to the battle screen, one call for one;
 * the voice flag of a message is dropped here.
 */
#include "battle/sides/screen/BattleScreenLinks.h"

#include "battle/sides/screen/BattleScreen.h"

void BattleScreenLinks::MoveMiniMapDot(Unit& unit, IntPoint point) {
  screen_.MoveDot(unit, point);
}

void BattleScreenLinks::RemoveMiniMapDot(Unit& unit) {
  screen_.RemoveDot(unit);
}

void BattleScreenLinks::ShowUnitMessage(Unit& unit, const std::string& text, bool /*withVoice*/) {
  screen_.Speak(unit, text);
}

void BattleScreenLinks::ShowSkillCutin(Unit& unit, SkillData& skill) {
  screen_.SkillCutin(unit, skill);
}
