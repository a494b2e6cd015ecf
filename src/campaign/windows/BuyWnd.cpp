/*
 * Lays out a shop window with seven item tabs and a sell tab, and handles its header, hover and
 * presses. Setup fixes the rectangles, Attach then resets the state and reads the captions and the
 * sales limit, and Open rebuilds the cells for a unit before showing the window. Tabs are drawn
 * and hit in window coordinates, cells in content coordinates. A press leaves its cell and button
 * in pressedCell and pressedWithLeft. hoveredItem holds one code for what lies under the pointer,
 * so help and flash change only when that code does.
 */
#include "campaign/windows/BuyWnd.h"

#include <algorithm>

#include "campaign/select/WindowBits.h"
#include "campaign/windows/CampaignWindowLinks.h"
#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"

namespace {

constexpr std::uint32_t kSellTabColour = platform::MakeColour(200, 200, 255);
constexpr std::uint32_t kTabColour = platform::MakeColour(0, 255, 255);
constexpr std::uint32_t kHeadColour = platform::MakeColour(255, 200, 0);

}  // namespace

ItemCategoryTable& BuyWnd::Categories() {
  static ItemCategoryTable captions;
  return captions;
}

std::string BuyWnd::TabCaption(std::int32_t tab) {
  if (tab == kSellTab) return Sjis("売却");
  return ItemCategoryName(Categories(), tab);
}

void BuyWnd::Setup() {
  skinName.clear();
  // 200 rows of 40 pixels plus 16 make the content 8016 high against 520 visible.
  FrameWnd::Setup(kTiled, 0, kWidth, std::max(200 * kCellHeight + 16, kVisibleHeight), kWidth,
                  kVisibleHeight, kHeaderHeight, 200, true, true);
  const std::int32_t x0 = innerRect.left, y0 = innerRect.top;
  // Integer division: an inner width of 650 gives tabs of 81 pixels and leaves 2 unused at the
  // right.
  const std::int32_t h = (innerRect.right - innerRect.left) / kTabCount;
  for (std::int32_t k = 0; k < kTabCount; ++k) {
    tabRects_[static_cast<std::size_t>(k)] = {x0 + k * h, y0, x0 + (k + 1) * h, y0 + 30};
  }
  // Seven edges bound six headings: widths 230, 70 and 40, then the same three again for the
  // second column. PriceArea repeats the 70, so both must change together.
  const std::array<std::int32_t, 7> edges{0, 230, 300, 340, 570, 640, 680};
  for (std::size_t i = 0; i < columnHeads_.size(); ++i) {
    columnHeads_[i] = {x0 + edges[i], y0 + 30, x0 + edges[i + 1], y0 + 60};
  }
}

void BuyWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                    CampaignWindowLinks* links) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  links_ = links;
  pressedCell = hoveredItem = Unset;
  pressedWithLeft = true;
  currentTab = 0;
  cellCount = 0;
  cellNames.Clear();
  selectedItem.clear();
  unit = nullptr;
  itemLimit_ = false;
  if (data != nullptr) {
    ItemCategoryTable& captions = Categories();
    // The table is static and outlives an attach; without this, names from the previous data would
    // remain where the new lists are shorter.
    captions.fill(std::string());
    // Replaces by position and stops at the shorter side: a scenario list of three texts changes
    // captions 0 to 2 and leaves the rest as "item_window" gave them. That is why the scenario's
    // list is applied second.
    const auto overwrite = [&captions](const ScriptBlock& list) {
      const std::vector<std::string> texts = ListTexts(list);
      for (std::size_t i = 0; i < texts.size() && i < captions.size(); ++i) captions[i] = texts[i];
    };
    overwrite(data->GetContextList("item_window"));
    overwrite(
        data->GetPropertyList("item", "scenario", data->ScenarioName(), ListMode::FirstHolder));
    itemLimit_ =
        data->GetScenarioProperty(data->ScenarioName(), "item_limit", "scenario").text == "on";
  }
  for (DibSurface* surface : {&FrameSurface(), &ContentSurface()}) {
    if (!surface->HasDC()) continue;
    surface->dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  if (ContentSurface().HasDC()) ContentSurface().dc->SelectFont(GetUiFont(UiFont::Normal14));
}

