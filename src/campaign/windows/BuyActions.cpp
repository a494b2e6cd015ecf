// What a release on a shop cell does: selling a piece from the stock, or
// equipping the unit (from the stock, else bought), or asking to take off an
// item the unit already carries; and the take-off itself.

#include <algorithm>

#include "campaign/select/WindowBits.h"
#include "campaign/windows/BuyWnd.h"
#include "campaign/windows/CampaignWindowLinks.h"
#include "campaign/windows/HiringPrices.h"
#include "core/Sjis.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/talk/TalkWindowParts.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

void EraseAll(std::vector<std::string>& list, const std::string& name) {
  std::erase(list, name);
}

}  // namespace

// The player's power pays before the hero does; a null result means there is nobody to pay. data_
// must be set.
std::int32_t* BuyWnd::Purse() const {
  if (data_->playerPower == nullptr && data_->hero != nullptr) return &data_->hero->money;
  if (data_->playerPower != nullptr) return &data_->playerPower->money;
  return nullptr;
}

std::int32_t BuyWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedCell == Unset) return MouseResult::NotHandled;
  const std::int32_t index = pressedCell;
  // Cleared first, so one press leads to at most one action, and to none when the release falls
  // outside the cell.
  pressedCell = Unset;
  const IntRect area = cells[static_cast<std::size_t>(index)].nameArea;
  if (ContentSurface().HasDC()) {
    ContentSurface().dc->DrawEdge({area.left, area.top, area.right, area.bottom},
                                  platform::EdgeKind::Raised);
  }
  FrameWnd::Redraw(0, false);
  if (!Contains(area, ScreenToContent(x, y)) || data_ == nullptr || unit == nullptr) {
    return MouseResult::Handled;
  }
  // A copy, because BuildList, run at the end of Sell and Equip, refills cellNames while they
  // still hold this reference.
  const std::string item = cellNames.At(static_cast<std::size_t>(index));
  if (currentTab == kSellTab) {
    Sell(item);
  } else {
    Equip(item);
  }
  return MouseResult::Handled;
}

void BuyWnd::Sell(const std::string& item) {
  GameData& data = *data_;
  if (data.GetProperty(item, "item_nosell", "skill").text == "on") {
    if (links_ != nullptr) links_->ShowError(Sjis("このアイテムは売却できません"));
    return;
  }
  data.EraseVarValue("@stockitem", item);
  // The same price and percentage that BuildList puts on the cell, so the money paid matches the
  // amount shown.
  const std::int32_t proceeds = SellPrice(data.GetProperty(item, "price", "skill").number,
                                          data.GetContextInt("item_sell_per", 50));
  if (std::int32_t* purse = Purse()) *purse += proceeds;
  if (links_ != nullptr) {
    links_->RedrawCommandMenu();
    links_->RefreshHeroMenu();
  }
  BuildList(true);
  talk::PlayEffect(*this, "drop");
}

void BuyWnd::Equip(const std::string& item) {
  GameData& data = *data_;
  const std::int32_t kind = currentTab;
  const std::string limitKey = "item" + std::to_string(kind);
  const ScriptData limitValue = data.GetScenarioProperty(data.ScenarioName(), limitKey, "scenario");
  // "on" stands for 100; a number below 1 counts as 1, so the limit is never 0.
  const std::int32_t limit = limitValue.text == "on" ? 100 : std::max(limitValue.number, 1);

  std::int32_t carried = 0;
  // One pass settles both questions: the item itself leads to the take-off question, and others of
  // the kind are counted against the limit. With limit 2, one carried item passes and two refuse.
  // Skills without "item_type" give Unset and do not count.
  for (const std::string& skill : unit->skills) {
    if (skill == item) {
      selectedItem = item;
      if (links_ != nullptr) {
        links_->OpenDialog(data.GetProperty(item, "name", "skill").text + Sjis("を外しますか？"),
                           "takeoff_item", 2, 50, {});
      }
      return;
    }
    if (ItemKind(skill) == kind && ++carried >= limit) {
      if (links_ != nullptr) {
        links_->ShowError(TabCaption(kind) + Sjis("系アイテムは装備済みです\n（最大") +
                          std::to_string(limit) + Sjis("個まで装備可能）"));
      }
      return;
    }
  }
  if (!MayEquip(item)) {
    if (links_ != nullptr) links_->ShowError(Sjis("このユニットは装備できません"));
    return;
  }
  // A piece in the stock is used up without payment; buying comes second. The refusals all come
  // before any change, so a refused click alters neither money nor stock.
  if (!data.FindVarValues("@stockitem", item).empty()) {
    data.EraseVarValue("@stockitem", item);
    talk::PlayEffect(*this, "drag");
  } else {
    const std::int32_t price = data.GetProperty(item, "price", "skill").number;
    std::int32_t* purse = Purse();
    // Without a purse the money is 0, so a priced item is refused while one priced 0 still goes
    // through.
    const std::int32_t money = purse != nullptr ? *purse : 0;
    if (money < price && price > 0) {
      if (links_ != nullptr) links_->ShowError(Sjis("お金が足りません"));
      return;
    }
    if (purse != nullptr) *purse -= price;
    talk::PlayEffect(*this, "decide2");
  }
  unit->AddItem(item, !pressedWithLeft);
  if (itemLimit_) data.EraseVarValue("@item" + std::to_string(kind), item);
  if (links_ != nullptr) {
    links_->RedrawCommandMenu();
    links_->RefreshHeroMenu();
    links_->RedrawStatusUnitPage();
  }
  BuildList(true);
}

void BuyWnd::TakeOffItem() {
  // BuildList empties selectedItem, so a list rebuilt while the question was open makes the answer
  // do nothing.
  if (data_ == nullptr || unit == nullptr || selectedItem.empty()) return;
  const std::string item = selectedItem;
  const auto& equipped = unit->itemSkills;
  // A skill that the unit has without it being in itemSkills cannot be taken off.
  if (std::find(equipped.begin(), equipped.end(), item) == equipped.end()) return;
  EraseAll(unit->skills, item);
  EraseAll(unit->backItems, item);
  EraseAll(unit->frontItems, item);
  EraseAll(unit->itemSkills, item);
  // Returned to the stock before the rebuild, so that BuildList counts the piece in the cell's
  // held number.
  data_->SetVarString("@stockitem", item, false);
  BuildList(true);
  if (links_ != nullptr) links_->RedrawStatusUnitPage();
  talk::PlayEffect(*this, "drop");
}
