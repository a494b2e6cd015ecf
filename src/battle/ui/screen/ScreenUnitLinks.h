#pragma once

// The battle units' links with the battle screen filled in: the mini-map's
// dots, the speech boards and the skill cut-ins go to the battle screen;
// everything else is the human side's and the game flow's
// (BattleUnitLinks).

#include "battle/sides/fight/BattleUnitLinks.h"

class BattleScreen;

class ScreenUnitLinks : public BattleUnitLinks {
 public:
  ScreenUnitLinks(Player& player, GameEvent& flow, GameData& data, BattleScreen& screen)
      : BattleUnitLinks(player, flow, data), screen_(screen) {}

  void MoveMiniMapDot(Unit& unit, IntPoint point) override;
  void RemoveMiniMapDot(Unit& unit) override;
  void ShowUnitMessage(Unit& unit, const std::string& text, bool withVoice) override;
  void ShowSkillCutin(Unit& unit, SkillData& skill) override;

 private:
  BattleScreen& screen_;
};
