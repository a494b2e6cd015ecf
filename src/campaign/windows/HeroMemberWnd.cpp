/*
 * Shows the hero's troop as a row of cells, the hero first, and lets the player reorder members,
 * set front or back line and open a unit's status. Refresh is the centre: it derives capacity,
 * cell width and rectangles, fills cellUnits from the hero's member list and repaints, so the
 * mouse handlers work on what it last built. A right press starts a drag, OnPress then tracks the
 * drop target, and OnClick edits the member list and refreshes. Setup and Attach must run before
 * Open. Status, help and drag pictures belong to other windows reached through links_.
 */
#include "campaign/windows/HeroMemberWnd.h"

#include <algorithm>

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
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kMaxWidth = 800;
constexpr std::int32_t kMinWidth = 480;
constexpr std::int32_t kContent = 80;
constexpr std::int32_t kMemberTitle = 30;
constexpr std::uint32_t kMemberFrontFill = platform::MakeColour(128, 0, 0);
constexpr std::uint32_t kMemberBackFill = platform::MakeColour(0, 0, 160);
constexpr std::uint32_t kBlack = 0;
constexpr std::uint32_t kCyan = platform::MakeColour(0, 255, 255);

IntRect Shrunk(const IntRect& r, std::int32_t by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

}  // namespace

// Shares 480 pixels among the cells, within 20 to 40: 8 cells get 40, 16 get 30 and 30 get 20. A
// count of 0 or less is treated as 1, which avoids a division by zero.
std::int32_t HeroMemberWnd::CellWidthFor(std::int32_t cells) {
  return std::clamp(480 / std::max(cells, 1), 20, 40);
}

// Adds 16 pixels beside each cell for its F and B buttons and a 16-pixel margin. 16 cells give 16
// * 46 + 16 = 752; 8 cells come to 464 and are raised to 480.
std::int32_t HeroMemberWnd::WidthFor(std::int32_t cells) {
  return std::clamp(cells * (CellWidthFor(cells) + 16) + 16, kMinWidth, kMaxWidth);
}

// Set up at the greatest width; Refresh later resizes the window to suit the capacity.
void HeroMemberWnd::Setup() {
  skinName = "spot";
  FrameWnd::Setup(kTiled, 0, kMaxWidth, kContent, kMaxWidth, kContent, kMemberTitle, 224, true,
                  true);
}

void HeroMemberWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                           StrategyWindowLinks* links) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  links_.Set(links);
  statusCell = hoverCell = dragSource = dropTarget = Unset;
  statusJustOpened = false;
  cellWidth = 40;
  capacity = data_ != nullptr ? ContextTroopSize(*data_) : 8;
  // Refresh relies on this font and the opaque black background for the content's text and sets
  // neither again, so code that changes them must put them back.
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->SelectFont(GetUiFont(UiFont::Normal12));
    ContentSurface().dc->SetTextColour(ColorWhite);
    ContentSurface().dc->SetBackColour(kBlack);
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Opaque);
  }
  if (FrameSurface().dc != nullptr) {
    FrameSurface().dc->SelectFont(GetUiFont(UiFont::Normal14));
    FrameSurface().dc->SetTextColour(ColorYellow);
    FrameSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

UnitData* HeroMemberWnd::Hero() const {
  return data_ != nullptr ? data_->hero : nullptr;
}

IntRect HeroMemberWnd::ChipArea(std::int32_t cell) const {
  const IntRect& r = cellRects[static_cast<std::size_t>(cell)];
  return {r.left, 12, r.right, 48};
}

// The bottom 12 pixels of a cell, right below the chip area. It holds the level text and is
// inverted to mark the unit whose status is shown.
IntRect HeroMemberWnd::LevelStrip(std::int32_t cell) const {
  const IntRect& r = cellRects[static_cast<std::size_t>(cell)];
  return {r.left, 48, r.right, 60};
}

// Length of the unbroken run of filled cells, starting at the hero's; the mouse handlers
// dereference cellUnits without a null check below this count.
std::int32_t HeroMemberWnd::OccupiedCount() const {
  std::int32_t count = 0;
  while (count < capacity && cellUnits[static_cast<std::size_t>(count)] != nullptr) ++count;
  return count;
}

void HeroMemberWnd::Open(std::int32_t x, std::int32_t y) {
  links_->CloseSpotWindows();
  // Refresh(false) because the window is not open yet: it must still build the cells and the size
  // before the window is placed.
  Refresh(false);
  OpenCentred(*this, IntPoint{x, y}, true, {32, 16});
  talk::PlayEffect(*this, "open");
}

// Needs a content surface. Callers pass cells that Refresh has filled, which it does after
// checking for one.
void HeroMemberWnd::DrawLineButtons(std::int32_t cell) {
  platform::DrawContext& dc = *ContentSurface().dc;
  const UnitData* unit = cellUnits[static_cast<std::size_t>(cell)];
  if (unit == nullptr) return;
  const bool front = unit->frontLine;
  const IntRect& f = frontButtons[static_cast<std::size_t>(cell)];
  const IntRect& b = backButtons[static_cast<std::size_t>(cell)];
  dc.FillRect(ToRect(f), front ? kMemberFrontFill : kBlack);
  dc.FillRect(ToRect(b), front ? kBlack : kMemberBackFill);
  dc.DrawEdge(ToRect(f), front ? platform::EdgeKind::Raised : platform::EdgeKind::Bump);
  dc.DrawEdge(ToRect(b), front ? platform::EdgeKind::Bump : platform::EdgeKind::Raised);
  // The letters go over the coloured fills, so the background is transparent here; the old mode is
  // restored for the level text, which is drawn opaque.
  const auto mode = dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  dc.SetTextColour(ColorWhite);
  DrawTextLine(dc, "F", f, platform::HAlign::Center);
  DrawTextLine(dc, "B", b, platform::HAlign::Center);
  dc.SetBackgroundMode(mode);
}

// Inverting twice restores the strip, so the same call sets and clears the mark. Callers must keep
// statusCell in step with it, or the mark ends up reversed.
void HeroMemberWnd::InvertLevelStrip(std::int32_t cell) {
  if (ContentSurface().dc == nullptr || cell < 0 || cell >= capacity) return;
  ContentSurface().dc->InvertRect(ToRect(LevelStrip(cell)));
}

void HeroMemberWnd::Refresh(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen(true)) return;
  UnitData* hero = Hero();
  capacity = data_ != nullptr ? ContextTroopSize(*data_) : 8;
  // A free agent's own capacity replaces the general troop size, unless it is 0.
  if (hero != nullptr && hero->IsFreeAgent()) {
    const std::int32_t own = hero->GetValue("arbeit_capacity").number;
    if (own != 0) capacity = own;
  }
  // The tables hold 50 cells; a troop size of 0 or less still shows the hero.
  capacity = std::clamp(capacity, 1, kMaxCells);
  cellWidth = CellWidthFor(capacity);
  const std::int32_t width = WidthFor(capacity);
  Resize(width, width, kContent, kContent);

  const std::int32_t members =
      hero != nullptr ? static_cast<std::int32_t>(hero->members.size()) : 0;
  if (FrameSurface().dc != nullptr && hero != nullptr) {
    platform::DrawContext& frame = *FrameSurface().dc;
    const IntRect band{innerRect.left, innerRect.top, innerRect.right - 40,
                       innerRect.top + kMemberTitle};
    frame.FillRect(ToRect(band), kWindowKeyColour);
    frame.DrawEdge(ToRect(band), platform::EdgeKind::Etched);
    const IntRect text{band.left + 16, band.top, innerRect.right - 72, band.bottom};
    frame.SelectFont(GetUiFont(UiFont::Normal14));
    frame.SetTextColour(ColorYellow);
    DrawTextLine(frame, hero->GetName() + Sjis("の部隊"), text, platform::HAlign::Left);
    // The hero is not in the member list, hence the + 1: five members with a capacity of 8 read
    // "6/8".
    DrawTextLine(frame, std::to_string(members + 1) + "/" + std::to_string(capacity), text,
                 platform::HAlign::Right);
  }

  // Emptied before the surface check below, so no unit pointer from an earlier refresh survives an
  // early return.
  cellUnits.fill(nullptr);
  for (std::int32_t i = 0; i < capacity; ++i) {
    // With 40-pixel cells, cell 0 spans x 24 to 64 with its buttons at 8 to 24, and cell 1 spans
    // 80 to 120 with its buttons at 64 to 80.
    const std::int32_t left = 24 + i * (cellWidth + 16);
    cellRects[static_cast<std::size_t>(i)] = {left, 8, left + cellWidth, 60};
    frontButtons[static_cast<std::size_t>(i)] = {left - 16, 14, left, 34};
    backButtons[static_cast<std::size_t>(i)] = {left - 16, 34, left, 54};
  }
  if (ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.FillRect({0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height},
              kWindowKeyColour);
  const std::int32_t turn = data_ != nullptr ? data_->CurrentTurn() : 0;
  // Cell 0 is the hero and cell i is members[i - 1]. Members beyond the capacity are not drawn,
  // and a name that FindUnit does not resolve leaves its cell empty.
  for (std::int32_t i = 0; hero != nullptr && i <= members && i < capacity; ++i) {
    UnitData* unit =
        i == 0 ? hero : data_->FindUnit(hero->members[static_cast<std::size_t>(i - 1)]);
    if (unit == nullptr) continue;
    cellUnits[static_cast<std::size_t>(i)] = unit;
    DrawLineButtons(i);
    const IntRect chip = ChipArea(i);
    DrawChipInArea(dc, unit->GetImage(false), chip, 36);
    dc.SetTextColour(ColorYellow);
    // Marks a unit whose last acted turn is the current one or later: on turn 5, actedTurn 5 shows
    // the letter and 4 does not.
    if (unit->actedTurn >= turn) DrawTextLine(dc, "E", chip, platform::HAlign::Center);
    dc.SetTextColour(ColorWhite);
    const std::string level = std::to_string(unit->level);
    // The "lv" prefix fits from 30 pixels up, which means at most 16 cells; narrower cells show
    // the bare number.
    DrawTextLine(dc, cellWidth >= 30 ? "lv" + level : level, LevelStrip(i),
                 platform::HAlign::Center);
  }
  // The repaint has wiped the inverted strip. It is put back if the marked cell still holds the
  // unit in the status window; otherwise the mark is forgotten, for instance after a reorder moved
  // that unit.
  const UnitData* shown = links_->StatusUnit();
  if (statusCell != Unset && statusCell < capacity &&
      cellUnits[static_cast<std::size_t>(statusCell)] != nullptr &&
      cellUnits[static_cast<std::size_t>(statusCell)] == shown) {
    InvertLevelStrip(statusCell);
  } else {
    statusCell = Unset;
    statusJustOpened = false;
  }
  // The dragged unit's cell is blanked last, over what was just drawn, while cellUnits keeps the
  // unit for the drag chip.
  if (dragSource != Unset && dragSource < capacity) {
    dc.FillRect(ToRect(cellRects[static_cast<std::size_t>(dragSource)]), kWindowKeyColour);
  }
  if (onlyIfOpen) Redraw();
}

void HeroMemberWnd::ClearStatusMark() {
  if (!IsOpen() || statusCell == Unset) return;
  // Must run while statusCell still names the cell, as the second inversion is what removes the
  // mark.
  InvertLevelStrip(statusCell);
  Redraw();
  statusCell = Unset;
  statusJustOpened = false;
}

std::int32_t HeroMemberWnd::Close(bool animate) {
  const std::int32_t result = FadeWnd::Close(animate);
  // Tested after the base Close has run; while the window counts as hidden, the status window and
  // its mark are left alone.
  if (!hidden) {
    links_->CloseStatus();
    statusCell = Unset;
    statusJustOpened = false;
  }
  return result;
}

std::int32_t HeroMemberWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  const IntPoint point = ScreenToContent(x, y);
  // During a drag the call follows the pointer. Between cells or outside them dropTarget keeps its
  // last value, so a release there still uses the last framed cell.
  if (dragSource != Unset) {
    for (std::int32_t i = 0; i < capacity; ++i) {
      const IntRect& r = cellRects[static_cast<std::size_t>(i)];
      if (!Contains(r, point) || i == dropTarget) continue;
      // The full repaint removes the frame around the previous target before the new one is drawn,
      // two nested one-pixel frames. Skipping the current target above avoids repainting on every
      // move.
      Refresh(true);
      if (ContentSurface().dc != nullptr) {
        ContentSurface().dc->FrameRect(ToRect(r), kCyan);
        ContentSurface().dc->FrameRect(ToRect(Shrunk(r, 1)), kCyan);
      }
      Redraw();
      dropTarget = i;
      break;
    }
    if (UnitData* unit = cellUnits[static_cast<std::size_t>(dragSource)])
      links_->ShowDragChip(unit->GetImage(false), {x - 16, y - 16});
    return MouseResult::Handled;
  }
  const std::int32_t occupied = OccupiedCount();
  for (std::int32_t i = 0; i < occupied; ++i) {
    const IntRect& r = cellRects[static_cast<std::size_t>(i)];
    if (!Contains(IntRect{r.left, 8, r.right, 48}, point)) continue;
    UnitData& unit = *cellUnits[static_cast<std::size_t>(i)];
    if (left) {
      // Going from cell 2 to cell 4 inverts strip 2 back and then strip 4. Until OnHover clears
      // statusJustOpened, repeated presses on the same cell do nothing more.
      if (statusCell != Unset && statusCell != i) InvertLevelStrip(statusCell);
      if (statusJustOpened && i == statusCell) return MouseResult::Handled;
      if (i != statusCell) InvertLevelStrip(i);
      statusCell = i;
      statusJustOpened = true;
      Redraw();
      links_->ShowStatus(unit);
      return MouseResult::Handled;
    }
    // The hero leads; it cannot be moved.
    if (i == 0) return MouseResult::Swallowed;
    links_->ShowDragChip(unit.GetImage(false), {x - 16, y - 16});
    talk::PlayEffect(*this, "drag");
    // Set before Refresh, which blanks the source cell. With the target equal to the source, a
    // release without movement swaps the member with itself and changes nothing.
    dragSource = dropTarget = i;
    Refresh(true);
    return MouseResult::Capture;
  }
  // The line buttons lie left of the cells and answer to either mouse button, for the hero as
  // well.
  for (std::int32_t i = 0; i < occupied; ++i) {
    const bool front = Contains(frontButtons[static_cast<std::size_t>(i)], point);
    if (!front && !Contains(backButtons[static_cast<std::size_t>(i)], point)) continue;
    cellUnits[static_cast<std::size_t>(i)]->frontLine = front;
    DrawLineButtons(i);
    Redraw();
    talk::PlayEffect(*this, "change");
    return MouseResult::Swallowed;
  }
  if (!left && point.x != kNoPoint) return MouseResult::Swallowed;
  return MouseResult::NotHandled;
}

