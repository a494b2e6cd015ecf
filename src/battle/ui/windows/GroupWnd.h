#pragma once

// The group panel at the right edge above the mini-map (it can be dragged):
// vanguard and rear-guard buttons, four group buttons that remember a
// selection (a right click stores the current one, a left click or the
// keys 1 to 4 select it again), and a slider with a number box that selects
// the units by their remaining life.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/IntRect.h"
#include "ui/frame/FrameWnd.h"

class Player;

class GroupWnd : public FrameWnd {
 public:
  static constexpr std::int32_t kButtons = 6;
  static constexpr std::int32_t kFirstGroup = 2;
  static constexpr std::int32_t kKnobMin = 40;
  static constexpr std::int32_t kKnobMax = 168;
  static constexpr std::int32_t kKnobWidth = 24;
  static constexpr IntRect kTrack{40, 44, 192, 48};
  static constexpr IntRect kSliderArea{40, 40, 192, 52};
  static constexpr IntRect kNumberBox{0, 36, 32, 52};
  static constexpr std::int32_t kSliderHovered = 101;
  static constexpr std::int32_t kNumberHovered = 102;

  void Setup();
  void Attach(Player* side, GameWindow* newOwner);
  void Open();
  void Redraw(bool onlyIfOpen);
  // 1.0 with the knob at the left end, 0.0 at the right end.
  double GetHpRate() const;
  static double HpRateAt(std::int32_t knobLeft);
  // Group n (0..3) of the buttons 2..5 selected again.
  void SelectGroup(std::int32_t n);

  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  std::int32_t pressedButton = Unset;
  // Unset idle, 0 dragging the knob, 1 the number box pressed.
  std::int32_t sliderState = Unset;
  bool pressedWithLeft = true;
  std::int32_t hoveredPart = Unset;
  IntRect knob{40, 36, 64, 52};
  IntRect dragStart{Unset, 0, 0, 0};
  std::int32_t grabOffset = 0;
  std::array<IntRect, kButtons> buttonRects{};
  // Record names of each group button (only 2..5 are ever filled); they
  // last from battle to battle.
  std::array<std::vector<std::string>, kButtons> groups;

 private:
  std::int32_t PartAt(std::int32_t x, std::int32_t y);
  void ClearSelection();
  // Selects the names of a group button; true when anything was selected.
  bool SelectStored(std::int32_t button);
  void StoreSelection(std::int32_t button);

  Player* side_ = nullptr;
};

// The battle's group panel, one for the whole run.
GroupWnd& TheGroupWnd();
