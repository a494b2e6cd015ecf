#pragma once

// The politics units of one territory in a grid of 40-pixel cells, those of
// troop order -100 first (framed) and the others from the next row: a left
// click opens the hiring window on a unit, a right click asks to erase it
// ("erase_poli").

#include <array>
#include <cstdint>

#include "campaign/windows/StrategyWindowLinks.h"
#include "core/Installed.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class SpotData;
class UnitData;

class PoliWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kCells = 128;
  static constexpr std::int32_t kElsewhere = 1000;
  static constexpr std::int32_t kFirstRowOrder = -100;

  void Setup();
  void Attach(GameWindow* owner, WindowList* player, GameData* data, StrategyWindowLinks* links);
  void Open(SpotData& spot);
  void Refresh(bool onlyIfOpen);
  // The answer to "erase_poli": the marked unit leaves the territory.
  void EraseMarkedUnit();

  std::int32_t Close(bool animate) override;
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  SpotData* spot = nullptr;
  std::int32_t cellCount = 0;
  std::array<IntRect, kCells> cellRects{};
  std::array<UnitData*, kCells> cellUnits{};
  std::int32_t pressedCell = Unset;
  std::int32_t hoverCell = Unset;
  bool pressedWithLeft = true;
  UnitData* markedUnit = nullptr;

 private:
  std::int32_t CellAt(std::int32_t x, std::int32_t y);

  GameData* data_ = nullptr;
  Installed<StrategyWindowLinks> links_{"PoliWnd::links"};
  IntRect titleRect_{};
};
