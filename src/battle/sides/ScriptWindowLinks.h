#pragma once

// The script commands' strategy windows, served by the windows of the
// window table: the command menu and the power panel redrawn, and a
// territory's dungeon list opened through the menu's strategy commands.
// The hero panel, the politics list and grid, the hiring and shop lists,
// the troop-member window and the unit status page join the redraws as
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
