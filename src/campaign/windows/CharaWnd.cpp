// The territory roster: set-up, opening over a territory's icon, the
// selection of a unit, the hover hints and closing. The drawing lives in
// CharaWndDrawing.cpp, the drag and drop in CharaWndDrag.cpp, the move
// rules in RosterMoves.cpp.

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

// Links() returns this when the window was attached without links, so callers need no null check.
RosterLinks noLinks;

// The one writable way to the layout, used by Setup; everything else reads it through Shared().
// Since all rosters share it, a Setup of one changes the geometry of the others too.
CharaWnd::Layout& SharedLayout() {
  static CharaWnd::Layout layout;
  return layout;
}

constexpr std::int32_t kHoverStatusTop = 160;

// The window moved up or down (not sideways) so that none of its rows lies
// within the rows kept clear, [keptTop, keptBottom): just below them or
// just above them, whichever holds it wholly on the screen (the nearer to
// its place when both do). When neither does it goes below them, its
// title on the screen and its bottom past the screen's.
IntRect ClearOfRows(const IntRect& r, std::int32_t keptTop, std::int32_t keptBottom) {
  // The ranges are half open: a window that ends exactly at keptTop or starts at keptBottom
  // already clears the rows and stays put.
  if (r.bottom <= keptTop || keptBottom <= r.top) return r;
  const std::int32_t height = r.bottom - r.top;
  const std::int32_t below = keptBottom, above = keptTop - height;
  const bool fitsBelow = below + height <= ScreenHeight;
  const bool fitsAbove = above >= 0;
  // With both places free the shorter move wins, and a tie goes below. On a screen 600 high, a
  // window 100 high at top 180 with rows 200 to 220 kept could go to 100 or 220; moving 40 down
  // beats 80 up.
  const bool up = fitsAbove && (!fitsBelow || r.top - above < below - r.top);
  const std::int32_t top = up ? above : below;
  return {r.left, top, r.right, top + height};
}

}  // namespace

// ---- Shared layout ----

const CharaWnd::Layout& CharaWnd::Shared() {
  return SharedLayout();
}

std::int32_t CharaWnd::CellWidthFor(std::int32_t member) {
  // The inner max keeps a member count of zero from dividing by zero. 8 members give 60, cut to
  // 40; 16 give 30; 30 give 16, raised to 20, so such a row grows wider than 480.
  return std::clamp(480 / std::max(member, 1), 20, 40);
}

std::string CharaWnd::LevelText(std::int32_t level, std::int32_t cellWidth) {
  return cellWidth < 30 ? std::to_string(level) : "lv" + std::to_string(level);
}

CharaWnd::CharaWnd() = default;

CharaWnd::~CharaWnd() {
  dragPicture.ReleaseImage();
}

RosterLinks& CharaWnd::Links() const {
  return links_ != nullptr ? *links_ : noLinks;
}

// ---- Set-up and attach ----

void CharaWnd::Setup(GameData& data) {
  skinName = "spot";
  Layout& layout = SharedLayout();
  // A troop holds at least its leader; a row shows at most kMostRowUnits (a
  // troop size near the 32-bit limit asked for a window and a cell table of
  // that size, and the game stopped as it started).
  layout.member = std::clamp(data.GetContextInt("member", 8), 1, kMostRowUnits);
  layout.cellWidth = CellWidthFor(layout.member);
  // The extra 32 covers the 24 pixels left of the first cell, where the line buttons stand, and 8
  // at the right. Eight members of 40 pixels make 352.
  const std::int32_t width = layout.member * layout.cellWidth + 32;
  FrameWnd::Setup(kTiled, 0, width, kRowCount * kRowHeight + 4, width, 460, 56, 224, true, true);
  editableFace = frameImage;
  readOnlyFace = data.GetContextInt("_spot2", 3);
  const std::int32_t l = innerRect.left, t = innerRect.top, r = innerRect.right;
  // The top bar spans both flag and title and ends 2 pixels before the all-units button, so no
  // point lies in both the bar and the button.
  layout.flagRect = {l, t, l + 32, t + 30};
  layout.titleRect = {l + 34, t, r - 44, t + 30};
  layout.topBarRect = {l, t, r - 44, t + 30};
  layout.allButtonRect = {r - 42, t, r - 2, t + 30};
  layout.summaryRect = {l + 8, t + 30, r - 8, t + 50};
}

void CharaWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                      const TurnQueries* turn, RosterLinks* links) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  turn_ = turn;
  links_ = links;
  dragCell = selectedCell = dropHighlightCell = hoverItem = Unset;
  selectionLatched = editable = false;
  hoveredSpot = nullptr;
  governor = nullptr;
  touchedWindows.clear();
  // Setup must have run before, since the table is sized from the shared member count: 8 members
  // make 192 cells. RowCount divides by the same count, so changing it after an attach would break
  // the rows.
  cellCount = Shared().member * kRowCount;
  cellUnits.assign(static_cast<std::size_t>(cellCount), nullptr);
  if (ContentSurface().HasDC()) {
    platform::DrawContext& dc = *ContentSurface().dc;
    dc.SelectFont(GetUiFont(UiFont::Normal12));
    dc.SetTextColour(ColorWhite);
    dc.SetBackColour(0x000000);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

// ---- Geometry ----

IntRect CharaWnd::CellRect(std::int32_t cell) const {
  // Cells run row by row. With 8 members of 40 pixels, cell 19 is row 2, column 3: left 144, top
  // 104, right 184, bottom 156.
  const Layout& layout = Shared();
  const std::int32_t row = cell / layout.member, column = cell % layout.member;
  return {24 + layout.cellWidth * column, kRowHeight * row, 24 + layout.cellWidth * (column + 1),
          kRowHeight * row + kRowHeight};
}

IntRect CharaWnd::LineButtonRect(std::int32_t row, bool front) const {
  // The front button takes 6 to 26 of the row and the back button 26 to 46. Both end at x 20,
  // short of the first cell at 24.
  const std::int32_t top = kRowHeight * row + (front ? 6 : 26);
  return {4, top, 20, top + 20};
}

std::int32_t CharaWnd::RowCount() const {
  return cellCount / Shared().member;
}

std::int32_t CharaWnd::CellAt(std::int32_t x, std::int32_t y, bool chipOnly, bool anyCell) const {
  for (std::int32_t i = 0; i < cellCount; ++i) {
    // Without anyCell a returned index is sure to hold a unit, which OnHover relies on when it
    // dereferences the entry.
    if (!anyCell && cellUnits[static_cast<std::size_t>(i)] == nullptr) continue;
    IntRect r = CellRect(i);
    if (chipOnly) r.bottom = r.top + kChipBottom;
    if (PtInRectXY(r, x, y)) return i;
  }
  return -1;
}

IntRect CharaWnd::GetUnitCellRect(const UnitData& unit) const {
  for (std::int32_t i = 0; i < cellCount; ++i) {
    // Compares addresses, not ids, so a copy of the unit's record is not found.
    if (cellUnits[static_cast<std::size_t>(i)] == &unit) return CellRect(i);
  }
  return {};
}

// ---- State around the window ----

bool CharaWnd::InHeroPhase() const {
  return turn_ != nullptr && turn_->Phase() == 0;
}

bool CharaWnd::WarWindowUp() const {
  return TheWarWnd().IsUp();
}

Spot* CharaWnd::IconOf(const SpotData* record) const {
  // The result is null without a map, without a record, or when the object found is not a Spot, so
  // callers test it before use.
  const MapObjectMap* table = TheMapContext().table;
  if (table == nullptr || record == nullptr) return nullptr;
  return dynamic_cast<Spot*>(FindSpotIcon(*table, record->id));
}

// ---- Opening ----

void CharaWnd::OpenForSpot(SpotData& shown) {
  Links().CloseHeroMembers();
  WarWnd& war = TheWarWnd();
  Spot* icon = IconOf(&shown);
  // The refusal comes before spot is replaced, so a roster already open keeps showing its old
  // territory. The hero's member window has been closed by then either way.
  if (war.IsUp() && !war.IsSortieSpot(icon)) {
    Links().ShowError(Sjis("この領地からは攻め込めません\n青枠で囲まれてる領地を選択してください"));
    return;
  }
  // Both fields are set before the refresh, because ComputeEditable judges by them.
  spot = &shown;
  ownerPower = shown.GetPower();
  Refresh(false);
  if (IsOpen(true)) {
    FrameWnd::Redraw(0, true);
  } else {
    const std::int32_t width = windowRect.right, height = windowRect.bottom;
    IntPoint centre{width / 2, height / 2};
    IntPoint origin{};
    // Icon centres are map coordinates; taking off the view's scroll turns them into screen
    // coordinates for the window's place.
    if (owner != nullptr && owner->view != nullptr)
      origin = {owner->view->scrollX, owner->view->scrollY};
    if (icon != nullptr) centre = {icon->CentreX(), icon->CentreY()};
    std::int32_t x = centre.x - origin.x;
    // The roster opens towards the middle of the screen. On a screen 1024 wide, an icon at 700
    // puts a roster 352 wide at 348 to 700, while an icon at 300 puts it at 300 to 652.
    const bool rightHalf = x > ScreenWidth / 2;
    if (rightHalf) x -= width;
    const std::int32_t y = centre.y - origin.y - height / 2;
    if (war.IsUp()) {
      // The war window takes the troops dragged out of the roster: the
      // roster stands beside it on the icon's side, or on the other side
      // when only that one has room. A screen too narrow for either puts
      // it at its right edge, in front of the war window's right part but
      // above or below the row of its sortie button and close box, which
      // a click must still reach.
      rect =
          PlaceBeside(war.rect, width, height, rightHalf ? BesideSide::Right : BesideSide::Left, y);
      if (rect.left < war.rect.right && war.rect.left < rect.right) {
        const auto [keptTop, keptBottom] = war.ControlRows();
        rect = ClearOfRows(KeepOnScreen({ScreenWidth - width, y, ScreenWidth, y + height}), keptTop,
                           keptBottom);
      }
    } else {
      rect = KeepOnScreen({x, y, x + width, y + height});
    }
    const WndMotion motion = InitMotion(*this, 64, false, centre, IntPoint{32, 32}, 10, 10);
    Open(&motion);
    // The icon is marked only on a fresh opening outside the war window; Close takes the mark off
    // under the same condition.
    if (!war.IsUp() && icon != nullptr && icon->IsShown()) icon->ShowMark(2);
  }
  talk::PlayEffect(*this, "open");
}

// ---- Who may edit, and the marks ----

void CharaWnd::ComputeEditable() {
  // Starts from read only, so each early return below leaves the roster locked. A player with a
  // power edits that power's territories; a lone hero must pass the checks on phase, power, rank
  // and place that follow.
  editable = false;
  governor = nullptr;
  if (data_ == nullptr || spot == nullptr) return;
  GameData& data = *data_;
  const bool cleared = turn_ != nullptr && turn_->IsGameClear();
  if ((data.playerPower == nullptr && data.hero == nullptr) || cleared) return;
  if (data.playerPower != nullptr) {
    // This branch returns with governor still null; a governor is worked out only for a lone hero.
    editable = ownerPower != nullptr && ownerPower->player;
    return;
  }
  if (!InHeroPhase()) return;
  UnitData& hero = *data.hero;
  PowerData* heroPower = hero.GetPower();
  // The hero needs a power with an id, and that power must own this territory.
  if (heroPower == nullptr || heroPower->id.empty() || heroPower != spot->GetPower()) return;
  std::vector<UnitData*> leaders;
  spot->GetTroopLeaders(leaders, false, false);
  std::stable_sort(leaders.begin(), leaders.end(), CompareUnitsByRank);
  // After sorting, only the first leader can be governor, and only as a master or talent with a
  // rank above 0. It is set before the rights are decided, so a locked roster can have one as
  // well.
  if (!leaders.empty() && leaders.front()->IsMasterOrTalent() && leaders.front()->GetRank() > 0)
    governor = leaders.front();
  // With the war window up, holding the hero is all that counts; rank and governor are not asked.
  if (WarWindowUp()) {
    editable = spot->HoldsHero();
  } else if (hero.GetRank() > 1) {
    // Another governor of equal rank already blocks the hero: at hero rank 3, a governor of rank 3
    // locks the roster and one of rank 2 does not.
    if (governor != nullptr && governor != &hero && governor->GetRank() >= hero.GetRank()) return;
    SpotData* home = hero.GetSpotData();
    if (home == spot) {
      editable = true;
    } else if (home != nullptr) {
      // Away from home, the hero's territory must be connected to this one by road. A missing map
      // or icon counts as not connected.
      const MapObjectMap* table = TheMapContext().table;
      Spot* from = IconOf(home);
      Spot* to = IconOf(spot);
      editable = table != nullptr && from != nullptr && to != nullptr &&
                 RoadSearch(*table, data).IsSpotConnected(from, to, true) == 1;
    }
  }
}

void CharaWnd::ClearSelectionMark() {
  // Inverting the level a second time restores it, so this must run exactly once per mark and
  // before selectedCell is forgotten. A closed window only resets its state.
  if (IsOpen(true) && selectedCell != Unset) {
    InvertLevel(selectedCell);
    FrameWnd::Redraw(0, false);
  }
  selectedCell = Unset;
  selectionLatched = false;
}

void CharaWnd::ClearDropHighlight() {
  // Returning early spares a full refresh on calls made while nothing is highlighted.
  if (dropHighlightCell == Unset) return;
  Refresh(true);
  dropHighlightCell = Unset;
}

void CharaWnd::ScrollToUnit(const UnitData& unit) {
  const IntRect cell = GetUnitCellRect(unit);
  // The bottom tells a found cell from the all-zero answer: the first row has top 0, but its
  // bottom is 52.
  if (cell.bottom != 0) ScrollToShow(cell.top, cell.bottom);
}

// ---- Close ----

std::int32_t CharaWnd::Close(bool animate) {
  if (hidden) return 0;
  // The steps below still need spot, so it is forgotten only after them. With animate, the
  // territory can already be gone while the window is still flying out.
  const std::int32_t result = FadeWnd::Close(animate);
  if (spot != nullptr) {
    // The status window is closed only if its unit belongs to this territory; one opened from
    // another roster stays.
    if (UnitData* shown = Links().StatusUnit(); shown != nullptr && spot->members.count(shown->id))
      Links().CloseStatus();
    if (Spot* icon = IconOf(spot)) {
      icon->pulse = 0;
      if (!WarWindowUp() && icon->IsShown()) icon->mark.Hide();
    }
  }
  spot = nullptr;
  ownerPower = nullptr;
  editable = false;
  selectedCell = Unset;
  selectionLatched = false;
  return result;
}

// ---- Selection and hover ----

std::int32_t CharaWnd::PressUnit(std::int32_t cell) {
  // Takes the mark off the previously selected cell before the new one is marked.
  if (selectedCell != Unset && selectedCell != cell) {
    InvertLevel(selectedCell);
    FrameWnd::Redraw(0, false);
  }
  if (selectionLatched && cell == selectedCell) return MouseResult::Handled;
  // A cell that is still selected but no longer latched carries its mark already, and inverting
  // again would remove it. Pressing cell 5 marks it; after a hover, pressing 5 again only shows
  // its status anew; pressing 9 then unmarks 5 and marks 9.
  if (!(cell == selectedCell && !selectionLatched)) InvertLevel(cell);
  selectedCell = cell;
  selectionLatched = true;
  // The cell must hold a unit, as its entry is dereferenced without a check.
  Links().ShowUnitStatus(*cellUnits[static_cast<std::size_t>(cell)]);
  FrameWnd::Redraw(0, false);
  return MouseResult::Handled;
}

bool CharaWnd::OnHover(std::int32_t x, std::int32_t y) {
  // The latch lasts only until the pointer is next reported here. Until then, repeated presses on
  // the same cell do nothing.
  selectionLatched = false;
  RosterLinks& links = Links();
  const IntPoint p = ScreenToContent(x, y);
  // Only the chip's 40 pixels count, so hovering over the level text below falls through to the
  // general hint.
  const std::int32_t cell = p.x == kNoPoint ? -1 : CellAt(p.x, p.y, true, false);
  const std::string sortieHint = Sjis(
      "ユニットを出撃ウィンドウに右ドラッグする事で出撃要員に加えます。\n"
      "ユニットは部隊単位で移動されます。");
  if (cell >= 0) {
    if (cell == hoverItem) return true;
    hoverItem = cell;
    // The former unit's status goes first, because a unit that is neither master nor talent opens
    // none to replace it.
    links.CloseHoverStatus();
    UnitData& unit = *cellUnits[static_cast<std::size_t>(cell)];
    if (WarWindowUp()) {
      // Units join a sortie by whole troops, so the full row flashes: with 8 members, cell 19
      // lights cells 16 to 23.
      const std::int32_t row = cell / Shared().member;
      const IntRect first = CellRect(row * Shared().member);
      const IntRect last = CellRect(row * Shared().member + Shared().member - 1);
      FlashItem({first.left, first.top, last.right, last.bottom}, true);
      links.ShowHelp(sortieHint);
    } else {
      if (unit.IsMasterOrTalent()) links.OpenHoverStatus(unit, ScreenWidth, kHoverStatusTop);
      links.ShowHelp(unit.GetMemberHelpText());
      FlashItem(CellRect(cell), true);
    }
    return true;
  }
  links.CloseHoverStatus();
  const IntPoint w = ScreenToWindow(x, y);
  // The button reacts only in an editable roster with members; otherwise the pointer counts as
  // elsewhere.
  if (editable && spot != nullptr && !spot->members.empty() && w.x != kNoPoint &&
      PtInRectXY(Shared().allButtonRect, w.x, w.y)) {
    if (hoverItem == kAllButton) return true;
    hoverItem = kAllButton;
    links.ShowHelp(Sjis("全てのキャラをドラッグ＆ドロップできるボタンです。"));
    FlashItem(Shared().allButtonRect, false);
    return true;
  }
  if (hoverItem == kElsewhere) return false;
  hoverItem = kElsewhere;
  if (WarWindowUp()) {
    links.ShowHelp(sortieHint);
  } else if (editable) {
    links.ShowHelp(
        Sjis("キャラを左クリックするとステータスが表示されます。\n"
             "キャラを右ドラッグすると配置位置を変更できます。\n"
             "右ドラッグ中のキャラは他のウィンドウにも移動できます。\n"
             "ワールドマップの領地に直接ドロップする事も出来ます。\n"
             "「F」はその部隊を前衛に、「B」は後衛にします。\n"
             "領地名のトップバーを右クリックするとウィンドウを閉じます。"));
  } else {
    links.ShowHelp(
        Sjis("他勢力の領地です。\n"
             "ユニットを左クリックするとステータスが表示されます。\n"
             "領地名のトップバーを右クリックするとウィンドウを閉じます。"));
  }
  HideButtonFlash(owner);
  return true;
}

bool CharaWnd::OnLeave() {
  // Runs once per visit, since hoverItem is Unset afterwards; that also lets the same cell show
  // its help again on return.
  if (hoverItem != Unset) {
    Links().CloseHoverStatus();
    Links().CloseHelp();
    hoverItem = Unset;
    HideButtonFlash(owner);
  }
  return false;
}
