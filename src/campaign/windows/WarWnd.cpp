// The war window: set-up, opening for the chosen target, the list of the
// registered troops by source territory, registering and removing troops,
// the sortie button and its decision, and closing (which drops every
// registration). The checks that choose the target are in WarChecks.cpp.

#include "campaign/windows/WarWnd.h"

#include <algorithm>

#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotMarks.h"
#include "campaign/windows/CharaWnd.h"
#include "campaign/windows/RosterLinks.h"
#include "core/Sjis.h"
#include "core/image/AtlasChips.h"
#include "core/image/ChipBitmaps.h"
#include "core/image/DibSurface.h"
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
#include "world/rules/UnitOrders.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Used by Links() while links_ is null, so the window's methods can call through it without
// testing the pointer.
RosterLinks noWarLinks;

constexpr std::uint32_t kWarDropColour = 0xFFFF00;  // RGB(0, 255, 255)
constexpr std::int32_t kChipSlot = 32;
// Room for the leader and seven members; further members of a troop are not drawn.
constexpr std::int32_t kRowChips = 8;

// Shown over a troop row as well as over the parts of the window that have no hint of their own.
const std::string& RowHint() {
  return Sjis(
      "領地ウィンドウからユニットを右ドラッグすると\n出撃要員に加える事ができます。\n"
      "出撃要員のユニットを右クリックするとキャンセルできます。\n"
      "ユニット以外の場所を右クリックするとウィンドウを閉じます。\n"
      "ウィンドウを閉じると全てキャンセルされます。");
}

}  // namespace

// The one war window, created on the first call and kept until the program ends.
WarWnd& TheWarWnd() {
  static WarWnd window;
  return window;
}

// A null window gives false, since dynamic_cast turns null into null.
bool IsWarWnd(const FrameWnd* window) {
  return dynamic_cast<const WarWnd*>(window) != nullptr;
}

RosterLinks& WarWnd::Links() const {
  return links_ != nullptr ? *links_ : noWarLinks;
}

// Null when there is no map, no record, or the object found under the id is not a Spot, so callers
// must test the result.
Spot* WarWnd::IconOf(const SpotData* record) const {
  const MapObjectMap* table = TheMapContext().table;
  if (table == nullptr || record == nullptr) return nullptr;
  return dynamic_cast<Spot*>(FindSpotIcon(*table, record->id));
}

// ---- Set-up and attach ----

void WarWnd::Setup() {
  skinName = "war";
  FrameWnd::Setup(kTiled, 0, kWidth, kMaxContentHeight, kWidth, 460, 28, 160, true, true);
  const std::int32_t l = innerRect.left, t = innerRect.top, r = innerRect.right;
  sortieButtonRect = {l + 4, t, l + 44, t + 28};
  // The title overlaps the button by 16 pixels, from l + 28 to l + 44. Refresh draws the button
  // after the title, which keeps the button on top.
  warTitleRect = {l + 28, t, r, t + 28};
}

