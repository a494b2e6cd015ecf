#pragma once

// The hero's troop in hero mode: the hero in the first cell and its members
// after it, up to the troop size. A left click shows a member's status, a
// right drag moves a member (onto an empty cell: to the end; onto another
// member: the two change places), and the "F" and "B" buttons put a unit
// in the front or the back line.

#include <array>
#include <cstdint>

#include "campaign/windows/StrategyWindowLinks.h"
#include "core/Installed.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class UnitData;

class HeroMemberWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kMaxCells = 50;
  static constexpr std::int32_t kElsewhere = 1000;

  void Setup();
  void Attach(GameWindow* owner, WindowList* player, GameData* data, StrategyWindowLinks* links);
  void Open(std::int32_t x, std::int32_t y);
  void Refresh(bool onlyIfOpen);
  // The status window closed: the cell's mark goes.
  void ClearStatusMark();

  std::int32_t Close(bool animate) override;
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // The window width and cell width for a troop size.
  static std::int32_t CellWidthFor(std::int32_t capacity);
  static std::int32_t WidthFor(std::int32_t capacity);

  std::int32_t capacity = 8;
  std::int32_t cellWidth = 40;
  std::array<IntRect, kMaxCells> cellRects{};
  std::array<IntRect, kMaxCells> frontButtons{};
  std::array<IntRect, kMaxCells> backButtons{};
  std::array<UnitData*, kMaxCells> cellUnits{};
  std::int32_t dragSource = Unset;
  std::int32_t dropTarget = Unset;
  std::int32_t statusCell = Unset;
  bool statusJustOpened = false;
  std::int32_t hoverCell = Unset;

 private:
  UnitData* Hero() const;
  // Cells with a unit, from the first up to the first empty one.
  std::int32_t OccupiedCount() const;
  void DrawLineButtons(std::int32_t cell);
  void InvertLevelStrip(std::int32_t cell);
  IntRect ChipArea(std::int32_t cell) const;
  IntRect LevelStrip(std::int32_t cell) const;

  GameData* data_ = nullptr;
  Installed<StrategyWindowLinks> links_{"HeroMemberWnd::links"};
};
