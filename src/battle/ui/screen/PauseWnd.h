#pragma once

// The small panel shown while a battle is paused: "ポーズ中" and three
// speed buttons (fast 100, medium 50, normal 25 frames a second). Which
// button is chosen is the war flow's BattleSpeed; the panel draws it, sets
// the task list's frame rate and lets the battle keys change it
// (SetGameSpeed, ToggleGameSpeed for the Z key).

#include <cstdint>

#include "flow/war/BattleSpeed.h"
#include "ui/frame/FrameWnd.h"

class GameTask;

class PauseWnd : public FrameWnd {
 public:
  static constexpr std::int32_t kWidth = 120;
  static constexpr std::int32_t kHeight = 54;

  void Setup();
  // At every watched battle's start: normal speed, nothing hovered, layer 10.
  void Attach(GameWindow* owner, WindowList* player, GameTask* task);
  // Shown at the right edge with its bottom on the given line (the top of
  // the group panel or of the mini-map).
  void OpenAbove(std::int32_t bottom);
  // The buttons repainted; with onlyIfOpen nothing while closed.
  void Redraw(bool onlyIfOpen);
  // A rate from the battle keys (25 normal, 100 fast). Nothing before the
  // panel is attached for a battle, or while canChange is false (no battle
  // running, a named lock held, a message waiting).
  void SetGameSpeed(std::int32_t rate, bool canChange = true);
  // The Z key: normal and fast in turn.
  void ToggleGameSpeed(bool canChange = true);
  std::int32_t FrameRate() const { return speed.Rate(); }

  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  BattleSpeed speed;
  std::int32_t hovered = Unset;

 private:
  // The button under a screen point, or Unset.
  std::int32_t ButtonAt(std::int32_t x, std::int32_t y);
  void Apply();

  GameTask* task_ = nullptr;
};

PauseWnd& ThePauseWnd();