void BuyWnd::Open(UnitData* shown, std::optional<IntPoint> origin) {
  unit = shown;
  // Runs before the open check, so a window already up also changes to the new unit; false lets it
  // build while the window is closed.
  BuildList(false);
  // A window still flying out opens again.
  if (IsOpen(true)) {
    FrameWnd::Redraw(0, false);
    return;
  }
  const std::int32_t width = windowRect.right, height = windowRect.bottom;
  const std::int32_t x = (ScreenWidth - width) / 2, y = (ScreenHeight - height) / 2;
  rect = {x, y, x + width, y + height};
  restingRect = rect;
  WndMotion m = InitMotion(*this, 32, true, origin, IntPoint{32, 32}, 10, 10);
  FadeWnd::Open(&m);
}

std::int32_t BuyWnd::Close(bool animate) {
  // A window already flying out counts as closed here, so a second call neither clears the
  // selection nor restarts the motion.
  if (!IsOpen(true) || hidden) return 0;
  selectedItem.clear();
  return FadeWnd::Close(animate);
}

void BuyWnd::DrawHeader() {
  if (!FrameSurface().HasDC()) return;
  platform::DrawContext& dc = *FrameSurface().dc;
  // Text is drawn with a transparent background, so the band must be filled first or the old
  // captions would show through.
  FillRectColor(kWindowKeyColour, dc,
                {innerRect.left, innerRect.top, innerRect.right, innerRect.top + kHeaderHeight});
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  for (std::int32_t k = 0; k < kTabCount; ++k) {
    const IntRect& r = tabRects_[static_cast<std::size_t>(k)];
    if (k == currentTab) {
      dc.SetTextColour(ColorWhite);
      dc.FrameRect(ToRect(r), ColorWhite);
      DrawTextLine(dc, TabCaption(k), r);
    } else {
      dc.SetTextColour(k == kSellTab ? kSellTabColour : kTabColour);
      DrawButton(r, dc, TabCaption(k));
    }
  }
  dc.SetTextColour(kHeadColour);
  const bool selling = currentTab == kSellTab;
  const std::array<std::string, 3> heads = {selling ? Sjis("売却物") : Sjis("名前"),
                                            selling ? Sjis("売値") : Sjis("値段"), Sjis("持数")};
  for (std::size_t column = 0; column < 2; ++column) {
    // The second group of headings needs a second cell: no cells give no headings, one cell gives
    // the first group, two or more give both.
    if (cellCount <= static_cast<std::int32_t>(column)) break;
    for (std::size_t i = 0; i < heads.size(); ++i)
      DrawTextLine(dc, heads[i], columnHeads_[column * 3 + i]);
  }
  dc.SetTextColour(ColorWhite);
}

// ---- Mouse ----

std::int32_t BuyWnd::CellAt(const IntPoint& content) const {
  for (std::int32_t i = 0; i < cellCount; ++i) {
    if (Contains(cells[static_cast<std::size_t>(i)].nameArea, content)) return i;
  }
  return -1;
}

std::int32_t BuyWnd::TabAt(const IntPoint& window) const {
  for (std::int32_t k = 0; k < kTabCount; ++k) {
    if (Contains(tabRects_[static_cast<std::size_t>(k)], window)) return k;
  }
  return -1;
}

// Adjoins the name area, which CellAt tests alone; a point over the price therefore never counts
// as the cell itself.
IntRect BuyWnd::PriceArea(std::int32_t index) const {
  const IntRect& name = cells[static_cast<std::size_t>(index)].nameArea;
  return {name.right, name.top, name.right + 70, name.bottom};
}

