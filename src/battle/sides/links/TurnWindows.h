#pragma once

// The windows that the start of the player's turn opens and that belong to
// later screens: the politics (or camp) window and the hero's menu. Their
// owners implement it; until then the defaults answer "nothing there".

#include <cstdint>

#include "core/Directions.h"
#include "core/IntRect.h"

class Spot;
class UnitData;

class TurnWindows {
 public:
  virtual ~TurnWindows() = default;
  // The politics window with the politics entries, or with the camp's.
  virtual void OpenPolitics(bool /*camp*/) {}
  // The hero menu shows the hero and opens.
  virtual void OpenHeroMenu(UnitData& /*hero*/) {}
  // The hero menu moves out of the way of the icon, the view's origin
  // given.
  virtual void MoveHeroMenuAway(const Spot& /*icon*/, IntPoint /*viewOrigin*/) {}
  // Where the hero menu rests when open; empty when there is none.
  virtual IntRect HeroMenuHomeRect() const { return {}; }
  virtual void CloseHeroMenu() {}
};
