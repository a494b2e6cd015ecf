// The territory roster: set-up, opening over a territory's icon, the
// drawing of its header and rows, the selection of a unit, the hover hints
// and closing. The drag and drop lives in CharaWndDrag.cpp, the move rules
// in RosterMoves.cpp.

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

RosterLinks noLinks;

CharaWnd::Layout& SharedLayout() {
  static CharaWnd::Layout layout;
  return layout;
}

constexpr std::uint32_t kSortieFrame = 0xFFFF00;  // RGB(0, 255, 255)
constexpr std::uint32_t kFrontFill = 0x000080;    // RGB(128, 0, 0)
constexpr std::uint32_t kBackFill = 0xA00000;     // RGB(0, 0, 160)
constexpr std::int32_t kChipTop = 4;
constexpr std::int32_t kChipBottom = 40;
constexpr std::int32_t kHoverStatusTop = 160;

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

// ---- Shared layout ----

const CharaWnd::Layout& CharaWnd::Shared() {
  return SharedLayout();
}

std::int32_t CharaWnd::CellWidthFor(std::int32_t member) {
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
  // A troop holds at least its leader.
  layout.member = std::max(data.GetContextInt("member", 8), 1);
  layout.cellWidth = CellWidthFor(layout.member);
  const std::int32_t width = layout.member * layout.cellWidth + 32;
  FrameWnd::Setup(kTiled, 0, width, kRowCount * kRowHeight + 4, width, 460, 56, 224, true, true);
  editableFace = frameImage;
  readOnlyFace = data.GetContextInt("_spot2", 3);
  const std::int32_t l = innerRect.left, t = innerRect.top, r = innerRect.right;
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
  const Layout& layout = Shared();
  const std::int32_t row = cell / layout.member, column = cell % layout.member;
  return {24 + layout.cellWidth * column, kRowHeight * row, 24 + layout.cellWidth * (column + 1),
          kRowHeight * row + kRowHeight};
}

IntRect CharaWnd::LineButtonRect(std::int32_t row, bool front) const {
  const std::int32_t top = kRowHeight * row + (front ? 6 : 26);
  return {4, top, 20, top + 20};
}

std::int32_t CharaWnd::RowCount() const {
  return cellCount / Shared().member;
}

std::int32_t CharaWnd::CellAt(std::int32_t x, std::int32_t y, bool chipOnly, bool anyCell) const {
  for (std::int32_t i = 0; i < cellCount; ++i) {
    if (!anyCell && cellUnits[static_cast<std::size_t>(i)] == nullptr) continue;
    IntRect r = CellRect(i);
    if (chipOnly) r.bottom = r.top + kChipBottom;
    if (PtInRectXY(r, x, y)) return i;
  }
  return -1;
}

