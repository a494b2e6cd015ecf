/*
 * Draws the player's troops as rows of HP chips and turns presses on them into selection changes.
 * Rebuild takes the troops from links and fills the row and cell tables; Refresh paints from those
 * tables and the units' present state, and OnPress looks hits up in the same tables, so picture
 * and clicks agree. Attach comes first because it reads the chip size, then Rebuild sets the
 * window's height, then Show places it. While the window is open, Act repaints at intervals, so HP
 * changes appear without the units reporting them.
 */
#include "battle/ui/screen/AllLifeWnd.h"

#include <algorithm>

#include "battle/ui/screen/BattleBars.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/Sjis.h"
#include "core/image/AtlasChips.h"
#include "core/image/ChipBitmaps.h"
#include "core/loop/GameTask.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "ui/system/HelpWnd.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::uint32_t kOutlineColour = 0x00FFFF;  // yellow

}  // namespace

AllLifeWnd& TheAllLifeWnd() {
  static AllLifeWnd window;
  return window;
}

bool AllLifeWnd::IsListed(const Troop& troop) {
  const Unit* leader = troop.GetLeader();
  // Only troops the player commands: a computer-led troop of the player's
  // side would show rows whose clicks select nothing.
  return leader != nullptr && !leader->isSimple && leader->isPlayerUnit;
}

void AllLifeWnd::Setup() {
  SetupBattleBar(*this, kWidth, 600, 128);
}

void AllLifeWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameTask* task) {
  FrameWnd::Attach(newOwner, newPlayer);
  task_ = task;
  enabled = false;
  rowCount = 0;
  chipSize_ = GetChipRect(LifeChipName(0));
}

void AllLifeWnd::Rebuild() {
  lastToggled = Unset;
  hintState = Unset;
  cellUnits.fill(nullptr);
  cellChips.fill(-1);
  rowTroops.fill(nullptr);
  rowCount = 0;
  if (links != nullptr) {
    for (Troop* troop : links->PlayerTroops()) {
      if (troop == nullptr || !IsListed(*troop)) continue;
      // The tables have room for kLifeRows rows, so further listed troops are left out. A skipped
      // troop leaves no gap, as rowCount grows only for a listed one.
      if (rowCount >= kLifeRows) break;
      rowTroops[static_cast<std::size_t>(rowCount)] = troop;
      const std::size_t shown = std::min<std::size_t>(troop->members.size(), kLifeChipsPerRow);
      for (std::size_t k = 0; k < shown; ++k)
        cellUnits[static_cast<std::size_t>(rowCount * kLifeChipsPerRow) + k] = troop->members[k];
      ++rowCount;
    }
  }
  // Without rows the window keeps a height of 1 instead of 0; three rows give 72.
  const std::int32_t height = std::max(rowCount * kRowHeight, 1);
  Resize(kWidth, kWidth, height, height);
  Refresh();
}

void AllLifeWnd::DrawLeader(std::int32_t row, Unit& leader) {
  if (leader.data == nullptr) return;
  const platform::BitmapPtr chip = GetChipBitmap(leader.data->GetImage(true));
  if (!chip) return;
  const IntRect size = GetChipRect(leader.data->GetImage(true));
  const std::int32_t width = size.right - size.left;
  // The copy starts at the chip's top, so a chip taller than the row loses its lower part instead
  // of covering the next row.
  const std::int32_t height = std::min(size.bottom - size.top, kRowHeight);
  if (width <= 0 || height <= 0) return;
  // The middle 32 columns of a wide chip; a narrow one centred.
  const std::int32_t sourceX = width >= 32 ? (width - 32) / 2 : 0;
  // A chip 48 wide is read from column 8 and fills x 0 to 31; one 20 wide is drawn whole from x 6.
  const std::int32_t shownWidth = std::min(width, 32);
  const std::int32_t x = width >= 32 ? 0 : (32 - width) / 2;
  ContentSurface().dc->TransparentBlt(x, row * kRowHeight, shownWidth, height, chip.get(), sourceX,
                                      0, shownWidth, height, AtlasColourKey(AtlasSet::Unit));
}

