// The territory roster's drawing: the header band with the flag, the
// governor and the summary line, the rows of unit chips with their front
// and back buttons, and the whole refresh.

#include "campaign/windows/CharaWnd.h"

#include <algorithm>
#include <optional>

#include "campaign/map/MapContext.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "campaign/windows/RosterLinks.h"
#include "campaign/windows/WarWnd.h"
#include "core/Sjis.h"
#include "core/image/AtlasChips.h"
#include "core/image/ChipBitmaps.h"
#include "core/image/DibSurface.h"
#include "core/image/FlagBitmaps.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "event/services/TurnQueries.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/ScreenPlacement.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitOrders.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::uint32_t kSortieFrame = 0xFFFF00;  // RGB(0, 255, 255)
// The low byte is red and the high byte blue, so 0x000080 is a dark red and 0xA00000 a blue.
constexpr std::uint32_t kFrontFill = 0x000080;    // RGB(128, 0, 0)
constexpr std::uint32_t kBackFill = 0xA00000;     // RGB(0, 0, 160)

// Covers ranks 1 to 3. DrawHeader words rank 4 differently and doesn't ask for a suffix there.
const char* RankSuffix(std::int32_t rank) {
  switch (rank) {
    case 1:
      return "（上士）";
    case 2:
      return "（重臣）";
    case 3:
      return "（宿将）";
    default:
      return "";
  }
}

}  // namespace

// Needs a spot and a frame surface with a DC; Refresh checks both and clears the band first,
// because the text is drawn with a transparent background and would otherwise pile up on the old
// text.
void CharaWnd::DrawHeader() {
  const Layout& layout = Shared();
  platform::DrawContext& dc = *FrameSurface().dc;
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  // The same condition guards the press in OnPress, so the button reacts exactly when it is drawn.
  if (editable && !spot->members.empty()) {
    dc.SelectFont(GetUiFont(UiFont::Normal12));
    dc.SetTextColour(ColorWhite);
    FrameWnd::DrawButton(layout.allButtonRect, dc, Sjis("全部"));
  }
  if (ownerPower != nullptr && !ownerPower->flag.empty()) {
    // A flag that can't be had is left out and the rest of the header is drawn as usual.
    if (std::optional<FlagBitmaps> flags = GetFlagBitmaps(ownerPower->flag); flags && flags->left) {
      dc.TransparentBlt(layout.flagRect.left, layout.flagRect.top, kFlagSize, kFlagSize,
                        flags->left.get(), 0, 0, kFlagSize, kFlagSize,
                        AtlasColourKey(AtlasSet::Unit));
    }
  }
  dc.DrawEdge(ToPlatformRect(layout.topBarRect), platform::EdgeKind::Etched);
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  dc.SetTextColour(ColorWhite);
  DrawTextLine(dc, spot->GetName(), layout.titleRect, platform::HAlign::Left);
  if (governor != nullptr) {
    const std::int32_t rank = governor->GetRank();
    std::string line = rank == 4 ? Sjis("君主 ") + governor->GetName()
                                 : Sjis("太守 ") + governor->GetName() + Sjis(RankSuffix(rank));
    // The governor shares the title rect with the territory's name: the name is set from the left,
    // the governor from the right with a gap of 4 pixels.
    IntRect r = layout.titleRect;
    r.right -= 4;
    dc.SelectFont(GetUiFont(UiFont::Normal12));
    dc.SetTextColour(ColorOrange);
    DrawTextLine(dc, line, r, platform::HAlign::Right);
  }
  // The last part reads as troops present over capacity, for example 3/8.
  summaryLine = Sjis("経済 ") + std::to_string(spot->gain) + Sjis("    城壁 ") +
                std::to_string(spot->castle) + Sjis("    戦力 ") +
                std::to_string(spot->GetStrength()) + Sjis("    部隊数 ") +
                std::to_string(spot->CountTroops()) + "/" + std::to_string(spot->capacity);
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  dc.SetTextColour(ColorCyan);
  DrawTextLine(dc, summaryLine, layout.summaryRect, platform::HAlign::Center);
  dc.SetTextColour(ColorWhite);
}