// Starts the window afresh on the given data. Target, registrations and rows hold pointers to
// units and territories, so none may survive from an earlier attachment.
void WarWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                    const TurnQueries* turn, RosterLinks* links) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  turn_ = turn;
  links_ = links;
  pendingTarget = nullptr;
  hoverItem = dropTargetShown = buttonPressed = Unset;
  registeredCount = 0;
  registeredTroops.clear();
  rowRects.clear();
  rowLeaders.clear();
  if (ContentSurface().HasDC()) {
    platform::DrawContext& dc = *ContentSurface().dc;
    dc.SelectFont(GetUiFont(UiFont::Normal12));
    dc.SetTextColour(ColorWhite);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  if (FrameSurface().HasDC()) {
    FrameSurface().dc->SetTextColour(ColorWhite);
    FrameSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

// ---- Counts and lists ----

std::int32_t WarWnd::SortieLimit() const {
  const std::int32_t capacity = data_ != nullptr ? data_->war_capacity : 0;
  // When help goes to the target itself, the troops already there use up capacity: 8 places with 3
  // troops present leave 5. The result can be zero or less, which AddTroop and AddAllTroops treat
  // as full.
  if (Links().SupportMode() == 4 && target != nullptr) return capacity - target->CountTroops();
  return capacity;
}

// Counts straight from the registrations. registeredCount is a stored copy of this number, so it
// can lag behind until Refresh or AddTroop takes it again.
std::int32_t WarWnd::CountRegisteredTroops() const {
  std::size_t count = 0;
  for (const SortieGroup& group : registeredTroops) count += group.leaders.size();
  return static_cast<std::int32_t>(count);
}

// Returns the shared groupList_, which the next call overwrites, so a caller that keeps the list
// must copy it. The group's own order isn't changed, and troops that compare equal stay in order
// of registration.
const std::vector<UnitData*>& WarWnd::ListGroupTroops(const SortieGroup& group) {
  groupList_.clear();
  for (UnitData* leader : group.leaders) {
    if (leader != nullptr && leader->troopLeader) groupList_.push_back(leader);
  }
  std::stable_sort(groupList_.begin(), groupList_.end(), CompareUnitsByTroopOrder);
  return groupList_;
}

// Null when no troop of this territory has been registered yet.
const SortieGroup* WarWnd::GroupOf(const SpotData* spot) const {
  for (const SortieGroup& group : registeredTroops) {
    if (group.source == spot) return &group;
  }
  return nullptr;
}

// The screen rows from the higher top to the lower bottom of the sortie button and the close box,
// so the span covers both.
std::pair<std::int32_t, std::int32_t> WarWnd::ControlRows() const {
  return {rect.top + std::min(sortieButtonRect.top, closeBoxRect.top),
          rect.top + std::max(sortieButtonRect.bottom, closeBoxRect.bottom)};
}

bool WarWnd::IsSortieSpot(const Spot* icon) const {
  return icon != nullptr &&
         std::find(sortieSpots.begin(), sortieSpots.end(), icon) != sortieSpots.end();
}

// Tells whether the support sent looks meagre beside what the sortie territories could give. It
// must be below the border percentage and also more than two troops short of capacity. With border
// 75 and 400 available, 299 is meagre (29900 < 30000) and 300 is not; with capacity 8, six troops
// are enough whatever their value. Mode 4 is never judged.
bool WarWnd::IsSupportStingy() {
  if (Links().SupportMode() == 4 || data_ == nullptr) return false;
  std::int64_t sent = 0, available = 0;
  for (const SortieGroup& group : registeredTroops) {
    for (UnitData* leader : group.leaders) sent += leader->GetTroopValue();
  }
  for (Spot* icon : sortieSpots) {
    if (icon == nullptr || icon->spot == nullptr) continue;
    std::vector<UnitData*> leaders;
    icon->spot->GetTroopLeaders(leaders, false, false);
    for (UnitData* leader : leaders) available += leader->GetTroopValue();
  }
  const std::int32_t border = data_->GetContextInt("support_trust_bdr", 75);
  return sent * 100 < available * border && CountRegisteredTroops() < data_->war_capacity - 2;
}

// ---- Opening ----

void WarWnd::Open() {
  // The target must have been chosen beforehand. The checks call Close before they set
  // pendingTarget, because Close clears it.
  if (pendingTarget == nullptr) return;
  target = pendingTarget;
  // Comes before the measuring below, because Refresh resizes the window to its list. It passes
  // false since the window may not be open yet.
  Refresh(false);
  const std::int32_t width = windowRect.right, height = windowRect.bottom;
  const std::int32_t left = (ScreenWidth - width) / 2, top = (ScreenHeight - height) / 2;
  rect = {left, top, left + width, top + height};
  Spot* targetIcon = IconOf(target);
  // An open window is only placed and redrawn for the new target; the opening motion, the closing
  // of other windows and the map marks belong to a fresh opening.
  if (!IsOpen(true)) {
    // The opening motion is tied to the target's icon on the map, or to the window's own centre
    // when there is no icon.
    const IntPoint aim = targetIcon != nullptr
                             ? IntPoint{targetIcon->CentreX(), targetIcon->CentreY()}
                             : IntPoint{left + width / 2, top + height / 2};
    const WndMotion motion = InitMotion(*this, 64, false, aim, IntPoint{32, 32}, 10, 10);
    FadeWnd::Open(&motion);
    CloseSpotWindows();
    RosterLinks& links = Links();
    links.CloseHeroMembers();
    links.CloseDiplomacy();
    links.CloseDungeonList();
    links.ClosePolitics();
    // The target gets mark 1 and the territories that may send troops get mark 0. Close clears
    // them all again.
    if (targetIcon != nullptr && targetIcon->IsShown()) targetIcon->ShowMark(1);
    for (Spot* icon : sortieSpots) {
      if (icon != nullptr && icon->IsShown()) icon->ShowMark(0);
    }
  } else {
    FrameWnd::Redraw(0, true);
  }
  talk::PlayEffect(*this, "open");
}

// ---- Refresh ----

bool WarWnd::ButtonShown() const {
  // A support request keeps the button even with no troop registered, because declining is also
  // done through it. OnPress applies the same condition.
  return registeredCount > 0 || Links().SupportMode() != 0;
}

// The button lies on the frame surface, so its rectangle is in window coordinates and doesn't
// scroll with the list. Drawing it unpressed paints over the held edge.
void WarWnd::DrawButton(bool pressed) {
  if (!FrameSurface().HasDC()) return;
  platform::DrawContext& dc = *FrameSurface().dc;
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetTextColour(ColorWhite);
  FrameWnd::DrawButton(sortieButtonRect, dc, Sjis("出撃"));
  if (pressed) dc.DrawEdge(ToPlatformRect(sortieButtonRect), platform::EdgeKind::Bump);
}

// Rebuilds size, title, button and troop rows from the registrations. With onlyIfOpen set it does
// nothing on a closed window and ends with a redraw; with false it only prepares the surfaces, and
// the caller redraws.
void WarWnd::Refresh(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen(true)) return;
  if (!ContentSurface().HasDC() || !FrameSurface().HasDC()) return;
  registeredCount = CountRegisteredTroops();
  const std::int32_t limit = SortieLimit();
  std::int32_t groups = 0;
  // Groups without troops take no space, matching the drawing loop, which skips them.
  for (const SortieGroup& group : registeredTroops) groups += group.leaders.empty() ? 0 : 1;
  // The list is at most 800 pixels high while that holds it; a longer list
  // grows the surface and scrolls rather than being drawn outside it.
  const std::int32_t content = 32 * registeredCount + 40 * groups + 12;
  const std::int32_t visible = ScreenHeight < 700 ? 320 : 420;
  Resize(kWidth, kWidth, content, visible);

  // Fetched only after Resize, which may change the content surface.
  platform::DrawContext& dc = *ContentSurface().dc;
  FillRectColor(kWindowKeyColour, dc,
                {0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height});
  FillRectColor(kWindowKeyColour, *FrameSurface().dc,
                {innerRect.left, innerRect.top, innerRect.right, contentRect.top});
  titleLine = (target != nullptr ? target->GetName() : std::string()) + Sjis("へ出撃 （") +
              std::to_string(registeredCount) + "/" + std::to_string(limit) + Sjis("）");
  FrameSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  FrameSurface().dc->SelectFont(GetUiFont(UiFont::Normal14));
  FrameSurface().dc->SetTextColour(ColorWhite);
  DrawTextLine(*FrameSurface().dc, titleLine, warTitleRect);
  if (ButtonShown()) DrawButton(false);

  const std::int32_t width = contentSizeRect.right;
  // One slot for each registered troop. Slots the loop doesn't reach keep an empty rectangle and a
  // null leader.
  rowRects.assign(static_cast<std::size_t>(registeredCount), IntRect{});
  rowLeaders.assign(static_cast<std::size_t>(registeredCount), nullptr);
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetTextColour(ColorWhite);
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  std::int32_t y = 4;
  std::size_t row = 0;
  for (const SortieGroup& group : registeredTroops) {
    if (group.leaders.empty() || group.source == nullptr) continue;
    const auto k = static_cast<std::int32_t>(group.leaders.size());
    dc.DrawEdge(ToPlatformRect({8, y, width - 8, y + 24 + 32 * k}), platform::EdgeKind::Etched);
    DrawTextLine(dc, group.source->GetName() + Sjis("から出陣"), {4, y + 4, width - 4, y + 16});
    // A copy, since ListGroupTroops returns a buffer it reuses.
    const std::vector<UnitData*> listed = ListGroupTroops(group);
    // row runs on across the groups while i restarts in each, so a row number identifies a troop
    // in the whole list.
    for (std::size_t i = 0; i < listed.size() && row < rowRects.size(); ++i, ++row) {
      UnitData& leader = *listed[i];
      // The heading ends 16 pixels below y, where the first row begins. The etched frame closes 8
      // pixels below the last row.
      const std::int32_t top = y + 16 + 32 * static_cast<std::int32_t>(i);
      rowLeaders[row] = &leader;
      rowRects[row] = {8, top, width - 8, top + 32};
      std::vector<UnitData*> troop{&leader};
      for (const std::string& name : leader.members) {
        // Names without a unit are skipped, so the chips after them move up and leave no gap.
        if (UnitData* unit = data_->FindUnit(name)) troop.push_back(unit);
      }
      for (std::size_t c = 0; c < troop.size() && c < static_cast<std::size_t>(kRowChips); ++c) {
        platform::BitmapPtr chip = GetChipBitmap(troop[c]->GetImage(true));
        if (!chip) continue;
        // A chip wider than its slot is cut to its middle and a narrower one is centred. 48 pixels
        // are copied from x = 8 at full slot width; 24 pixels are drawn whole, 4 to the right.
        // Height is cut at the bottom only.
        const std::int32_t w = std::min(chip->Width(), kChipSlot);
        const std::int32_t h = std::min(chip->Height(), kChipSlot);
        const std::int32_t slot = 12 + kChipSlot * static_cast<std::int32_t>(c);
        dc.TransparentBlt(slot + (kChipSlot - w) / 2, top, w, h, chip.get(),
                          (chip->Width() - w) / 2, 0, w, h, AtlasColourKey(AtlasSet::Unit));
      }
    }
    y += 40 + 32 * k;
  }
  if (onlyIfOpen) FrameWnd::Redraw(0, false);
}

// ---- Registering ----

void WarWnd::Notice(const std::string& text, const std::string& sound) {
  Links().OpenDialog(text, {}, 1, 50, sound);
}

// Registers one troop, or tells why not. It changes only the registrations, so the list on screen
// stays old until Refresh runs.
void WarWnd::AddTroop(SpotData& spot, UnitData& leader) {
  RosterLinks& links = Links();
  const std::int32_t limit = SortieLimit();
  registeredCount = CountRegisteredTroops();
  const std::int32_t mode = links.SupportMode();
  if (registeredCount >= limit) {
    links.ResetInputState();
    Notice(Sjis("出撃できるのは") + std::to_string(limit) + Sjis("部隊までです"), "error1");
    return;
  }
  // Troops that have already acted are barred from an attack and from mode 4 only; other support
  // modes accept them.
  if (leader.HasTroopActed() && (mode == 0 || mode == 4)) {
    Notice(Sjis("行動済のユニットがいる部隊は出撃できません"), "error1");
    return;
  }
  // The group is created after the refusals above, so a refused troop leaves no empty group
  // behind. The search below therefore always finds one.
  if (GroupOf(&spot) == nullptr) registeredTroops.push_back({&spot, {}});
  auto& group = *std::find_if(registeredTroops.begin(), registeredTroops.end(),
                              [&spot](const SortieGroup& g) { return g.source == &spot; });
  // The same leader twice would take two places and two rows.
  if (std::find(group.leaders.begin(), group.leaders.end(), &leader) != group.leaders.end()) {
    Notice(Sjis("その部隊は出撃済みです"), "error1");
    return;
  }
  group.leaders.push_back(&leader);
}

// Registers the territory's troops until the free places run out. Troops already registered are
// passed over and use none of them.
void WarWnd::AddAllTroops(SpotData& spot) {
  RosterLinks& links = Links();
  const std::int32_t limit = SortieLimit();
  const std::int32_t free = limit - CountRegisteredTroops();
  const std::int32_t mode = links.SupportMode();
  if (free < 1) {
    links.ResetInputState();
    Notice(Sjis("出撃できるのは") + std::to_string(limit) + Sjis("部隊までです"), "error1");
    return;
  }
  std::vector<UnitData*> leaders;
  spot.GetTroopLeaders(leaders, mode == 0 || mode == 4, false);
  if (leaders.empty()) {
    Notice(Sjis("行動済のユニットがいる部隊は出撃できません"), "error1");
    return;
  }
  if (GroupOf(&spot) == nullptr) registeredTroops.push_back({&spot, {}});
  auto& group = *std::find_if(registeredTroops.begin(), registeredTroops.end(),
                              [&spot](const SortieGroup& g) { return g.source == &spot; });
  std::int32_t count = 0;
  for (std::size_t i = 0; i < leaders.size(); ++i) {
    if (std::find(group.leaders.begin(), group.leaders.end(), leaders[i]) != group.leaders.end())
      continue;
    group.leaders.push_back(leaders[i]);
    // The notice appears only when the limit stops the loop before the end of the list. With 2
    // free places and 5 new leaders it comes after the second; when the last leader takes the last
    // place, nothing is said.
    if (++count == free && i + 1 < leaders.size()) {
      Notice(std::to_string(count) + Sjis("部隊だけ出撃しました"), {});
      break;
    }
  }
}

// The row number must come from the latest Refresh, as rowLeaders is rebuilt there. A leader found
// in no group changes nothing.
void WarWnd::RemoveRow(std::int32_t row) {
  UnitData* leader = rowLeaders[static_cast<std::size_t>(row)];
  for (auto it = registeredTroops.begin(); it != registeredTroops.end(); ++it) {
    auto& list = it->leaders;
    const auto found = std::find(list.begin(), list.end(), leader);
    if (found == list.end()) continue;
    list.erase(found);
    // Read before the group may be erased, which would leave the iterator invalid. For the same
    // reason the method returns instead of continuing the loop.
    SpotData* source = it->source;
    if (list.empty()) registeredTroops.erase(it);
    Refresh(true);
    if (source != nullptr) {
      // The territory's roster window, if there is one, is refreshed so that it follows the
      // removal.
      if (CharaWnd* roster = FindSpotWindow(source->id)) roster->Refresh(true);
    }
    return;
  }
}

void WarWnd::EmptyRegistrations() {
  registeredTroops.clear();
  // The old rows stay in rowRects and rowLeaders, but a count of zero keeps the mouse loops from
  // reaching them.
  registeredCount = 0;
}

// Frames the place where a dragged troop would drop; Unset as x ends it. The frame is painted
// straight onto the list, so the list must be redrawn to move or remove it.
void WarWnd::ShowDropTarget(std::int32_t x, std::int32_t y) {
  if (x == Unset) {
    if (dropTargetShown != Unset) Refresh(true);
    dropTargetShown = Unset;
    return;
  }
  if (dropTargetShown != Unset) Refresh(false);
  if (!ContentSurface().HasDC()) return;
  // From screen to list coordinates: with the window at 100 and the content at 8, x = 300 becomes
  // 192. The vertical one also adds the scroll offset, because the surface holds the whole list.
  const std::int32_t px = x - rect.left - contentRect.left;
  const std::int32_t py = y - rect.top - contentRect.top + ScrollOffset();
  ContentSurface().dc->FrameRect(ToPlatformRect({px - 20, py - 20, px + 256, py + 20}),
                                 kWarDropColour);
  FrameWnd::Redraw(0, false);
  dropTargetShown = 0;
}

// ---- Mouse ----

std::int32_t WarWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  // buttonPressed is 0 while the sortie button is held and Unset otherwise. Further presses are
  // consumed until the release.
  if (buttonPressed == 0) return MouseResult::Handled;
  const IntPoint p = ScreenToContent(x, y);
  if (!left && p.x != kNoPoint) {
    for (std::int32_t row = 0;
         row < registeredCount && row < static_cast<std::int32_t>(rowRects.size()); ++row) {
      if (!PtInRectXY(rowRects[static_cast<std::size_t>(row)], p.x, p.y)) continue;
      // RemoveRow rebuilds the rows this loop runs over, so the loop must be left right after it.
      RemoveRow(row);
      talk::PlayEffect(*this, "change");
      return MouseResult::Swallowed;
    }
  }
  // The button is tested in window coordinates, unlike the rows, because it sits on the frame
  // outside the scrolling list.
  const IntPoint w = ScreenToWindow(x, y);
  const bool onButton = w.x != kNoPoint && PtInRectXY(sortieButtonRect, w.x, w.y);
  if (!onButton || (registeredCount == 0 && Links().SupportMode() == 0))
    return MouseResult::NotHandled;
  if (!left) return MouseResult::Handled;
  buttonPressed = 0;
  DrawButton(true);
  FrameWnd::Redraw(0, true);
  return MouseResult::Capture;
}

