#pragma once

// The player's input on the strategy map that needs no strategy window:
// a watcher's pause (Space or the middle button), the zone colours while
// the left button is held off the territories, and pointing at a territory
// (it is lifted and bounces, its summary goes to the help window), and in
// free mode the tool window on a right press off the territories. Clicks
// that open territory, hiring and war windows or give a hero's orders come
// with those windows.

class GameData;
class Player;
class SelectionScreens;
class SpotData;

class StrategyInput {
 public:
  StrategyInput(Player& player, GameData& data, SelectionScreens* screens);

  void HandleStrategyInput();
  // The hovered territory is let go and the summary forgotten.
  void ReleaseHoveredSpot();

  SpotData* hoveredSpot = nullptr;

 private:
  Player& player_;
  GameData& data_;
  SelectionScreens* screens_;
  const SpotData* summarisedSpot_ = nullptr;
};
