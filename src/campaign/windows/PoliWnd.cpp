/*
 * Draws the units of one spot as chips in a grid and turns mouse events into calls on links_.
 * Refresh decides which unit stands in which cell, and the mouse handlers read that result through
 * CellAt, so drawing and hit testing agree. Attach must run before Open, because it lays out the
 * cell rectangles and installs the links. Erasing takes two steps: OnClick marks a unit and asks,
 * and EraseMarkedUnit removes it once the answer comes.
 */
#include "campaign/windows/PoliWnd.h"

#include <algorithm>
#include <vector>

#include "campaign/windows/StrategyWindowLinks.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "platform/gdi/GdiTypes.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kPoliWidth = 328;
constexpr std::int32_t kPoliTitle = 30;
constexpr std::int32_t kCell = 40;
constexpr std::int32_t kRow = 8;
constexpr std::uint32_t kPoliCyan = platform::MakeColour(0, 255, 255);

}  // namespace

void PoliWnd::Setup() {
  skinName = "spot";
  FrameWnd::Setup(kTiled, 1, kPoliWidth, 25 * kCell + 8, kPoliWidth, 300, kPoliTitle, 224, true,
                  true);
  titleRect_ = {innerRect.left + 8, innerRect.top, innerRect.right - 8, innerRect.top + kPoliTitle};
}

void PoliWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                     StrategyWindowLinks* links) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  links_.Set(links);
  cellCount = 0;
  pressedCell = hoverCell = Unset;
  pressedWithLeft = true;
  markedUnit = nullptr;
  for (std::int32_t i = 0; i < kCells; ++i) {
    // Cell rectangles are in content coordinates and stay fixed from here on. Cell 9 is column 1
    // of row 1, so it gets {40, 40, 80, 80}.
    const std::int32_t x = kCell * (i % kRow), y = kCell * (i / kRow);
    cellRects[static_cast<std::size_t>(i)] = {x, y, x + kCell, y + kCell};
  }
  SetWindowText(*this, UiFont::Normal16, ColorWhite);
}

void PoliWnd::Open(SpotData& shown) {
  links_->CloseHiring(true, false, true);
  spot = &shown;
  // The spot must be set first, since Refresh reads it. Passing false makes Refresh draw even
  // though the window may still be closed.
  Refresh(false);
  OpenCentred(*this, std::nullopt, true, {32, 32});
  talk::PlayEffect(*this, "open");
}

void PoliWnd::Refresh(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen()) return;
  if (ContentSurface().dc == nullptr || spot == nullptr || data_ == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.FillRect({0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height},
              kWindowKeyColour);
  if (FrameSurface().dc != nullptr) {
    FrameSurface().dc->FillRect(ToRect(titleRect_), kWindowKeyColour);
    FrameSurface().dc->SetTextColour(ColorWhite);
    DrawTextLine(*FrameSurface().dc, spot->GetName(), titleRect_, platform::HAlign::Center);
  }
  cellUnits.fill(nullptr);
  cellCount = 0;
  std::vector<UnitData*> units;
  for (const std::string& id : spot->members) {
    // An id for which no unit is found is skipped and takes up no cell.
    if (UnitData* unit = data_->FindUnit(id)) units.push_back(unit);
  }
  // The sort is stable, so units of equal troopOrder keep the order in which the spot's members
  // list them.
  std::stable_sort(units.begin(), units.end(), [](const UnitData* a, const UnitData* b) {
    return a->troopOrder < b->troopOrder;
  });
  std::int32_t cell = 0;
  const UnitData* previous = nullptr;
  for (UnitData* unit : units) {
    // The units of the first rows stand apart: the others start a row.
    if (previous != nullptr && previous->troopOrder == kFirstRowOrder &&
        unit->troopOrder != kFirstRowOrder && cell % kRow != 0) {
      // With three units of the first order in cells 0 to 2, the next unit moves from cell 3 to (3
      // / 8 + 1) * 8 = 8, and cells 3 to 7 stay null. With exactly eight, cell is already 8 and
      // nothing is skipped.
      cell = (cell / kRow + 1) * kRow;
    }
    if (cell >= kCells) break;
    const IntRect& r = cellRects[static_cast<std::size_t>(cell)];
    cellUnits[static_cast<std::size_t>(cell)] = unit;
    DrawChipInArea(dc, unit->GetImage(false), {r.left, r.top + 4, r.right, r.bottom}, 36);
    if (unit->troopOrder == kFirstRowOrder) dc.FrameRect(ToRect(r), kPoliCyan);
    previous = unit;
    // The count is one past the last cell used, so it includes the empty cells before a row break.
    cellCount = ++cell;
  }
  if (onlyIfOpen) Redraw();
}