std::int32_t WarWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (buttonPressed == Unset) return MouseResult::NotHandled;
  // Reset before the point is tested, so a release outside the button cancels the press and still
  // raises the button.
  buttonPressed = Unset;
  DrawButton(false);
  FrameWnd::Redraw(0, true);
  const IntPoint w = ScreenToWindow(x, y);
  if (w.x == kNoPoint || !PtInRectXY(sortieButtonRect, w.x, w.y)) return MouseResult::Handled;
  RosterLinks& links = Links();
  const std::int32_t mode = links.SupportMode();
  // Mode 0 is an attack of the player's own; the other modes answer a request for support. Either
  // way this only asks, and the reply key tells the answers apart.
  if (mode == 0) {
    links.OpenDialog((target != nullptr ? target->GetName() : std::string()) +
                         Sjis("に攻め込みます。\nよろしいですか？"),
                     "war", 2, 50, {});
    return MouseResult::Handled;
  }
  const char* text = "援軍を派遣します。\nよろしいですか？";
  // Tested before the meagre case, because sending nothing would usually count as meagre too and
  // needs the wording for calling off.
  if (CountRegisteredTroops() == 0) {
    text = "援軍派遣を取り止めます。\nよろしいですか？";
  } else if (IsSupportStingy()) {
    text = "この援軍数では出し惜しみと見られる恐れがあります。\nよろしいですか？";
  }
  links.OpenDialog(Sjis(text), mode == 4 ? "send_help" : "send_support", 2, 50, {});
  return MouseResult::Handled;
}

