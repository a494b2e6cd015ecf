#pragma once

// The marks of the player's mouse work on the battle field: the drag
// selection's rectangle, the move order's arrow, the lock-on marker over a
// ground target and the short green flash where a formation slot was
// recorded. The first three belong to the player's controller; a flash is
// made for each slot and deletes itself. The battle input decides when and
// where they show.

#include <cstdint>
#include <vector>

#include "core/Unset.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/A_Chara.h"
#include "core/view/FrontView.h"

class GameWindow;

// Drawn in front of the world; the map points are projected anew at every
// draw, so that the marks follow scrolling and zoom.
class SelectedRect : public FrontView {
 public:
  // Map points, normalised by the caller (left <= right, top <= bottom).
  void Show(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  // Off the front views, not shown.
  void Hide();
  void DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                  std::int32_t firstVertex) override;

  GameWindow* owner = nullptr;
  bool shown = false;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool green = false;
};

class PathArrow : public FrontView {
 public:
  static constexpr std::int32_t kPulseFrames = 32;
  static constexpr std::int32_t kHeadLength = 96;

  // With extend the tail becomes 1.25 times the arrow's map length.
  void Show(std::int32_t startX, std::int32_t startY, std::int32_t endX, std::int32_t endY,
            bool extend);
  void Hide();
  // The direction from the start toward the end.
  double GetAngle() const;
  void DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                  std::int32_t firstVertex) override;
  // The arrow's green, pulsing from red to yellow and back over 33 shows.
  static std::uint32_t PulseGreen(std::int32_t frameCounter);

  GameWindow* owner = nullptr;
  bool shown = false;
  std::int32_t frameCounter = 0;
  std::int32_t startX = 0, startY = 0, endX = 0, endY = 0;
  // The formation's width behind the start (the back line's depth).
  double tailLength = 160;
};

class ShotTargetFlag : public A_Chara, public NoDeletedObject {
 public:
  static constexpr std::int32_t kGreyFrame = 400;
  static constexpr std::int32_t kLifeFrames = 500;

  // "a_system/lockon.png", else the data file "image/lockon"; without
  // either the marker draws nothing.
  void LoadImage();
  // Bottom centre at the map point; a new 500-frame life.
  void Show(std::int32_t x, std::int32_t y);
  void Hide();
  bool IsShown() const { return frameCounter != Unset; }

  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return false; }
  bool ActsWhileLocked() override { return false; }
  bool IsKeptAtExit() override { return true; }

  std::int32_t frameCounter = Unset;
  std::int32_t anchorX = 0, anchorY = 0;
};

class FormationFlash : public A_Chara {
 public:
  static constexpr std::int32_t kLifeFrames = 110;

  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }
  bool IsKeptAtExit() override { return true; }
  CharaImage GetChip() override;
  // The flash's alpha at a frame of its life: 48, up to 128 at frame 25,
  // down to 48 at 50, up to 128 at 75, down to 16 at 110.
  static std::int32_t AlphaAt(std::int32_t frame);

  std::int32_t frameCounter = 0;
};

// A flash 100 x 100 centred on the map point.
FormationFlash* SpawnFormationFlash(GameWindow* owner, std::int32_t x, std::int32_t y);