// Removes only the unit's id from the spot's members. The mark is cleared before the redraw, so a
// second answer does nothing.
void PoliWnd::EraseMarkedUnit() {
  if (markedUnit == nullptr) return;
  if (spot != nullptr) spot->members.erase(markedUnit->id);
  markedUnit = nullptr;
  Refresh(true);
}

std::int32_t PoliWnd::Close(bool animate) {
  const std::int32_t result = FadeWnd::Close(animate);
  if (!hidden) links_->CloseHiring(true, false, true);
  return result;
}

std::int32_t PoliWnd::CellAt(std::int32_t x, std::int32_t y) {
  const IntPoint point = ScreenToContent(x, y);
  for (std::int32_t i = 0; i < cellCount; ++i) {
    // The null test passes over the empty cells that cellCount includes, so a returned index has a
    // unit behind it.
    if (cellUnits[static_cast<std::size_t>(i)] != nullptr &&
        Contains(cellRects[static_cast<std::size_t>(i)], point))
      return i;
  }
  return -1;
}

std::int32_t PoliWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  // While one button is held, a press of the other must not replace the remembered cell or button.
  if (pressedCell != Unset) return MouseResult::Capture;
  const std::int32_t cell = CellAt(x, y);
  if (cell < 0) return MouseResult::NotHandled;
  pressedCell = cell;
  // OnClick is not told which button was used, so it is kept here.
  pressedWithLeft = left;
  return MouseResult::Capture;
}

std::int32_t PoliWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedCell == Unset) return MouseResult::NotHandled;
  const std::int32_t cell = pressedCell;
  pressedCell = Unset;
  // Releasing over another cell cancels the click. The test also ensures that the cell still holds
  // a unit before it is dereferenced below.
  if (CellAt(x, y) != cell) return MouseResult::Handled;
  UnitData& unit = *cellUnits[static_cast<std::size_t>(cell)];
  if (pressedWithLeft) {
    links_->CloseHiring(true, false, false);
    links_->OpenHiring(unit, nullptr, x, y);
  } else if (unit.GetValue("politics").text == "fix" || unit.IsMasterOrTalent()) {
    links_->ShowError(Sjis("この内政ユニットは削除できません"));
  } else {
    // The mark is set before the question is asked, because EraseMarkedUnit has no other way to
    // know the unit.
    markedUnit = &unit;
    links_->AskDecision(Sjis("この内政ユニットを削除しますか？"), "erase_poli");
    links_->CloseHiring(true, false, true);
  }
  return MouseResult::Handled;
}

bool PoliWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t cell = CellAt(x, y);
  if (cell >= 0) {
    // Details and flash start only on entering a cell, not on each movement inside it.
    if (cell != hoverCell) {
      hoverCell = cell;
      links_->OpenUnitDetail(*cellUnits[static_cast<std::size_t>(cell)], x, y);
      FlashItem(cellRects[static_cast<std::size_t>(cell)], true);
    }
    return true;
  }
  // kElsewhere is 1000, above the highest cell index of 127, so it cannot be mistaken for a cell.
  // It makes the general help appear once per move off the cells.
  if (hoverCell == kElsewhere) return false;
  hoverCell = kElsewhere;
  links_->ShowHelp(
      Sjis("キャラを左クリックすると雇用ウィンドウが表示されます。\nキャラを右クリックすると削除"
           "できます。\nトップバーを右クリックするとウィンドウを閉じます。"));
  links_->CloseUnitDetails();
  HideButtonFlash(owner);
  return true;
}

bool PoliWnd::OnLeave() {
  if (hoverCell != Unset) {
    hoverCell = Unset;
    links_->CloseHelp();
    links_->CloseUnitDetails();
    HideButtonFlash(owner);
  }
  return false;
}