// Answers true only when the pointer has moved to another item, so help and flash aren't renewed
// on each move. hoverItem holds a row number or one of two constants, which must not equal a row.
bool WarWnd::OnHover(std::int32_t x, std::int32_t y) {
  RosterLinks& links = Links();
  const IntPoint p = ScreenToContent(x, y);
  if (p.x != kNoPoint) {
    for (std::int32_t row = 0;
         row < registeredCount && row < static_cast<std::int32_t>(rowRects.size()); ++row) {
      if (!PtInRectXY(rowRects[static_cast<std::size_t>(row)], p.x, p.y)) continue;
      if (hoverItem == row) return false;
      hoverItem = row;
      FlashItem(rowRects[static_cast<std::size_t>(row)], true);
      links.ShowHelp(RowHint());
      return true;
    }
  }
  const IntPoint w = ScreenToWindow(x, y);
  if (ButtonShown() && w.x != kNoPoint && PtInRectXY(sortieButtonRect, w.x, w.y)) {
    if (hoverItem == kSortieButton) return false;
    hoverItem = kSortieButton;
    // The button passes false where the rows pass true, since its rectangle lies on the frame and
    // theirs in the content.
    FlashItem(sortieButtonRect, false);
    links.ShowHelp(Sjis("登録されてるメンバーで出撃します。"));
    return true;
  }
  if (hoverItem == kElsewhere) return false;
  hoverItem = kElsewhere;
  links.ShowHelp(RowHint());
  HideButtonFlash(owner);
  return true;
}

bool WarWnd::OnLeave() {
  if (hoverItem != Unset) {
    Links().CloseHelp();
    HideButtonFlash(owner);
    // Forgotten so that the next entry shows the hint again, even on the same item.
    hoverItem = Unset;
  }
  return false;
}

// ---- Close ----

std::int32_t WarWnd::Close(bool animate) {
  // A support request must be answered with the button.
  if (Links().SupportMode() != 0) return 0;
  // Done before FadeWnd::Close, while the window still counts as open; a window that wasn't open
  // leaves the map's marks alone.
  if (IsOpen(true) && TheMapContext().table != nullptr) ClearSpotMarks(*TheMapContext().table);
  const std::int32_t result = FadeWnd::Close(animate);
  // A window that is merely hidden keeps its target and registrations. Otherwise they are dropped,
  // and the roster, status and second hiring windows close along with it.
  if (!hidden) {
    EmptyRegistrations();
    CloseSpotWindows();
    Links().CloseStatus();
    Links().CloseSecondHiring();
    target = nullptr;
    pendingTarget = nullptr;
  }
  return result;
}
