#pragma once

// The script commands' strategy windows, served by the windows of the
// window table: the command menu, the power panel, the hiring and shop
// lists and the unit status page redrawn, and a territory's dungeon list
// opened through the menu's strategy commands. The hero panel, the
// politics list and grid and the troop-member window join the redraws as
// their windows arrive; until then no politics grid shows a territory.

#include "event/services/StrategyWindows.h"

class GameData;

class ScriptWindowLinks : public StrategyWindows {
 public:
  explicit ScriptWindowLinks(GameData& data) : data_(data) {}

  void RedrawCommandMenu() override;
  void Refresh(bool more) override;
  void ShowPoliticsAgain() override;
  void OpenDungeonList(const std::string& spot) override;

 private:
  GameData& data_;
};