// The chosen line has its own fill and a raised edge, the other one the window colour and a bump
// edge. The font, colour and background mode are set here because PressLineButton calls this
// outside a Refresh. The content DC must exist.
void CharaWnd::DrawLineButtons(std::int32_t row, bool front) {
  platform::DrawContext& dc = *ContentSurface().dc;
  const IntRect f = LineButtonRect(row, true), b = LineButtonRect(row, false);
  FillRectColor(front ? kFrontFill : kWindowKeyColour, dc, f);
  FillRectColor(front ? kWindowKeyColour : kBackFill, dc, b);
  dc.DrawEdge(ToPlatformRect(f), front ? platform::EdgeKind::Raised : platform::EdgeKind::Bump);
  dc.DrawEdge(ToPlatformRect(b), front ? platform::EdgeKind::Bump : platform::EdgeKind::Raised);
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetTextColour(ColorWhite);
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  DrawTextLine(dc, "F", f, platform::HAlign::Center);
  DrawTextLine(dc, "B", b, platform::HAlign::Center);
}

// Drawing and bookkeeping go together: each cell drawn also gets its unit in cellUnits, which
// presses and drops read later. Refresh has to size that list and set the font and back colour
// beforehand.
void CharaWnd::DrawRows(const std::vector<UnitData*>& leaders) {
  const Layout& layout = Shared();
  platform::DrawContext& dc = *ContentSurface().dc;
  const WarWnd& war = TheWarWnd();
  const SortieGroup* group = war.GroupOf(spot);
  const std::int32_t turn = data_->CurrentTurn();
  const std::int32_t mode = Links().SupportMode();
  // Capped by the capacity because cellUnits has room for that many rows: 7 leaders in a territory
  // with capacity 5 give 5 rows. A negative capacity gives no row.
  const std::int32_t rows = std::min(spot->capacity, static_cast<std::int32_t>(leaders.size()));
  for (std::int32_t row = 0; row < rows; ++row) {
    UnitData* leader = leaders[static_cast<std::size_t>(row)];
    // Only the player's own rosters renumber the troops: merely looking at
    // another power's territory changes nothing of that power.
    if (editable) leader->troopOrder = row;
    // Decided once by the leader, so the frame below goes around every unit of a troop in the
    // sortie.
    const bool inSortie =
        group != nullptr &&
        std::find(group->leaders.begin(), group->leaders.end(), leader) != group->leaders.end();
    if (editable) DrawLineButtons(row, leader->frontLine);
    // The leader counts as one cell. With 8 cells to a row, a leader with 10 members still gets 8
    // cells and the last 3 members aren't shown.
    const std::int32_t units =
        std::min(static_cast<std::int32_t>(leader->members.size()) + 1, layout.member);
    for (std::int32_t j = 0; j < units; ++j) {
      // Cell 0 is the leader and cell j is members[j - 1]. Drop reverses this shift when it passes
      // a member's index.
      UnitData* unit =
          j == 0 ? leader : data_->FindUnit(leader->members[static_cast<std::size_t>(j - 1)]);
      const std::int32_t cell = row * layout.member + j;
      cellUnits[static_cast<std::size_t>(cell)] = unit;
      // An id that finds no unit leaves its cell empty but doesn't shift the members after it.
      if (unit == nullptr) continue;
      const IntRect r = CellRect(cell);
      const IntRect chipArea{r.left, r.top + kChipTop, r.right, r.top + kChipBottom};
      if (platform::BitmapPtr chip = GetChipBitmap(unit->GetImage(true))) {
        // A chip wider than its cell is cropped evenly on both sides, a narrower one is centred.
        // In a cell 40 wide, a chip of 48 is read from x = 4, and a chip of 32 is placed 4 pixels
        // in. Excess height is cut at the bottom.
        const std::int32_t w = std::min(chip->Width(), layout.cellWidth);
        const std::int32_t h = std::min(chip->Height(), kChipBottom - kChipTop);
        dc.TransparentBlt(r.left + (layout.cellWidth - w) / 2, chipArea.top, w, h, chip.get(),
                          (chip->Width() - w) / 2, 0, w, h, AtlasColourKey(AtlasSet::Unit));
      }
      // A unit whose last action falls in the current turn or later is marked, in support modes 0
      // and 4.
      if (unit->actedTurn >= turn && (mode == 0 || mode == 4)) {
        dc.SetTextColour(ColorYellow);
        // The opaque background puts the letter on the black back colour set in Refresh, so it
        // stays readable over the chip. The mode must go back to transparent for the text that
        // follows.
        dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
        DrawTextLine(dc, "E", chipArea, platform::HAlign::Center);
        dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
      }
      if (inSortie) dc.FrameRect(ToPlatformRect(chipArea), kSortieFrame);
      dc.SetTextColour(ColorWhite);
      // The level under the chip, at the top of the space left.
      platform::TextFormat level;
      level.horizontal = platform::HAlign::Center;
      level.vertical = platform::VAlign::Top;
      level.singleLine = true;
      dc.DrawText(LevelText(unit->level, layout.cellWidth),
                  ToPlatformRect({r.left, r.top + kChipBottom, r.right, r.bottom}), level);
    }
  }
}

