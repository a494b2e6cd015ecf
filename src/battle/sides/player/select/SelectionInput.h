#pragma once

// The player's input on the screens before play: the title menu, the
// scenario discs and the choice of power on the opening map. The player's
// controller hands it the frame when no window took the mouse.

#include <cstdint>

#include "core/Installed.h"
#include "core/Unset.h"

class GameData;
class Player;
class SelectionScreens;
class SpotData;

class SelectionInput {
 public:
  SelectionInput(Player& player, GameData& data, SelectionScreens* screens);

  void HandleTitleMenu();
  void HandleScenarioSelect();
  void HandlePowerSelect();

  // The hovered and summarised territories are forgotten without touching
  // them (the player's reset: the world may be gone) or let go, the
  // hovered one drawn opaque again (the input reset).
  void ForgetSpots();
  void ReleaseSpots();

  // The hovered territory of the opening map; null for none.
  SpotData* hoveredSpot = nullptr;

 private:
  void StartFadeOut(std::int32_t scene, std::int32_t frames);
  void ClearButtons();
  bool LeftDown() const;
  bool RightDown() const;
  void ReleaseHoveredSpot();
  void ShowPowerSelectHelp();

  const SpotData* summarisedSpot_ = nullptr;
  Player& player_;
  GameData& data_;
  Installed<SelectionScreens> screens_;
};