std::int32_t BuyWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  // While one cell is held, a press of the other button is absorbed, so it cannot replace
  // pressedCell or pressedWithLeft.
  if (pressedCell != Unset) return MouseResult::Handled;
  const std::int32_t cell = CellAt(ScreenToContent(x, y));
  if (cell >= 0) {
    // Left and right differ only when equipping; selling takes the left button alone.
    if (currentTab == kSellTab && !left) return MouseResult::Handled;
    if (!cells[static_cast<std::size_t>(cell)].enabled) return MouseResult::Handled;
    pressedCell = cell;
    pressedWithLeft = left;
    if (ContentSurface().HasDC()) {
      ContentSurface().dc->DrawEdge(ToRect(cells[static_cast<std::size_t>(cell)].nameArea),
                                    platform::EdgeKind::Bump);
    }
    FrameWnd::Redraw(0, false);
    return MouseResult::Capture;
  }
  const std::int32_t tab = TabAt(ScreenToWindow(x, y));
  if (tab >= 0) {
    if (!left || tab == currentTab) return MouseResult::Handled;
    // Set before the rebuild, so that the list and header are made for the new tab.
    currentTab = tab;
    BuildList(true);
    talk::PlayEffect(*this, "change");
    return MouseResult::Swallowed;
  }
  return MouseResult::NotHandled;
}

bool BuyWnd::OnHover(std::int32_t x, std::int32_t y) {
  const IntPoint content = ScreenToContent(x, y);
  const std::int32_t cell = CellAt(content);
  if (cell >= 0) {
    if (hoveredItem == cell) return false;
    // The codes cannot collide: cells stay below 400, the price of cell 12 is 10012, tab 3 is
    // 20003 and the general hint is 30000.
    hoveredItem = cell;
    const std::string& item = cellNames.At(static_cast<std::size_t>(cell));
    if (links_ != nullptr) {
      if (cells[static_cast<std::size_t>(cell)].enabled) {
        links_->ShowSkillHelp(item, unit);
      } else {
        links_->ShowHelp(GetEquipRestrictionText(item));
      }
    }
    FlashItem(cells[static_cast<std::size_t>(cell)].nameArea, true);
    return true;
  }
  if (itemLimit_ && currentTab != kSellTab && data_ != nullptr) {
    for (std::int32_t i = 0; i < cellCount; ++i) {
      const IntRect area = PriceArea(i);
      if (!Contains(area, content)) continue;
      if (hoveredItem == kPriceArea + i) return false;
      hoveredItem = kPriceArea + i;
      const std::string& item = cellNames.At(static_cast<std::size_t>(i));
      // The stock left is the number of matches for this item in the tab's variable, "@item3" for
      // tab 3, since each piece is one value.
      const std::int32_t left = static_cast<std::int32_t>(
          data_->FindVarValues("@item" + std::to_string(currentTab), item).size());
      if (links_ != nullptr) {
        links_->ShowHelp(Sjis("残り販売数は、") + std::to_string(left) + Sjis(" 個です。"));
      }
      FlashItem(area, true);
      return true;
    }
  }
  const std::int32_t tab = TabAt(ScreenToWindow(x, y));
  if (tab >= 0) {
    if (hoveredItem == kTabArea + tab) return false;
    hoveredItem = kTabArea + tab;
    FlashItem(tabRects_[static_cast<std::size_t>(tab)], false);
    return true;
  }
  if (hoveredItem == kDefaultHint) return false;
  hoveredItem = kDefaultHint;
  if (links_ != nullptr) {
    links_->ShowHelp(
        currentTab == kSellTab
            ? Sjis("アイテムを売却します。")
            : Sjis("左クリックで最後尾に、\n右クリックで先頭に選択スキルが装着されます。"));
  }
  HideButtonFlash(owner);
  return false;
}

bool BuyWnd::OnLeave() {
  // Leaving twice closes the help only once, so help shown meanwhile by another window is not
  // closed from here.
  if (hoveredItem == Unset) return false;
  hoveredItem = Unset;
  if (links_ != nullptr) links_->CloseHelp();
  HideButtonFlash(owner);
  return false;
}