void AllLifeWnd::Refresh() {
  if (!ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  // The chips are copied with a transparent colour, so without this fill the former chips and
  // outlines would show through.
  FillRectColor(kWindowKeyColour, dc, {0, 0, kWidth, std::max(ContentHeight(), 1)});
  const std::int32_t chipWidth = std::min(chipSize_.right - chipSize_.left, kChipStep);
  const std::int32_t chipHeight = std::min(chipSize_.bottom - chipSize_.top, kRowHeight - 2);
  for (std::int32_t r = 0; r < rowCount; ++r) {
    Troop* troop = rowTroops[static_cast<std::size_t>(r)];
    if (troop != nullptr && troop->GetLeader() != nullptr) DrawLeader(r, *troop->GetLeader());
    for (std::int32_t k = 0; k < kLifeChipsPerRow; ++k) {
      const std::size_t cell = static_cast<std::size_t>(r * kLifeChipsPerRow + k);
      Unit* unit = cellUnits[cell];
      if (unit == nullptr) continue;
      const std::int32_t chip = LifeChipIndex(unit->hp, unit->maxHp, unit->dead, unit->escaped);
      cellChips[cell] = chip;
      // Two pixels in from the cell's corner, which keeps the outline's edge clear of the chip.
      // Row 2, chip 3 is cell 19: the chip goes to (70, 50), the outline runs from (68, 48) to
      // (80, 72).
      const std::int32_t left = kChipLeft + 2 + kChipStep * k;
      const std::int32_t top = kRowHeight * r + 2;
      if (const platform::BitmapPtr bitmap = GetChipBitmap(LifeChipName(chip));
          bitmap && chipWidth > 0 && chipHeight > 0) {
        dc.TransparentBlt(left, top, chipWidth, chipHeight, bitmap.get(), 0, 0, chipWidth,
                          chipHeight, AtlasColourKey(AtlasSet::Unit));
      }
      // A dead unit gets no outline even while its selected flag is still set.
      if (!unit->dead && unit->selected) {
        FrameRectColor(kOutlineColour, dc,
                       {kChipLeft + kChipStep * k, kRowHeight * r, kChipLeft + kChipStep * (k + 1),
                        kRowHeight * (r + 1)});
      }
    }
  }
  // Rebuild also comes through here before the window is open; then only the content is painted.
  if (IsOpen()) FrameWnd::Redraw();
}

void AllLifeWnd::Show() {
  Refresh();
  // A window already open keeps its place and has only been repainted.
  if (IsOpen()) return;
  rect = {ScreenWidth - windowRect.right, 0, ScreenWidth, windowRect.bottom};
  restingRect = rect;
  Open(nullptr);
  FrameWnd::Redraw();
}

void AllLifeWnd::Unhide() {
  // While switched off, as Attach leaves it, the list only drops the hidden mark and stays closed.
  if (!enabled) {
    hidden = false;
    return;
  }
  if (!hidden) return;
  hidden = false;
  dragAnchor = {Unset, Unset};
  Open(nullptr);
}

void AllLifeWnd::Act() {
  if (!IsOpen() || task_ == nullptr) return;
  if (task_->FrameCounter() % kRefreshFrames == 0) Refresh();
}

std::int32_t AllLifeWnd::CellAt(IntPoint point) const {
  // Tested before the divisions, which round towards zero: x 25 would give (25 - 32) / 12 = 0 and
  // hit the first chip.
  if (point.x < kChipLeft || point.y < 0) return -1;
  const std::int32_t row = point.y / kRowHeight;
  const std::int32_t chip = (point.x - kChipLeft) / kChipStep;
  if (row >= rowCount || chip >= kLifeChipsPerRow) return -1;
  const std::int32_t cell = row * kLifeChipsPerRow + chip;
  return cellUnits[static_cast<std::size_t>(cell)] != nullptr ? cell : -1;
}

std::int32_t AllLifeWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  const IntPoint point = ScreenToContent(x, y);
  const std::int32_t cell = CellAt(point);
  if (cell >= 0) {
    Unit& unit = *cellUnits[static_cast<std::size_t>(cell)];
    if (unit.dead) return MouseResult::NotHandled;
    if (left) {
      if (links != nullptr) {
        // The flag goes in as it was before the press, which tells a second click on a selected
        // unit from a first one.
        links->SelectOnly(unit, unit.selected);
        links->SelectionChanged();
      }
      Refresh();
      return MouseResult::Swallowed;
    }
    // With the right button held, presses repeat over the same chip; without this test each would
    // flip the unit again. Only the last chip is remembered, so returning to a chip by way of
    // another toggles it once more.
    if (cell == lastToggled) return MouseResult::Capture;
    lastToggled = cell;
    if (links != nullptr) {
      links->ToggleUnit(unit);
      links->SelectionChanged();
    }
    Refresh();
    return MouseResult::Capture;
  }
  // The leader's area is a square of kRowHeight, so x 24 to 31 belongs to neither the leader nor a
  // chip.
  if (point.x >= 0 && point.x < kRowHeight && point.y >= 0) {
    const std::int32_t row = point.y / kRowHeight;
    if (row < rowCount && rowTroops[static_cast<std::size_t>(row)] != nullptr) {
      if (links != nullptr) {
        links->SelectTroop(*rowTroops[static_cast<std::size_t>(row)], !left);
        links->SelectionChanged();
      }
      Refresh();
      return MouseResult::Handled;
    }
  }
  return MouseResult::NotHandled;
}

std::int32_t AllLifeWnd::OnClick(std::int32_t, std::int32_t) {
  // Lets the next right press toggle the same chip again.
  lastToggled = Unset;
  return MouseResult::NotHandled;
}

bool AllLifeWnd::OnHover(std::int32_t, std::int32_t) {
  if (links != nullptr) links->DismissStatus();
  // The help text is put up once per visit of the pointer; OnLeave resets the state for the next
  // one.
  if (hintState == Unset) {
    TheHelpWnd().ShowText(
        Sjis("ライフバーを左クリックでユニット一人を選択します\n"
             "右クリックでユニットを追加選択（反転解除）していきます\n"
             "リーダー顔をクリックすると一列全部を選択します"));
    hintState = 0;
  }
  return true;
}

bool AllLifeWnd::OnLeave() {
  if (hintState != Unset && TheHelpWnd().IsOpen()) TheHelpWnd().Close(true);
  hintState = Unset;
  return false;
}
