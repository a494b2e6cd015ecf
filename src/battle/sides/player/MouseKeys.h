#pragma once

// The player's keys read from the scene's input reader: Ctrl or Shift, Enter
// and the debug reload key V. Without the battle's reader (a plain core
// reader) no key is ever down.

#include "battle/sides/player/PlayerLinks.h"

class GameWindow;

class MouseKeys : public KeyInput {
 public:
  explicit MouseKeys(const GameWindow& window) : window_(window) {}
  bool CtrlOrShift() const override;
  bool TakeEnter() override;
  bool TakeReloadKey() override;

 private:
  const GameWindow& window_;
};