// Inverting twice restores the pixels, so this must run once per change of state. Refresh may call
// it again because it has just repainted the strip.
void CharaWnd::InvertLevel(std::int32_t cell) {
  if (cell < 0 || cell >= cellCount || !ContentSurface().HasDC()) return;
  const IntRect r = CellRect(cell);
  ContentSurface().dc->InvertRect(ToPlatformRect({r.left, r.top + kChipBottom, r.right, r.bottom}));
}

// Rebuilds the roster from the territory's data: size, header, cells, then selection and drag
// state on top. With onlyIfOpen a closed roster is skipped and the result is shown at once. With
// false the caller does the Redraw, as ShowDropHighlight does after adding its frame.
void CharaWnd::Refresh(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen(true)) return;
  if (spot == nullptr || data_ == nullptr || !ContentSurface().HasDC() || !FrameSurface().HasDC()) {
    return;
  }
  const Layout& layout = Shared();
  // Comes first because the face, the header button, the sorting and the line buttons all depend
  // on editable.
  ComputeEditable();

  // The list scrolls from a capacity of nine rows.
  const std::int32_t width = layout.member * layout.cellWidth + 32;
  // A negative capacity counts as zero, which gives an empty cell list rather than a negative
  // size.
  const std::int32_t capacity = std::max(spot->capacity, 0);
  Resize(width, width, std::max(capacity * kRowHeight + 4, kListHeight), kListHeight);

  // The whole header band: the summary line is redrawn with the rest.
  FillRectColor(kWindowKeyColour, *FrameSurface().dc,
                {innerRect.left, innerRect.top, innerRect.right, contentRect.top});
  // Clearing the whole surface also removes drop frames and the inverted level of the last
  // drawing.
  FillRectColor(kWindowKeyColour, *ContentSurface().dc,
                {0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height});
  SetFace(nullptr, editable ? editableFace : readOnlyFace);
  DrawHeader();

  cellCount = capacity * layout.member;
  // Every cell starts out null, so cells that DrawRows doesn't reach can't keep a unit from the
  // previous state.
  cellUnits.assign(static_cast<std::size_t>(cellCount), nullptr);
  std::vector<UnitData*> leaders;
  spot->GetTroopLeaders(leaders, false, false);
  // The sort is stable, so leaders that compare equal keep the order they were collected in. A
  // roster that skips the sort keeps that order for all its rows, and DrawRows writes the row
  // numbers back to its leaders.
  if (!editable || (data_->playerPower == nullptr && data_->hero != nullptr))
    std::stable_sort(leaders.begin(), leaders.end(), CompareUnitsByRank);
  ContentSurface().dc->SelectFont(GetUiFont(UiFont::Normal12));
  ContentSurface().dc->SetBackColour(0x000000);
  DrawRows(leaders);

  // The selection survives if its cell still holds the unit shown in the status window. If the
  // units have moved or the cell is gone, it is dropped instead of marking someone else.
  if (selectedCell != Unset && selectedCell < cellCount &&
      cellUnits[static_cast<std::size_t>(selectedCell)] != nullptr &&
      cellUnits[static_cast<std::size_t>(selectedCell)] == Links().StatusUnit()) {
    InvertLevel(selectedCell);
  } else {
    selectedCell = Unset;
    selectionLatched = false;
  }
  // DrawRows has just painted the dragged unit again, so its chip is covered once more; the level
  // below it remains. The test for >= 0 leaves out the drag of all units, which has no cell.
  if (dragCell != Unset && dragCell >= 0 && dragCell < cellCount) {
    const IntRect r = CellRect(dragCell);
    FillRectColor(kWindowKeyColour, *ContentSurface().dc,
                  {r.left, r.top + kChipTop, r.right, r.top + kChipBottom});
  }
  if (onlyIfOpen) FrameWnd::Redraw(0, false);
}
