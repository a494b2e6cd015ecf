// The shop's cells: which items a tab offers for the unit, in which order,
// at what price, how many the realm holds, and whether the unit may equip
// them.

#include <algorithm>
#include <map>
#include <set>

#include "campaign/select/WindowBits.h"
#include "campaign/windows/BuyWnd.h"
#include "campaign/windows/HiringPrices.h"
#include "core/Sjis.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/font/UiFonts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::uint32_t kDisabledColour = platform::MakeColour(160, 160, 160);
constexpr std::uint32_t kPriceColour = platform::MakeColour(255, 255, 0);
constexpr std::uint32_t kHeldColour = platform::MakeColour(160, 255, 160);
// Column offsets of the name, price and count areas: first, second column.
constexpr std::array<std::int32_t, 2> kNameLeft{0, 340};
constexpr std::int32_t kNameWidth = 230;
constexpr std::int32_t kPriceWidth = 70;
constexpr std::int32_t kCountWidth = 40;

IntRect NameArea(std::int32_t index) {
  const std::int32_t line = index / 2;
  const std::int32_t left = kNameLeft[static_cast<std::size_t>(index % 2)];
  return {left, line * BuyWnd::kCellHeight, left + kNameWidth, (line + 1) * BuyWnd::kCellHeight};
}

}  // namespace

// Unset tells a skill without "item_type" from one whose type is 0.
std::int32_t BuyWnd::ItemKind(const std::string& item) const {
  if (!data_->HasProperty("skill", std::string_view("item_type"), item)) return Unset;
  return data_->GetProperty(item, "item_type", "skill").number;
}

// No "friend" entries means no restriction; otherwise one match is enough, on the unit itself, its
// class or the class's "fkey".
bool BuyWnd::MayEquip(const std::string& item) const {
  if (data_ == nullptr || unit == nullptr) return false;
  const std::set<std::string> friends =
      data_->GetScenarioPropertySet(item, "skill", "friend").names;
  if (friends.empty()) return true;
  const std::string family = data_->GetProperty(unit->unitClass, "fkey", "class").text;
  // An empty "fkey" is skipped, so it cannot match an empty name in the set.
  return friends.count(unit->definition) != 0 || friends.count(unit->unitClass) != 0 ||
         (!family.empty() && friends.count(family) != 0);
}

std::string BuyWnd::GetEquipRestrictionText(const std::string& item) const {
  if (data_ == nullptr) return {};
  const std::set<std::string> friends =
      data_->GetScenarioPropertySet(item, "skill", "friend").names;
  if (friends.empty()) return Sjis("全ユニット可能");
  std::string text = Sjis("このユニットは装備できません\n「装備できるユニット」\n");
  for (const std::string& name : friends) {
    const std::string className = data_->GetProperty(name, "name", "class").text;
    // A name that is both a class and a unit gets an entry for each.
    if (data_->HasProperty("class", std::nullopt, name) && !className.empty()) {
      text += className + Sjis("系  ");
    }
    const std::string unitName = data_->GetProperty(name, "name", "unit").text;
    if (data_->HasProperty("unit", std::nullopt, name) && !unitName.empty()) {
      text += "<" + unitName + "> ";
    }
  }
  return text;
}

