#pragma once

// The item shop: the unit shown in the status window is equipped with
// items, items are bought from the scenario's shop and sold from the
// realm's stock. Items are skill definitions with an "item_type" (0..6);
// the stock is the variable "@stockitem" (one value a piece), the shop's
// offer of kind k the variable "@item" + k. Eight tabs: the seven kinds and
// selling. One global instance. Building the cells lives in BuyList.cpp,
// buying, selling, equipping and taking off in BuyActions.cpp.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/Directions.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"
#include "ui/frame/FixedTexts.h"
#include "world/skill/SkillLabels.h"

class CampaignWindowLinks;
class GameData;
class UnitData;

class BuyWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kCellCapacity = 400;
  static constexpr std::int32_t kTabCount = 8;
  static constexpr std::int32_t kSellTab = 7;
  static constexpr std::int32_t kWidth = 680;
  static constexpr std::int32_t kVisibleHeight = 520;
  static constexpr std::int32_t kHeaderHeight = 60;
  static constexpr std::int32_t kCellHeight = 40;
  // Hover codes beside a cell index.
  static constexpr std::int32_t kPriceArea = 10000;
  static constexpr std::int32_t kTabArea = 20000;
  static constexpr std::int32_t kDefaultHint = 30000;

  struct Cell {
    IntRect nameArea;
    bool enabled = true;
    bool equipped = false;
    std::int32_t price = 0;
    std::int32_t held = 0;
  };

  // The names of the seven item kinds as the last attach read them
  // ("item_window", then the scenario's "item" list); the world's help
  // texts name an item's kind from them.
  static ItemCategoryTable& Categories();
  // A tab's caption: a kind's name, or "売却" for the sell tab.
  static std::string TabCaption(std::int32_t tab);

  void Setup();
  void Attach(GameWindow* owner, WindowList* player, GameData* data, CampaignWindowLinks* links);
  // Equips the unit; the origin is a screen point to fly in from.
  void Open(UnitData* unit, std::optional<IntPoint> origin);
  std::int32_t Close(bool animate) override;
  // With onlyIfOpen nothing happens to a closed window.
  void BuildList(bool onlyIfOpen);
  // After a yes to "takeoff_item": the selected item goes back to the stock.
  void TakeOffItem();
  // The hint for an item the unit may not equip.
  std::string GetEquipRestrictionText(const std::string& item) const;

  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // The cell whose name area holds the content point, or -1.
  std::int32_t CellAt(const IntPoint& content) const;
  // The tab under a window point, or -1.
  std::int32_t TabAt(const IntPoint& window) const;
  // A tab's rectangle in window coordinates.
  const IntRect& TabRect(std::int32_t tab) const {
    return tabRects_[static_cast<std::size_t>(tab)];
  }
  // The unit may equip the item (its "friend" set, when it has one, names
  // the unit, its class or its class's family).
  bool MayEquip(const std::string& item) const;
  bool ItemLimitOn() const { return itemLimit_; }

  UnitData* unit = nullptr;
  std::int32_t pressedCell = Unset;
  std::int32_t hoveredItem = Unset;
  std::int32_t currentTab = 0;
  bool pressedWithLeft = true;
  std::string selectedItem;
  std::int32_t cellCount = 0;
  FixedTexts<kCellCapacity> cellNames;
  std::array<Cell, kCellCapacity> cells{};

 private:
  void DrawHeader();
  void DrawCell(std::int32_t index);
  // The price column's area right of a cell's name area.
  IntRect PriceArea(std::int32_t index) const;
  void Sell(const std::string& item);
  void Equip(const std::string& item);
  // The player's money that buys and sells: the lone hero's, else the
  // power's; null when the player has neither.
  std::int32_t* Purse() const;
  std::int32_t ItemKind(const std::string& item) const;

  GameData* data_ = nullptr;
  CampaignWindowLinks* links_ = nullptr;
  bool itemLimit_ = false;
  std::array<IntRect, kTabCount> tabRects_{};
  std::array<IntRect, 6> columnHeads_{};
};