std::int32_t HeroMemberWnd::OnClick(std::int32_t /*x*/, std::int32_t /*y*/) {
  if (dragSource == Unset) return MouseResult::NotHandled;
  const std::int32_t source = dragSource;
  const std::int32_t target = dropTarget;
  // Cleared before the Refresh below, which would otherwise blank the source cell again.
  dragSource = dropTarget = Unset;
  UnitData* hero = Hero();
  if (hero != nullptr && source >= 1 && static_cast<std::size_t>(source) <= hero->members.size() &&
      target != Unset) {
    auto& members = hero->members;
    const auto from = static_cast<std::size_t>(source - 1);
    // A drop past the last member moves the unit to the end; a drop on a member swaps the two.
    // With four members, cell 2 dropped on cell 6 is erased and appended, while on cell 3
    // members[1] and members[2] change places. Cell 0 as target leaves the order alone, so the
    // hero stays first. The name is copied before the erase, which shifts the later entries.
    if (static_cast<std::size_t>(target) > members.size()) {
      const std::string moved = members[from];
      members.erase(members.begin() + static_cast<std::ptrdiff_t>(from));
      members.push_back(moved);
    } else if (target > 0) {
      std::swap(members[from], members[static_cast<std::size_t>(target - 1)]);
    }
  }
  Refresh(true);
  links_->CloseStatus();
  links_->CloseHiring(false, true, true);
  links_->HideDragPicture();
  talk::PlayEffect(*this, "drop");
  return MouseResult::Handled;
}

