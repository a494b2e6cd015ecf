#pragma once

// The battle screen's windows belong to the battle screen's room, above
// this one: the mini-map, the corps bar, the troop panel, the unit status
// sheet, the life list, the pause panel, the group panel, the time window,
// and the unwatched battle's window on the strategy map. The window table
// sets them up and lists them in their places, and the player's controller
// attaches and drives the selection windows, through this. Every answer of
// the base is "nothing there"; the program installs the real windows
// (WindowTable::battleWindows).

#include <cstdint>

class FrameWnd;
class GameWindow;
class Player;
class WindowList;

class BattleScreenWindows {
 public:
  virtual ~BattleScreenWindows() = default;

  // ---- The window table ----
  // The one-time set-up of the battle screen's windows (steps 1 to 7 and 9).
  virtual void Setup() {}
  // The one-time set-up of the unwatched battle's window (step 20).
  virtual void SetupSimulation() {}
  // The instance of a set-up step (1 to 7, 9 or 20); null for any other
  // step or when there is none.
  virtual FrameWnd* Instance(std::int32_t /*step*/) { return nullptr; }

  // ---- The unwatched battle's window ----
  virtual void AttachSimulation(GameWindow* /*owner*/, WindowList* /*player*/) {}

  // ---- The selection windows: corps bar, troop panel, group panel ----
  virtual void AttachCorpsAndTroopPanel(Player* /*side*/, GameWindow* /*owner*/) {}
  virtual void AttachGroupPanel(Player* /*side*/, GameWindow* /*owner*/) {}
  // The corps bar built and opened, then the group panel opened.
  virtual void OpenSelectionWindows() {}
  // The selection changed: the corps bar's frames and the troop panel.
  virtual void ShowSelection() {}
  virtual void RedrawTroopPanel() {}
  // The corps bar, while open, built anew with its frames.
  virtual void RebuildCorpsBar() {}
  // The troop panel's range circles on the field let go.
  virtual void ClearRangeCircles() {}
  // A group of the group panel (0 to 3) selected.
  virtual void SelectGroup(std::int32_t /*group*/) {}
  // What the corps bar's mode makes of "select all": troops (else units),
  // and whether the player's own units are left out.
  virtual bool CorpsSelectsTroops() const { return false; }
  virtual bool CorpsExcludesPlayerUnits() const { return false; }
};
