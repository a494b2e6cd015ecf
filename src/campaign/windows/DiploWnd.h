#pragma once

// Diplomacy: every other power that still shows a territory, one row each
// (flag and name, friendship, strength, income), with its two offers:
// "親睦" (money for friendship) and "同盟" (money for an alliance of a few
// turns), which reads "共闘" while an alliance runs on and then asks for a
// joint front against a power picked in the powers list. A power offered
// something this turn shows its buttons disabled until the next turn.
// Column headers sort the rows (left: descending, right: ascending).

#include <array>
#include <cstdint>
#include <vector>

#include "campaign/windows/StrategyWindowLinks.h"
#include "core/Installed.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class MenuWnd;
class PowerData;

class DiploWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kMaxRows = 99;
  static constexpr std::int32_t kColumns = 4;

  // The offers, as the reply dispatcher names them.
  enum Offer : std::int32_t { Friendship = 0, Alliance = 1, JointFront = 2 };

  void Setup();
  void Attach(GameWindow* owner, WindowList* player, GameData* data, StrategyWindowLinks* links);
  // The power panel that shows a hovered row's power.
  void SetPowerPanel(MenuWnd* panel) { powerPanel_ = panel; }
  void Open(std::int32_t x, std::int32_t y);
  void Refresh(bool onlyIfOpen);
  // Records the offer of this turn: power's mark for other (null: the
  // pending offer's powers).
  void CommitTurnMark(PowerData* power, PowerData* other);
  // The confirmed offer: the target's answer, the turn mark and the rows
  // redrawn.
  void CarryOutOffer(std::int32_t offer);
  // The price of an offer to the power.
  static std::int32_t OfferCost(const PowerData& target);

  std::int32_t Close(bool animate) override;
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // Column j's x range in content pixels (4 and 5 are the buttons).
  static IntRect ColumnRect(std::int32_t column, std::int32_t row);

  std::int32_t pressedItem = Unset;
  std::int32_t hoverItem = Unset;
  bool pressedWithLeft = false;
  std::int32_t sortColumn = 0;
  bool sortDescending = false;
  PowerData* offeringPower = nullptr;
  PowerData* targetPower = nullptr;
  std::int32_t rowCount = 0;
  std::array<PowerData*, kMaxRows + 1> rowPowers{};
  std::array<IntRect, kMaxRows + 1> rowRects{};
  std::array<IntRect, kMaxRows + 1> friendshipRects{};
  std::array<IntRect, kMaxRows + 1> allianceRects{};
  std::array<IntRect, kColumns> headerRects{};

 private:
  // The powers listed, sorted.
  std::vector<PowerData*> Collect();
  bool IsMarked(const PowerData& power) const;
  void DrawHeader(std::int32_t column, bool pressed);
  void DrawRow(std::int32_t row);
  void DrawOfferButton(std::int32_t row, bool alliance, bool pressed);
  // The item under a point: 0..3 a header, 100 + i, 200 + i, 300 + i (a
  // row's name when names count); -1 for none.
  std::int32_t ItemAt(std::int32_t x, std::int32_t y, bool names);
  const IntRect& ItemRect(std::int32_t item) const;
  void Offer(std::int32_t row, bool alliance);

  GameData* data_ = nullptr;
  Installed<StrategyWindowLinks> links_{"DiploWnd::links"};
  MenuWnd* powerPanel_ = nullptr;
};
