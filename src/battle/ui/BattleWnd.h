#pragma once

// The simulation window: a battle nobody watches is fought inside it on
// the strategy map. It flies in from the territory's icon and shows the
// territory, the steps left and, for each side, its powers with their
// flags and its troops as rows of unit chips (fallen units leave their
// cells empty). While the battle runs it steps the simulation once a frame
// (the event script goes first while it is busy) and closes when a side
// has won. Without running it previews the forces while the player is
// asked whether to watch.

#include <cstdint>
#include <string>
#include <vector>

#include "core/IntRect.h"
#include "ui/fade/FadeWnd.h"

class GameEvent;
class PowerData;
class SimulatedFight;
class Unit;
class UnitData;

class BattleWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kWidth = 572;
  static constexpr std::int32_t kHeight = 460;
  static constexpr std::int32_t kTitleHeight = 32;
  static constexpr std::uint32_t kAttackerText = 0xFFC8FF;  // RGB(255, 200, 255)
  static constexpr std::uint32_t kDefenderText = 0xFFFFC8;  // RGB(200, 255, 255)

  void Setup();
  void Attach(GameWindow* owner, WindowList* player);

  // Shows the battle the fight built: centred, flying in from the
  // territory's icon unless already open; with run it steps from now on.
  void Present(SimulatedFight& fight, bool run);
  // Draws the content; with raise only while open, and uploads it.
  void Redraw(bool raise);
  using FrameWnd::Redraw;

  void Act() override;
  bool OnHover(std::int32_t x, std::int32_t y) override;

  // The title as last drawn (for checks).
  std::string titleLine;
  IntRect attackerPanel{8, 32, 272, 452};
  IntRect defenderPanel{300, 32, 564, 452};

 private:
  struct SidePicture {
    std::vector<PowerData*> powers;
    std::vector<UnitData*> leaders;
    std::vector<Unit*> extras;
  };
  void DrawSide(const SidePicture& side, const IntRect& panel, std::uint32_t colour);
  void DrawChipRow(const std::vector<UnitData*>& units, std::int32_t top, std::int32_t height,
                   const IntRect& panel);

  GameEvent* flow_ = nullptr;
  SimulatedFight* fight_ = nullptr;
  bool running_ = false;
};

BattleWnd& TheBattleWnd();