IntRect CharaWnd::GetUnitCellRect(const UnitData& unit) const {
  for (std::int32_t i = 0; i < cellCount; ++i) {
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
  const MapObjectMap* table = TheMapContext().table;
  if (table == nullptr || record == nullptr) return nullptr;
  return dynamic_cast<Spot*>(FindSpotIcon(*table, record->id));
}

// ---- Opening ----

void CharaWnd::OpenForSpot(SpotData& shown) {
  Links().CloseHeroMembers();
  WarWnd& war = TheWarWnd();
  Spot* icon = IconOf(&shown);
  if (war.IsUp() && !war.IsSortieSpot(icon)) {
    Links().ShowError(Sjis("この領地からは攻め込めません\n青枠で囲まれてる領地を選択してください"));
    return;
  }
  spot = &shown;
  ownerPower = shown.GetPower();
  Refresh(false);
  if (IsOpen(true)) {
    FrameWnd::Redraw(0, true);
  } else {
    const std::int32_t width = windowRect.right, height = windowRect.bottom;
    IntPoint centre{width / 2, height / 2};
    IntPoint origin{};
    if (owner != nullptr && owner->view != nullptr)
      origin = {owner->view->scrollX, owner->view->scrollY};
    if (icon != nullptr) centre = {icon->CentreX(), icon->CentreY()};
    std::int32_t x = centre.x - origin.x;
    const bool rightHalf = x > ScreenWidth / 2;
    if (rightHalf) x -= width;
    const std::int32_t y = centre.y - origin.y - height / 2;
    if (war.IsUp()) {
      // The war window takes the troops dragged out of the roster: the
      // roster stands beside it on the icon's side, and what of it the
      // screen cannot hold beside it goes under the war window.
      rect =
          PlaceBeside(war.rect, width, height, rightHalf ? BesideSide::Right : BesideSide::Left, y);
    } else {
      rect = KeepOnScreen({x, y, x + width, y + height});
    }
    const WndMotion motion = InitMotion(*this, 64, false, centre, IntPoint{32, 32}, 10, 10);
    Open(&motion);
    if (war.IsUp()) {
      war.Redraw(0, true);
    } else if (icon != nullptr && icon->IsShown()) {
      icon->ShowMark(2);
    }
  }
  talk::PlayEffect(*this, "open");
}

// ---- Refresh ----

void CharaWnd::ComputeEditable() {
  editable = false;
  governor = nullptr;
  if (data_ == nullptr || spot == nullptr) return;
  GameData& data = *data_;
  const bool cleared = turn_ != nullptr && turn_->IsGameClear();
  if ((data.playerPower == nullptr && data.hero == nullptr) || cleared) return;
  if (data.playerPower != nullptr) {
    editable = ownerPower != nullptr && ownerPower->player;
    return;
  }
  if (!InHeroPhase()) return;
  UnitData& hero = *data.hero;
  PowerData* heroPower = hero.GetPower();
  if (heroPower == nullptr || heroPower->id.empty() || heroPower != spot->GetPower()) return;
  std::vector<UnitData*> leaders;
  spot->GetTroopLeaders(leaders, false, false);
  std::stable_sort(leaders.begin(), leaders.end(), CompareUnitsByRank);
  if (!leaders.empty() && leaders.front()->IsMasterOrTalent() && leaders.front()->GetRank() > 0)
    governor = leaders.front();
  if (WarWindowUp()) {
    editable = spot->HoldsHero();
  } else if (hero.GetRank() > 1) {
    if (governor != nullptr && governor != &hero && governor->GetRank() >= hero.GetRank()) return;
    SpotData* home = hero.GetSpotData();
    if (home == spot) {
      editable = true;
    } else if (home != nullptr) {
      const MapObjectMap* table = TheMapContext().table;
      Spot* from = IconOf(home);
      Spot* to = IconOf(spot);
      editable = table != nullptr && from != nullptr && to != nullptr &&
                 RoadSearch(*table, data).IsSpotConnected(from, to, true) == 1;
    }
  }
}

void CharaWnd::DrawHeader() {
  const Layout& layout = Shared();
  platform::DrawContext& dc = *FrameSurface().dc;
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  if (editable && !spot->members.empty()) {
    dc.SelectFont(GetUiFont(UiFont::Normal12));
    dc.SetTextColour(ColorWhite);
    FrameWnd::DrawButton(layout.allButtonRect, dc, Sjis("全部"));
  }
  if (ownerPower != nullptr && !ownerPower->flag.empty()) {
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
    IntRect r = layout.titleRect;
    r.right -= 4;
    dc.SelectFont(GetUiFont(UiFont::Normal12));
    dc.SetTextColour(ColorOrange);
    DrawTextLine(dc, line, r, platform::HAlign::Right);
  }
  summaryLine = Sjis("経済 ") + std::to_string(spot->gain) + Sjis("    城壁 ") +
                std::to_string(spot->castle) + Sjis("    戦力 ") +
                std::to_string(spot->GetStrength()) + Sjis("    部隊数 ") +
                std::to_string(spot->CountTroops()) + "/" + std::to_string(spot->capacity);
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  dc.SetTextColour(ColorCyan);
  DrawTextLine(dc, summaryLine, layout.summaryRect, platform::HAlign::Center);
  dc.SetTextColour(ColorWhite);
}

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

void CharaWnd::DrawRows(const std::vector<UnitData*>& leaders) {
  const Layout& layout = Shared();
  platform::DrawContext& dc = *ContentSurface().dc;
  const WarWnd& war = TheWarWnd();
  const SortieGroup* group = war.GroupOf(spot);
  const std::int32_t turn = data_->CurrentTurn();
  const std::int32_t mode = Links().SupportMode();
  const std::int32_t rows = std::min(spot->capacity, static_cast<std::int32_t>(leaders.size()));
  for (std::int32_t row = 0; row < rows; ++row) {
    UnitData* leader = leaders[static_cast<std::size_t>(row)];
    // Only the player's own rosters renumber the troops: merely looking at
    // another power's territory changes nothing of that power.
    if (editable) leader->troopOrder = row;
    const bool inSortie =
        group != nullptr &&
        std::find(group->leaders.begin(), group->leaders.end(), leader) != group->leaders.end();
    if (editable) DrawLineButtons(row, leader->frontLine);
    const std::int32_t units =
        std::min(static_cast<std::int32_t>(leader->members.size()) + 1, layout.member);
    for (std::int32_t j = 0; j < units; ++j) {
      UnitData* unit =
          j == 0 ? leader : data_->FindUnit(leader->members[static_cast<std::size_t>(j - 1)]);
      const std::int32_t cell = row * layout.member + j;
      cellUnits[static_cast<std::size_t>(cell)] = unit;
      if (unit == nullptr) continue;
      const IntRect r = CellRect(cell);
      const IntRect chipArea{r.left, r.top + kChipTop, r.right, r.top + kChipBottom};
      if (platform::BitmapPtr chip = GetChipBitmap(unit->GetImage(true))) {
        const std::int32_t w = std::min(chip->Width(), layout.cellWidth);
        const std::int32_t h = std::min(chip->Height(), kChipBottom - kChipTop);
        dc.TransparentBlt(r.left + (layout.cellWidth - w) / 2, chipArea.top, w, h, chip.get(),
                          (chip->Width() - w) / 2, 0, w, h, AtlasColourKey(AtlasSet::Unit));
      }
      if (unit->actedTurn >= turn && (mode == 0 || mode == 4)) {
        dc.SetTextColour(ColorYellow);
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

void CharaWnd::InvertLevel(std::int32_t cell) {
  if (cell < 0 || cell >= cellCount || !ContentSurface().HasDC()) return;
  const IntRect r = CellRect(cell);
  ContentSurface().dc->InvertRect(ToPlatformRect({r.left, r.top + kChipBottom, r.right, r.bottom}));
}

void CharaWnd::Refresh(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen(true)) return;
  if (spot == nullptr || data_ == nullptr || !ContentSurface().HasDC() || !FrameSurface().HasDC()) {
    return;
  }
  const Layout& layout = Shared();
  ComputeEditable();

  // The list scrolls from a capacity of nine rows.
  const std::int32_t width = layout.member * layout.cellWidth + 32;
  const std::int32_t capacity = std::max(spot->capacity, 0);
  Resize(width, width, std::max(capacity * kRowHeight + 4, kListHeight), kListHeight);

  // The whole header band: the summary line is redrawn with the rest.
  FillRectColor(kWindowKeyColour, *FrameSurface().dc,
                {innerRect.left, innerRect.top, innerRect.right, contentRect.top});
  FillRectColor(kWindowKeyColour, *ContentSurface().dc,
                {0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height});
  SetFace(nullptr, editable ? editableFace : readOnlyFace);
  DrawHeader();

  cellCount = capacity * layout.member;
  cellUnits.assign(static_cast<std::size_t>(cellCount), nullptr);
  std::vector<UnitData*> leaders;
  spot->GetTroopLeaders(leaders, false, false);
  if (!editable || (data_->playerPower == nullptr && data_->hero != nullptr))
    std::stable_sort(leaders.begin(), leaders.end(), CompareUnitsByRank);
  ContentSurface().dc->SelectFont(GetUiFont(UiFont::Normal12));
  ContentSurface().dc->SetBackColour(0x000000);
  DrawRows(leaders);

  if (selectedCell != Unset && selectedCell < cellCount &&
      cellUnits[static_cast<std::size_t>(selectedCell)] != nullptr &&
      cellUnits[static_cast<std::size_t>(selectedCell)] == Links().StatusUnit()) {
    InvertLevel(selectedCell);
  } else {
    selectedCell = Unset;
    selectionLatched = false;
  }
  if (dragCell != Unset && dragCell >= 0 && dragCell < cellCount) {
    const IntRect r = CellRect(dragCell);
    FillRectColor(kWindowKeyColour, *ContentSurface().dc,
                  {r.left, r.top + kChipTop, r.right, r.top + kChipBottom});
  }
  if (onlyIfOpen) FrameWnd::Redraw(0, false);
}

void CharaWnd::ClearSelectionMark() {
  if (IsOpen(true) && selectedCell != Unset) {
    InvertLevel(selectedCell);
    FrameWnd::Redraw(0, false);
  }
  selectedCell = Unset;
  selectionLatched = false;
}

void CharaWnd::ClearDropHighlight() {
  if (dropHighlightCell == Unset) return;
  Refresh(true);
  dropHighlightCell = Unset;
}

void CharaWnd::ScrollToUnit(const UnitData& unit) {
  const IntRect cell = GetUnitCellRect(unit);
  if (cell.bottom != 0) ScrollContentTo(cell.top);
}

// ---- Close ----

std::int32_t CharaWnd::Close(bool animate) {
  if (hidden) return 0;
  const std::int32_t result = FadeWnd::Close(animate);
  if (spot != nullptr) {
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
  if (selectedCell != Unset && selectedCell != cell) {
    InvertLevel(selectedCell);
    FrameWnd::Redraw(0, false);
  }
  if (selectionLatched && cell == selectedCell) return MouseResult::Handled;
  if (!(cell == selectedCell && !selectionLatched)) InvertLevel(cell);
  selectedCell = cell;
  selectionLatched = true;
  Links().ShowUnitStatus(*cellUnits[static_cast<std::size_t>(cell)]);
  FrameWnd::Redraw(0, false);
  return MouseResult::Handled;
}

bool CharaWnd::OnHover(std::int32_t x, std::int32_t y) {
  selectionLatched = false;
  RosterLinks& links = Links();
  const IntPoint p = ScreenToContent(x, y);
  const std::int32_t cell = p.x == kNoPoint ? -1 : CellAt(p.x, p.y, true, false);
  const std::string sortieHint = Sjis(
      "ユニットを出撃ウィンドウに右ドラッグする事で出撃要員に加えます。\n"
      "ユニットは部隊単位で移動されます。");
  if (cell >= 0) {
    if (cell == hoverItem) return true;
    hoverItem = cell;
    links.CloseHoverStatus();
    UnitData& unit = *cellUnits[static_cast<std::size_t>(cell)];
    if (WarWindowUp()) {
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
  if (hoverItem != Unset) {
    Links().CloseHoverStatus();
    Links().CloseHelp();
    hoverItem = Unset;
    HideButtonFlash(owner);
  }
  return false;
}
