#pragma once

// The windows that the start of the player's turn opens, served by the
// window table: the politics window (the camp's for a lone hero; the window
// picks its list itself) and the hero's menu.

#include "battle/sides/links/TurnWindows.h"

class PlayerTurnWindows : public TurnWindows {
 public:
  void OpenPolitics(bool camp) override;
  void OpenHeroMenu(UnitData& hero) override;
  // Out of the way of the icon's territory, for the view at the origin it
  // scrolls to.
  void MoveHeroMenuAway(const Spot& icon, IntPoint viewOrigin) override;
  IntRect HeroMenuHomeRect() const override;
  void CloseHeroMenu() override;
};
