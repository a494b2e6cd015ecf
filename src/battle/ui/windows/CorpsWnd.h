#pragma once

// The corps bar along the bottom-left edge of the battle screen: a button
// selecting all troops, one for the vanguard and one for the rear guard,
// then one button per troop of the player's side showing its leader. It
// frames the selected troops and crosses out the beaten ones. In a lone
// hero's battle outside the battle's sides, and in a dungeon, it lists the
// members of the hero's troop instead.

#include <array>
#include <cstdint>
#include <string>

#include "core/IntRect.h"
#include "ui/frame/FrameWnd.h"

class Player;
class Troop;
class Unit;

class CorpsWnd : public FrameWnd {
 public:
  static constexpr std::int32_t kMaxButtons = 27;
  static constexpr std::int32_t kFixedButtons = 3;
  static constexpr std::int32_t kHeight = 40;

  void Setup();
  void Attach(Player* side, GameWindow* newOwner);
  void Build(bool skipEnded);
  void Open();
  void DrawSelectionFrames(bool redraw);

  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // Vanguard (front line) or rear guard: the troops (without the player's
  // own while it excludes them), or in member mode the units.
  void SelectLine(bool front);

  // The bar's width for a number of buttons.
  static std::int32_t WidthFor(std::int32_t buttons) { return 36 * buttons - 32; }
  static IntRect ButtonRect(std::int32_t index);

  std::array<IntRect, kMaxButtons> buttonRects{};
  std::array<Troop*, kMaxButtons> buttonTroops{};
  std::array<Unit*, kMaxButtons> buttonUnits{};
  std::int32_t buttonCount = kFixedButtons;
  bool troopMode = true;
  bool excludePlayerUnits = false;
  std::int32_t pressedButton = Unset;
  std::int32_t hoveredButton = Unset;
  // 0 none, 1 left and 2 right press on the all button, 3 vanguard, 4 rear
  // guard.
  std::int32_t pressKind = 0;

 private:
  std::int32_t ButtonAt(std::int32_t x, std::int32_t y);
  void DrawPressed(std::int32_t button, bool sunken);
  Player* side_ = nullptr;
};

// The battle's corps bar, one for the whole run.
CorpsWnd& TheCorpsWnd();
