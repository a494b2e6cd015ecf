#pragma once

// The powers list: the powers of the world as a table. The full form has
// seven sortable columns (flag and name, friendship with the player's
// power, strength, income, funds, territories, units); hovering a power
// shows its information and marks its territories, pressing it scrolls the
// map to its home. The compact form is one column: on the power choice with
// a watch button in its header, on the strategy map the choice of a joint
// front's target for the diplomacy window.

#include <array>
#include <cstdint>
#include <vector>

#include "campaign/windows/InfoWindowLinks.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class PowerData;

class PowersInfoWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kMaxRows = 99;
  static constexpr std::int32_t kColumns = 7;
  static constexpr std::int32_t kFullWidth = 534;
  static constexpr std::int32_t kCompactWidth = 208;
  static constexpr std::int32_t kFullRowHeight = 24;
  static constexpr std::int32_t kCompactRowHeight = 32;
  static constexpr std::int32_t kHeaderHeight = 48;
  static constexpr std::int32_t kVisibleHeight = 320;
  static constexpr std::int32_t kElsewhere = 1000;
  static constexpr std::int32_t kWatchButton = 2000;

  static const std::array<std::array<std::int32_t, 2>, kColumns>& ColumnSpans();

  void Setup();
  void Attach(GameWindow* owner, WindowList* player, GameData* data, InfoWindowLinks* links);
  void Open(bool compactForm);
  void BuildList(std::int32_t column, bool descending, bool redrawIfOpen);
  // The powers listed, in their sorted order (all of them; the rows show at
  // most 99).
  const std::vector<PowerData*>& Listed() const { return listed_; }
  std::int32_t RowHeight() const { return compact ? kCompactRowHeight : kFullRowHeight; }
  // The compact form on the strategy map: the joint front's target.
  bool IsJointFrontChoice();

  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // Window coordinates.
  IntRect HeaderRect(std::int32_t column) const;
  IntRect WatchRect() const;
  IntRect TitleRect() const;

  std::int32_t pressedHeader = Unset;
  std::int32_t hoverIndex = Unset;
  bool pressedWithLeft = false;
  bool compact = false;
  PowerData* selectedPower = nullptr;
  std::array<IntRect, kMaxRows + 1> rowRects{};
  std::array<PowerData*, kMaxRows + 1> rowPowers{};
  std::int32_t rowCount = 0;

 private:
  PowerData* ReferencePower() const;
  void DrawHeader();
  void DrawHeaderButton(std::int32_t index, bool pressed);
  void DrawRows(std::int32_t limit, PowerData* reference);
  void DrawTargetButton(std::int32_t row, bool pressed);
  void Place();
  std::int32_t RowAt(std::int32_t x, std::int32_t y);
  bool HasWatchButton() { return compact && !IsJointFrontChoice(); }
  void ReleaseWatch();
  void ChooseTarget(PowerData& target);
  void ClearHover();

  GameData* data_ = nullptr;
  InfoWindowLinks* links_ = &NoInfoWindowLinks();
  std::vector<PowerData*> listed_;
};
