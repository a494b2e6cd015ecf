#pragma once

// Every window of the game exists once for the whole run: constructed when
// the program starts, set up once while the game loads (InitAllWindows),
// attached screen by screen by the player's controller, opened and closed by
// its own operations and destroyed at exit in the reverse order. The table
// holds the instances whose classes exist; the others take their places in
// the construction and set-up order as their classes arrive (WindowTable.cpp
// lists every place).

#include <array>
#include <cstdint>
#include <vector>

#include "ui/fade/FadeWnd.h"

class WindowTable {
 public:
  static constexpr std::int32_t kPictureCount = 3;

  WindowTable() = default;
  WindowTable(const WindowTable&) = delete;
  WindowTable& operator=(const WindowTable&) = delete;

  // The one-time set-up of every window, in the game's set-up order. Runs
  // once on the loading thread, after the game data, the battle chips and
  // the game flow are ready and before the sound.
  void InitAllWindows();

  // The set-ups done in place with the generic window set-up.
  static void SetupCommandMenu(FrameWnd& window);
  static void SetupPowerPanel(FrameWnd& window);
  static void SetupSecondDetail(FrameWnd& window);
  static void SetupPictureWindow(FrameWnd& window);

  // The instances in construction order (the order of their members).
  std::vector<FrameWnd*> Instances();

  // The human turn's command menu and the power panel shown during every
  // power's turn: one menu class with two skins.
  FadeWnd commandMenu;
  FadeWnd powerPanel;
  FadeWnd secondDetail;
  std::array<FadeWnd, kPictureCount> pictures;
};

// The table of the running game.
WindowTable& TheWindowTable();
