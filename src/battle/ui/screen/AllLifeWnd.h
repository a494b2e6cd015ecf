#pragma once

// The life list at the top right of the battle screen: one 24-pixel row per
// troop of the player (at most 24), the leader's chip at the left and a
// small HP chip for each of the troop's first eight units, a yellow outline
// round the selected ones. A left click on a chip selects that unit alone,
// a right click adds or takes it out (a sweep with the right button held
// toggles each chip once); a click on the leader's chip selects the whole
// troop (the right button adds it).

#include <array>
#include <cstdint>
#include <vector>

#include "battle/ui/screen/BattleScreenRules.h"
#include "ui/frame/FrameWnd.h"

class GameTask;
class Troop;
class Unit;

// The player's selection as the life list changes it; the base changes
// nothing.
class LifeListLinks {
 public:
  virtual ~LifeListLinks() = default;
  // The troops of the player's side in their order.
  virtual std::vector<Troop*> PlayerTroops() const { return {}; }
  // The unit becomes the selection alone; alreadySelected: the view also
  // moves to it.
  virtual void SelectOnly(Unit& /*unit*/, bool /*alreadySelected*/) {}
  // The unit joins or leaves the selection.
  virtual void ToggleUnit(Unit& /*unit*/) {}
  // The troop becomes the selection (add: joins it).
  virtual void SelectTroop(Troop& /*troop*/, bool /*add*/) {}
  // After every change: the corps bar's frames and the troop panel.
  virtual void SelectionChanged() {}
  // The unit status sheet is dismissed (the pointer rests on a window).
  virtual void DismissStatus() {}
};

class AllLifeWnd : public FrameWnd {
 public:
  static constexpr std::int32_t kWidth = 128;
  static constexpr std::int32_t kRowHeight = 24;
  static constexpr std::int32_t kChipStep = 12;
  static constexpr std::int32_t kChipLeft = 32;
  static constexpr std::int32_t kRefreshFrames = 32;

  void Setup();
  // At every watched battle's start: switched off, the chip sizes read.
  void Attach(GameWindow* owner, WindowList* player, GameTask* task);
  // Lays the rows out again from the player's troops.
  void Rebuild();
  // The chips and outlines from the units' state now.
  void Refresh();
  // Opens at the top right (refreshed).
  void Show();
  void Unhide() override;

  void Act() override;
  bool NeedsAct() override { return true; }
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // The troop listed (a leader that is not simulated and is the player's).
  static bool IsListed(const Troop& troop);

  LifeListLinks* links = nullptr;
  bool enabled = false;
  std::int32_t hintState = Unset;
  std::int32_t lastToggled = Unset;
  std::int32_t rowCount = 0;
  // Per cell (row × 8 + chip): the unit and the chip it shows (-1 none).
  std::array<Unit*, kLifeRows * kLifeChipsPerRow> cellUnits{};
  std::array<std::int32_t, kLifeRows * kLifeChipsPerRow> cellChips{};
  std::array<Troop*, kLifeRows> rowTroops{};

 private:
  // The cell under a content point, or -1.
  std::int32_t CellAt(IntPoint point) const;
  void DrawLeader(std::int32_t row, Unit& leader);

  GameTask* task_ = nullptr;
  IntRect chipSize_;
};

AllLifeWnd& TheAllLifeWnd();
