#pragma once

// What the script commands ask of the strategy windows: the command menu
// redrawn after a power's figures changed, the windows redrawn on request,
// the politics windows brought back when the politics event ends, and a
// territory's dungeon list. The campaign windows implement it; until they
// do, the base does nothing and no politics grid shows a territory.

#include <string>

class StrategyWindows {
 public:
  virtual ~StrategyWindows() = default;

  // The command menu's content drawn anew; shown again when it is open and
  // not closing.
  virtual void RedrawCommandMenu() {}
  // The command menu and the power panel, the hero panel, the politics list,
  // the politics-unit grid and the hiring list redrawn and the hero flag
  // attached again; with more, also the second hiring list, the shop list,
  // the troop-member window and the unit status page.
  virtual void Refresh(bool /*more*/) {}
  // The territory the politics-unit grid shows; empty when none.
  virtual std::string PoliticsGridSpot() const { return {}; }
  // The command menu, the hero panel, the politics list and the
  // politics-unit grid shown again and redrawn.
  virtual void ShowPoliticsAgain() {}
  // Opens the dungeon list of the territory.
  virtual void OpenDungeonList(const std::string& /*spot*/) {}
};
