/*
 * Forwards what a battle unit reports, its mini-map dot, its spoken lines and its skill cut-ins,
 * unchanged to the battle screen held by reference.
 */
#include "battle/ui/screen/ScreenUnitLinks.h"

#include "battle/ui/screen/BattleScreen.h"

void ScreenUnitLinks::MoveMiniMapDot(Unit& unit, IntPoint point) {
  screen_.MoveDot(unit, point);
}

void ScreenUnitLinks::RemoveMiniMapDot(Unit& unit) {
  screen_.RemoveDot(unit);
}

void ScreenUnitLinks::ShowUnitMessage(Unit& unit, const std::string& text, bool withVoice) {
  screen_.Speak(unit, text, withVoice);
}

void ScreenUnitLinks::ShowSkillCutin(Unit& unit, SkillData& skill) {
  screen_.SkillCutin(unit, skill);
}
