#pragma once

// The script commands' strategy windows, served by the windows of the
// window table: the command menu, the power panel, the hero menu, the
// politics list and grid, the hiring and shop lists, the troop-member
// window and the unit status page redrawn, and a territory's dungeon list
// opened through the menu's strategy commands.

#include "event/services/StrategyWindows.h"

class GameData;

class ScriptWindowLinks : public StrategyWindows {
 public:
  explicit ScriptWindowLinks(GameData& data) : data_(data) {}

  void RedrawCommandMenu() override;
  void Refresh(bool more) override;
  // The territory of the politics-unit grid while it is open.
  std::string PoliticsGridSpot() const override;
  void ShowPoliticsAgain() override;
  void OpenDungeonList(const std::string& spot) override;

 private:
  GameData& data_;
};
