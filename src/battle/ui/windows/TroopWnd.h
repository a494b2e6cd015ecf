#pragma once

// The troop panel: standing orders for everything the player has selected
// (the selected troops, or the free unit selection as one group). A close
// box that clears the selection, a retreat button for whole troops, four
// command modes, four formation modes, ten skill kinds and one icon per
// usable skill; hints in the help window and, over a skill icon, the reach
// circles of the units that can use it. It sits at the left edge directly
// above the corps bar while something is selected.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/field/objects/Rays.h"
#include "core/IntRect.h"
#include "ui/frame/FrameWnd.h"

class Player;
class SkillData;
class Troop;

class TroopWnd : public FrameWnd {
 public:
  static constexpr std::int32_t kWidth = 324;
  static constexpr std::int32_t kContentHeight = 500;
  static constexpr std::int32_t kVisibleHeight = 160;
  static constexpr std::int32_t kHeaderHeight = 86;
  static constexpr std::int32_t kMaxItems = 200;
  static constexpr std::int32_t kFirstIcon = 20;
  static constexpr std::int32_t kIconSize = 24;
  static constexpr std::int32_t kIconStep = 26;

  void Setup();
  void Attach(Player* side, GameWindow* newOwner);
  // After every selection change: opened above the corps bar, redrawn, or
  // closed when nothing is selected.
  void Update();
  void Redraw(bool onlyWhenOpen);

  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // The command buttons' labels: for the player's own units, or when every
  // living member acts on its own.
  static const std::array<std::string, 4>& CommandLabels(bool allAutomatic);
  // The content's height for n usable skills (ceil(n / 11) rows of 26 and
  // a margin), at most the content size.
  static std::int32_t ContentHeightFor(std::int32_t skills);
  // The icon order: special skills, then allfunc, then the lower func,
  // then those without an MP cost.
  static bool CompareTroopPanelSkills(const SkillData* a, const SkillData* b);

  std::int32_t pressedItem = Unset;
  std::int32_t hoveredItem = Unset;
  bool retreatShown = false;
  std::int32_t itemCount = 0;
  std::array<IntRect, kMaxItems> itemRects{};
  std::array<SkillData*, kMaxItems> itemSkills{};
  // The labels drawn by the last redraw (the command buttons').
  bool automaticLabels = false;
  // The reach circles over a hovered skill icon.
  CircleRays rangeCircles;

 private:
  // The item under a screen point; Unset when none.
  std::int32_t ItemAt(std::int32_t x, std::int32_t y);
  void DrawItems(const std::vector<Troop*>& groups, const std::vector<SkillData*>& skills);
  void DrawMarks(const std::vector<Troop*>& groups);
  void SkillCommand(std::int32_t item, bool left);
  void SetCommand(std::int32_t item);
  void ClearCircles();
  // The header (window) or content surface of an item.
  platform::DrawContext* SurfaceOf(std::int32_t item);

  Player* side_ = nullptr;
};

// The battle's troop panel, one for the whole run.
TroopWnd& TheTroopWnd();