// With onlyIfOpen a closed shop is left alone and an open one is redrawn at the end; without it,
// showing the result is left to the caller.
void BuyWnd::BuildList(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen()) return;
  if (data_ == nullptr || unit == nullptr) return;
  GameData& data = *data_;
  // These refer to the old cells, so they are dropped before the cells change.
  selectedItem.clear();
  pressedCell = Unset;
  hoveredItem = Unset;

  const std::set<std::string> own(unit->skills.begin(), unit->skills.end());
  std::map<std::string, std::int32_t> stock;
  // Each piece is its own list value, so equal texts add up to the number held.
  for (const VarValue* piece : data.GetVarList("@stockitem")) ++stock[piece->text];

  // A set, so an item that is both sold and in stock gets one cell.
  std::set<std::string> offered;
  if (currentTab == kSellTab) {
    for (const auto& [item, count] : stock) offered.insert(item);
  } else {
    for (const VarValue* value : data.GetVarList("@item" + std::to_string(currentTab))) {
      offered.insert(value->text);
    }
    for (const auto& [item, count] : stock) {
      if (ItemKind(item) == currentTab) offered.insert(item);
    }
    // Worn items get a cell even when the shop does not sell them, since clicking that cell is how
    // Equip comes to ask about taking them off.
    for (const std::string& item : unit->itemSkills) {
      if (ItemKind(item) == currentTab) offered.insert(item);
    }
  }
  offered.erase(std::string());
  // The unit's own items first, by name; then the others by "item_sort".
  std::vector<std::string> order;
  std::vector<std::string> others;
  for (const std::string& item : offered) (own.count(item) ? order : others).push_back(item);
  // The set delivers names in order and the stable sort keeps that order among equal "item_sort"
  // values: A 2, B 1, C 1 ends as B, C, A.
  std::stable_sort(others.begin(), others.end(), [&](const std::string& a, const std::string& b) {
    return data.GetProperty(a, "item_sort", "skill").number <
           data.GetProperty(b, "item_sort", "skill").number;
  });
  order.insert(order.end(), others.begin(), others.end());

  // Items past kCellCapacity are dropped from the end, which spares the unit's own as long as they
  // fit.
  cellCount = static_cast<std::int32_t>(std::min<std::size_t>(order.size(), kCellCapacity));
  // An odd count is rounded up to a full line: 5 cells take 3 lines.
  Resize(kWidth, kWidth, (cellCount + 1) / 2 * kCellHeight, kVisibleHeight);
  if (ContentSurface().HasDC()) {
    FillRectColor(kWindowKeyColour, *ContentSurface().dc, contentSizeRect);
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  DrawHeader();

  const std::int32_t percent =
      currentTab == kSellTab ? data.GetContextInt("item_sell_per", 50) : 100;
  cellNames.Clear();
  for (std::int32_t i = 0; i < cellCount; ++i) {
    const std::string& item = order[static_cast<std::size_t>(i)];
    Cell& cell = cells[static_cast<std::size_t>(i)];
    // Reset first, because the sell tab sets neither enabled nor equipped and would otherwise keep
    // the flags of an earlier tab.
    cell = Cell{};
    cellNames.Set(static_cast<std::size_t>(i), item);
    cell.nameArea = NameArea(i);
    cell.price = SellPrice(data.GetProperty(item, "price", "skill").number, percent);
    auto held = stock.find(item);
    cell.held = held != stock.end() ? held->second : 0;
    if (currentTab != kSellTab) {
      cell.enabled = MayEquip(item);
      // A worn item that the unit may not equip is greyed rather than marked as worn.
      cell.equipped = cell.enabled && own.count(item) != 0;
    }
    DrawCell(i);
  }
  if (onlyIfOpen) FrameWnd::Redraw(0, false);
}

// Paints from cells and cellNames, so BuildList fills both for an index before calling this.
void BuyWnd::DrawCell(std::int32_t index) {
  if (!ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  const Cell& cell = cells[static_cast<std::size_t>(index)];
  const std::string& item = cellNames.At(static_cast<std::size_t>(index));
  const IntRect& r = cell.nameArea;
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  if (cell.enabled) {
    dc.SetTextColour(ColorWhite);
    DrawButton(r, dc, {});
  } else {
    dc.SetTextColour(kDisabledColour);
    dc.FrameRect(ToRect(r), ColorWhite);
  }
  if (platform::BitmapPtr icon = data_->GetSkill(item)->GetIcon(unit)) {
    // Cropped from the top left, not scaled: an icon 16 wide and 32 high shows as 16 by 24.
    dc.BitBlt(r.left + 8, r.top + 8, std::min(24, icon->Width()), std::min(24, icon->Height()),
              icon.get(), 0, 0);
  }
  dc.SetTextColour(cell.enabled ? ColorWhite : kDisabledColour);
  DrawTextLine(dc, data_->GetProperty(item, "name", "skill").text,
               {r.left + 40, r.top, r.right, r.bottom}, platform::HAlign::Left);
  if (cell.equipped) {
    dc.SetTextColour(ColorOrange);
    DrawTextLine(dc, Sjis("(装備)"), {r.left, r.top, r.right - 8, r.bottom},
                 platform::HAlign::Right);
  }
  const IntRect price{r.right, r.top, r.right + kPriceWidth, r.bottom};
  const IntRect count{price.right, r.top, price.right + kCountWidth, r.bottom};
  dc.SetTextColour(kPriceColour);
  DrawTextLine(dc, std::to_string(cell.price), price, platform::HAlign::Center);
  dc.SetTextColour(kHeldColour);
  DrawTextLine(dc, std::to_string(cell.held), count, platform::HAlign::Center);
  dc.SetTextColour(ColorWhite);
}
