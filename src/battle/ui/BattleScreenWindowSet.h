#pragma once

// The battle screen's windows as the window table and the player's
// controller reach them: the real answers of BattleScreenWindows, installed
// by the program in the window table.

#include "battle/sides/player/BattleScreenWindows.h"

class BattleScreenWindowSet : public BattleScreenWindows {
 public:
  void Setup() override;
  void SetupSimulation() override;
  FrameWnd* Instance(std::int32_t step) override;

  void AttachSimulation(GameWindow* owner, WindowList* player) override;

  void AttachCorpsAndTroopPanel(Player* side, GameWindow* owner) override;
  void AttachGroupPanel(Player* side, GameWindow* owner) override;
  void OpenSelectionWindows() override;
  void ShowSelection() override;
  void RedrawTroopPanel() override;
  void RebuildCorpsBar() override;
  void ClearRangeCircles() override;
  void SelectGroup(std::int32_t group) override;
  bool CorpsSelectsTroops() const override;
  bool CorpsExcludesPlayerUnits() const override;
};

// The set of the running game.
BattleScreenWindowSet& TheBattleScreenWindowSet();
