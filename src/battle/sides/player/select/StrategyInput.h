#pragma once

// The player's input on the strategy map when no window took the mouse: a
// watcher's pause (Space or the middle button), the zone colours while the
// left button is held off the territories, a territory's flag showing its
// power in the power panel, pointing at a territory (it is lifted, its
// power's territories marked and its summary shown), a left click opening
// or closing its roster (four at most), a right click declaring war on
// another power's territory or opening the hiring window of an own one, and
// a lone hero's orders (moving, attacking). Once the game is cleared, or for
// a watcher while paused, the map works in free mode (a right press off the
// territories opens the tool window); while the turn is handed to the
// computer it takes nothing.

#include "core/Installed.h"

class GameData;
class HeroFlagObj;
class LeaderFlags;
class Player;
class SelectionScreens;
class Spot;
class SpotData;

class StrategyInput {
 public:
  StrategyInput(Player& player, GameData& data, SelectionScreens* screens);

  void HandleStrategyInput();
  // The hovered territory is let go and the summary forgotten.
  void ReleaseHoveredSpot();
  // The friendly-power warning before a war on the spot.
  void WarnAttackOnFriend(const SpotData& spot);
  // Both are forgotten without touching them (the player's reset: the
  // world may be gone).
  void ForgetSpots();

  SpotData* hoveredSpot = nullptr;
  // The icon whose flag shows its power in the power panel; null for none.
  Spot* powerPanelItem = nullptr;
  // The player's hero's flag on the map; null: none.
  HeroFlagObj* heroFlag = nullptr;
  // The leader flags on the map; null: none.
  LeaderFlags* leaderFlags = nullptr;

 private:
  bool LeftDown() const;
  bool RightDown() const;
  void ClearButtons();
  void HandleOffSpots(bool freeMode);
  void HandleFlags();
  void ReleaseHoveredFlag();
  void ToggleRoster(SpotData& spot, bool heroMode, bool freeMode);
  void OpenHiring(SpotData& spot);
  void DeclareWar(SpotData& spot, bool hero);
  void HeroOrders(SpotData& spot);
  // The hero's flag walks to the territory; the windows close behind it.
  void MoveHero(SpotData& spot, bool ownOnly);
  void HoverStep(SpotData& spot);

  Player& player_;
  GameData& data_;
  Installed<SelectionScreens> screens_;
  const SpotData* summarisedSpot_ = nullptr;
};
