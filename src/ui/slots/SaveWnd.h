#pragma once

// The save window: the numbered slots 1 to 30 of the scenario folder, each
// with its header's summary or a "no save" button, under a first row that
// only stands for the automatic save. A click writes the running game into
// the slot at once (no question before an old file is replaced) and shows
// its new summary; the window stays open. Opened from the tool window on
// the strategy map.

#include <cstdint>

#include "ui/slots/SlotListWnd.h"

class SaveWnd : public SlotListWnd {
 public:
  void Setup();
  void Attach(GameWindow* newOwner, WindowList* newPlayer);
  void RefreshRows() override { RefreshRows(false); }
  // With onlyWhenOpen the rows are read only while the window is open (and
  // not flying out), and the window is redrawn afterwards.
  void RefreshRows(bool onlyWhenOpen);
  bool OnHover(std::int32_t x, std::int32_t y) override;

 protected:
  SlotListWnd& Other() override;
  bool AcceptsPress(std::int32_t row) const override { return row >= 1; }
  void ActOnRow(std::int32_t row) override;
};

SaveWnd& TheSaveWnd();