// hoverCell holds a cell index, kElsewhere for a point on no unit, or Unset once the pointer has
// left. Status and help are changed when that state changes; a repeated call returns false.
bool HeroMemberWnd::OnHover(std::int32_t x, std::int32_t y) {
  statusJustOpened = false;
  const IntPoint point = ScreenToContent(x, y);
  const std::int32_t occupied = OccupiedCount();
  for (std::int32_t i = 0; i < occupied; ++i) {
    const IntRect& r = cellRects[static_cast<std::size_t>(i)];
    if (!Contains(r, point)) continue;
    if (i == hoverCell) return false;
    hoverCell = i;
    UnitData& unit = *cellUnits[static_cast<std::size_t>(i)];
    links_->CloseHoverStatus();
    links_->OpenHoverStatus(unit, ScreenWidth, 160);
    links_->ShowHelp(unit.GetMemberHelpText());
    FlashItem(r, true);
    return true;
  }
  if (hoverCell == kElsewhere) return false;
  hoverCell = kElsewhere;
  links_->CloseHoverStatus();
  links_->ShowHelp(Sjis(
      "キャラを左クリックするとステータスが表示されます\nリーダー以外のキャラを右ドラッグすると"
      "位置を変更できます"));
  HideButtonFlash(owner);
  return true;
}

bool HeroMemberWnd::OnLeave() {
  // Resetting to Unset makes the next hover count as a change, so the help text is shown again on
  // return.
  if (hoverCell != Unset) {
    hoverCell = Unset;
    links_->CloseHoverStatus();
    links_->CloseHelp();
    HideButtonFlash(owner);
  }
  return false;
}
