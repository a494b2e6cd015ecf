/*
 * Runs the hiring window from opening to closing: it places the window, draws its caption and
 * answers the mouse. Open sets the employer and territory, has BuildList fill the rows, and then
 * places and shows the window; Close undoes the marks and forgets both. A press stores its row in
 * pressedRow and the release hires from it, while hoveredRow keeps help and status from being
 * shown again on each move. Without an employer the rows can be looked at but not hired from. The
 * unitMode flag separates a window that follows a unit from one opened for a territory or the
 * whole realm.
 */
#include "campaign/windows/MercenaryWnd.h"

#include "campaign/map/MapContext.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "campaign/select/WindowBits.h"
#include "campaign/windows/CampaignWindowLinks.h"
#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/ScreenPlacement.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/rules/RuleLinks.h"
#include "world/spot/SpotData.h"

namespace {

std::int32_t Width(const IntRect& r) {
  return r.right - r.left;
}

// The territory's icon on the strategy map, or null.
Spot* IconOf(const SpotData* spot) {
  const MapObjectMap* table = TheMapContext().table;
  if (spot == nullptr || table == nullptr) return nullptr;
  return dynamic_cast<Spot*>(FindSpotIcon(*table, spot->id));
}

}  // namespace

void MercenaryWnd::Setup() {
  skinName = "merce";
  FrameWnd::Setup(kTiled, 0, kWidth, kVisibleHeight, kWidth, kVisibleHeight, kHeaderHeight, 224,
                  true, true);
  // The caption takes the top 32 pixels of the inner area, so it is worked out after the frame has
  // been set up.
  captionRect_ = {innerRect.left, innerRect.top, innerRect.right, innerRect.top + 32};
}

// Binds the window to its surroundings and clears any earlier subject and rows. The links and the
// partner may be null; the methods below test them before use.
void MercenaryWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                          CampaignWindowLinks* links, bool unit, MercenaryWnd* partner) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  links_ = links;
  partner_ = partner;
  pressedRow = hoveredRow = Unset;
  pressedWithLeft = true;
  unitMode = unit;
  rowCount = 0;
  names.Clear();
  statusLines_.Clear();
  employer = nullptr;
  spot = nullptr;
  if (ContentSurface().HasDC()) {
    ContentSurface().dc->SelectFont(GetUiFont(UiFont::Normal14));
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

// Takes content coordinates, not screen ones. Entries from rowCount on may be left over from a
// longer list and are not tested; a point outside the rows gives -1.
std::int32_t MercenaryWnd::RowAt(const IntPoint& content) const {
  for (std::int32_t i = 0; i < rowCount; ++i) {
    if (Contains(rows[static_cast<std::size_t>(i)].area, content)) return i;
  }
  return -1;
}

// ---- Opening, placing, closing ----

void MercenaryWnd::Open(UnitData* unit, SpotData* where, std::optional<IntPoint> origin) {
  // In unit mode the territory follows from the unit, whatever the caller passed, and an open
  // partner window closes first. Otherwise the caller's choice stands, and either value may be
  // null.
  if (unitMode) {
    if (partner_ != nullptr && partner_->IsOpen()) partner_->Close(true);
    employer = unit;
    spot = unit != nullptr ? unit->GetSpotData() : nullptr;
  } else {
    if (links_ != nullptr) links_->CloseStatus(true);
    employer = unit;
    spot = where;
  }
  // The list needs employer and spot in place, and Place needs the size the list gives the window,
  // so the order of these steps matters.
  BuildList(false);
  // A politics territory with nothing to offer is not shown: the window closes and a dialog tells
  // the player. This also catches a politics territory opened without an employer.
  if (spot != nullptr && spot->IsPoliticsOn() && rowCount == 0) {
    Close(true);
    if (links_ != nullptr) {
      links_->OpenDialog(Sjis("この内政ユニットは開けません"), {}, 1, 50, {});
    }
    return;
  }
  Place();
  // A window still flying out opens again.
  if (!IsOpen(true)) {
    // The window flies out of the given origin, else out of the territory's icon, else out of its
    // own centre. The icon's position is in map coordinates, which is why screenAim is switched
    // off for it.
    std::optional<IntPoint> aim = origin;
    bool screenAim = true;
    if (!aim) {
      if (Spot* icon = IconOf(spot)) {
        aim = IntPoint{icon->CentreX(), icon->CentreY()};
        screenAim = false;
      } else {
        aim = GetRectCenter(rect);
      }
    }
    // Place has just set rect, and it is kept here as the resting position before the motion
    // starts.
    restingRect = rect;
    WndMotion m = InitMotion(*this, 48, screenAim, aim, IntPoint{32, 32}, 10, 10);
    FadeWnd::Open(&m);
  } else {
    FrameWnd::Redraw(0, false);
  }
  if (links_ == nullptr || !links_->IsPersonsCompanionOpen()) talk::PlayEffect(*this, "open");
}

// The right and bottom edges of windowRect serve as width and height. Positions set through moveTo
// are pushed back onto the screen when they would leave it.
void MercenaryWnd::Place() {
  const std::int32_t width = windowRect.right, height = windowRect.bottom;
  const auto moveTo = [&](std::int32_t x, std::int32_t y) {
    rect = KeepOnScreen({x, y, x + width, y + height});
  };
  const auto centre = [&] { moveTo((ScreenWidth - width) / 2, (ScreenHeight - height) / 2); };
  const auto beside = [&](const IntRect& other) {
    // The window goes to the side with more room. On a screen 800 wide, a neighbour from 100 to
    // 500 has its middle at 300, which is not beyond 400, so this window goes to its right.
    const bool leftHalf = (other.left + other.right) / 2 <= ScreenWidth / 2;
    rect = PlaceBeside(other, width, height, leftHalf ? BesideSide::Right : BesideSide::Left,
                       other.top);
  };
  if (unitMode) {
    // An open status window takes precedence over an open politics window as the neighbour; with
    // neither, the window is centred.
    if (links_ != nullptr && links_->IsStatusOpen(true)) {
      beside(links_->StatusRect());
    } else if (links_ != nullptr && links_->IsPoliticsOpen(true)) {
      beside(links_->PoliticsRect());
    } else {
      centre();
    }
    return;
  }
  // With an employer the window stays where it is and only comes to the front, so choosing another
  // employer does not make it jump.
  if (employer != nullptr) {
    Raise();
    return;
  }
  if (spot == nullptr) {
    centre();
    return;
  }
  Spot* icon = IconOf(spot);
  if (icon == nullptr) {
    centre();
    return;
  }
  const GameView* view = owner != nullptr ? owner->view : nullptr;
  // Subtracting the view's scroll turns map into screen coordinates: an icon at 1000, 500 under a
  // scroll of 300, 100 lies at 700, 400.
  std::int32_t x = icon->CentreX() - (view != nullptr ? view->scrollX : 0);
  std::int32_t y = icon->CentreY() - (view != nullptr ? view->scrollY : 0);
  const std::int32_t atX = x;
  const std::int32_t atY = y;
  // An icon in the right half gets the window on its left. From 200 pixels down, the window is
  // also raised by half its height to stand level with the icon.
  if (atX > ScreenWidth / 2) x -= width;
  if (atY >= 200) y -= height / 2;
  moveTo(x, y);
}

std::int32_t MercenaryWnd::Close(bool animate) {
  // Read before the base class closes the window, because the answer is needed further down.
  const bool wasOpen = IsOpen();
  const std::int32_t result = FadeWnd::Close(animate);
  // Hidden under a message: the window comes back with its subject.
  if (hidden) return result;
  if (links_ != nullptr) {
    if (links_->IsPersonsCompanionOpen()) links_->ClosePersonsCompanion();
    links_->CloseHoverStatus();
    links_->PruneHeroFlags();
  }
  // Clears what a territory window may have left on the map and roster: the employer's selection
  // mark, the icon's pulse or, for the whole realm, the territory marks. Those last go only if the
  // window was open, so closing a closed one leaves them alone.
  if (!unitMode) {
    if (employer != nullptr && links_ != nullptr) {
      if (SpotData* at = employer->GetSpotData()) links_->ClearRosterSelectionMark(*at);
    }
    if (spot != nullptr) {
      if (Spot* icon = IconOf(spot)) icon->pulse = 0;
    } else if (wasOpen) {
      if (WorldLinks* world = GetWorldLinks()) world->ClearSpotMarks();
    }
  }
  // Forgotten last, since the clean-up above still needs both.
  employer = nullptr;
  spot = nullptr;
  return result;
}

// Hands an open window to another employer. A window in unit mode closes instead, as does one
// whose new employer is null, stands in no territory or stands in one that the player's power does
// not own.
void MercenaryWnd::RetargetEmployer(UnitData* unit) {
  if (!IsOpen()) return;
  if (unitMode) {
    Close(true);
    return;
  }
  SpotData* at = unit != nullptr ? unit->GetSpotData() : nullptr;
  if (at == nullptr || data_ == nullptr || data_->playerPower == nullptr ||
      at->GetPower() != data_->playerPower) {
    Close(true);
    return;
  }
  if (employer != nullptr && links_ != nullptr) {
    SpotData* old = employer->GetSpotData();
    // The drop mark is removed only when the new employer stands elsewhere; within the same
    // territory it is left as it is.
    if (old != nullptr && old != at) links_->ClearRosterDropMark(*old);
  }
  // Hiring for one territory requires a connection from the new employer's territory to it. A
  // window for the whole realm has no such target and skips the test.
  if (spot != nullptr) {
    const MapObjectMap* table = TheMapContext().table;
    Spot* from = IconOf(at);
    Spot* to = IconOf(spot);
    if (table != nullptr && RoadSearch(*table, *data_).IsSpotConnected(from, to, false) == 0) {
      if (links_ != nullptr)
        links_->ShowError(Sjis("選択ユニットから連結してない領地の直接雇用は出来ません"));
      Close(true);
      return;
    }
  }
  Open(unit, spot, std::nullopt);
  talk::PlayEffect(*this, "decide1");
}

// ---- Caption ----

void MercenaryWnd::DrawCaption() {
  const std::string name = employer != nullptr ? employer->GetName() : std::string();
  const std::string where = spot != nullptr ? spot->GetName() : std::string();
  captionColour_ = ColorYellow;
  // With an employer the title speaks of hiring, and outside unit mode adds the territory or the
  // whole realm. A politics territory in unit mode shows the bare name. Without an employer the
  // title announces roaming talents, in blue.
  if (unitMode) {
    caption_ = spot != nullptr && spot->IsPoliticsOn() ? name : name + Sjis("の雇用");
  } else if (employer != nullptr) {
    caption_ = spot == nullptr ? name + Sjis("の雇用 （全領内）")
                               : name + Sjis("の雇用（") + where + Sjis("）");
  } else {
    caption_ = spot == nullptr ? Sjis("全領内の放浪人材") : where + Sjis("の放浪人材");
    captionColour_ = ColorBlue;
  }
  // Text and colour are already stored at this point, so they are current even when there is no
  // surface to draw on.
  if (!FrameSurface().HasDC()) return;
  platform::DrawContext& dc = *FrameSurface().dc;
  FillRectColor(kWindowKeyColour, dc, captionRect_);
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  dc.SetTextColour(captionColour_);
  PickFittingFont(
      dc, caption_, Width(captionRect_),
      {GetUiFont(UiFont::Normal16), GetUiFont(UiFont::Normal14), GetUiFont(UiFont::Normal12)});
  DrawTextLine(dc, caption_, captionRect_);
}

// ---- Mouse ----

std::int32_t MercenaryWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  // While one button holds a row, a press of the other is swallowed, so pressedRow and
  // pressedWithLeft keep describing the first press.
  if (pressedRow != Unset) return MouseResult::Handled;
  if (employer == nullptr) return MouseResult::NotHandled;
  const std::int32_t row = RowAt(ScreenToContent(x, y));
  if (row < 0) return MouseResult::NotHandled;
  const Row& pressed = rows[static_cast<std::size_t>(row)];
  // The press is swallowed on a row that cannot be hired, with no pressed look and no capture, so
  // the release finds nothing to do.
  if (!pressed.hireable) return MouseResult::Handled;
  pressedRow = row;
  pressedWithLeft = left;
  if (ContentSurface().HasDC()) {
    const IntRect& r = pressed.icon;
    ContentSurface().dc->DrawEdge({r.left, r.top, r.right, r.bottom}, platform::EdgeKind::Bump);
  }
  FrameWnd::Redraw(0, false);
  return MouseResult::Capture;
}

// Completes the press begun in OnPress. The row is released and its raised edge restored in either
// case, but hiring happens only if the pointer is still over the same row, so dragging off it
// cancels.
std::int32_t MercenaryWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedRow == Unset) return MouseResult::NotHandled;
  const std::int32_t row = pressedRow;
  pressedRow = Unset;
  const IntRect& r = rows[static_cast<std::size_t>(row)].icon;
  if (ContentSurface().HasDC()) {
    ContentSurface().dc->DrawEdge({r.left, r.top, r.right, r.bottom}, platform::EdgeKind::Raised);
  }
  FrameWnd::Redraw(0, false);
  if (!Contains(rows[static_cast<std::size_t>(row)].area, ScreenToContent(x, y))) {
    return MouseResult::Handled;
  }
  Hire(row);
  return MouseResult::Handled;
}

bool MercenaryWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t row = RowAt(ScreenToContent(x, y));
  return employer == nullptr ? HoverWithoutEmployer(row, x, y) : HoverWithEmployer(row, x, y);
}

// With no employer the window is for browsing: a row that stands for a living unit shows its
// status, and anything else shows general help.
bool MercenaryWnd::HoverWithoutEmployer(std::int32_t row, std::int32_t /*x*/, std::int32_t /*y*/) {
  UnitData* unit = nullptr;
  if (row >= 0 && rows[static_cast<std::size_t>(row)].existing && data_ != nullptr) {
    unit = data_->FindUnit(names.At(static_cast<std::size_t>(row)));
  }
  if (unit != nullptr) {
    if (row == hoveredRow) return false;
    hoveredRow = row;
    if (links_ != nullptr) {
      links_->ShowHoverStatus(*unit, rect);
      // An open persons companion follows the pointer and lists who could employ the unit. The
      // flag is attached only when the window covers the whole realm and there is a player power
      // or hero.
      if (links_->IsPersonsCompanionOpen()) links_->ListEmployersOf(*unit);
      if ((data_->playerPower != nullptr || data_->hero != nullptr) && spot == nullptr) {
        links_->AttachHeroFlag(*unit);
      }
    }
    talk::PlayEffect(*this, "decide12");
    FlashItem(rows[static_cast<std::size_t>(row)].icon, true);
    return true;
  }
  // kLegend stands in for a row number while help is shown, so moving on over empty ground does
  // not show it again.
  if (hoveredRow == kLegend) return false;
  hoveredRow = kLegend;
  if (links_ != nullptr) {
    links_->ShowHelp(
        links_->IsPersonsCompanionOpen()
            ? Sjis("ユニットにカーソルを当てると、それを雇用可能な者がリストアップされます。")
            : Sjis("ユニットにカーソルを当てるとステータスが表示されます。\n"
                   "ウィンドウ内を右クリックするとウィンドウを閉じます。"));
    links_->CloseHoverStatus();
  }
  HideButtonFlash(owner);
  return true;
}

bool MercenaryWnd::HoverWithEmployer(std::int32_t row, std::int32_t x, std::int32_t y) {
  const Row* hovered = row >= 0 ? &rows[static_cast<std::size_t>(row)] : nullptr;
  // A definition that cannot be hired counts as empty ground and shows the legend. A living unit
  // keeps its status and hint even when it cannot be hired, since the hint can explain why.
  if (hovered == nullptr || !(hovered->hireable || hovered->existing)) {
    return ShowLegend();
  }
  if (row == hoveredRow) return false;
  hoveredRow = row;
  const std::string& name = names.At(static_cast<std::size_t>(row));
  std::string hint;
  if (spot != nullptr && spot->IsPoliticsOn()) {
    if (data_ != nullptr && links_ != nullptr) {
      // The row stores the temporary unit's id, so the definition name is taken from it to build
      // the unit anew. It goes into hoverRecord_, apart from the record used for making rows.
      data_->CreateTempUnit(DefinitionNameOf(name), nullptr, hoverRecord_);
      links_->OpenUnitDetail(hoverRecord_, x, y);
    }
  } else if (!hovered->existing) {
    if (data_ != nullptr && links_ != nullptr) {
      PowerData* power = employer->GetPower();
      data_->CreateTempUnit(DefinitionNameOf(name), power, hoverRecord_);
      links_->ShowHoverStatus(hoverRecord_, rect);
    }
    hint = Sjis("左クリックすると一人雇います。\n右クリックすると一部隊単位でまとめて雇えます。");
  } else if (UnitData* unit = data_ != nullptr ? data_->FindUnit(name) : nullptr) {
    const bool heroAlone = data_->playerPower == nullptr && data_->hero != nullptr;
    if (links_ != nullptr) {
      // The flag appears for a window over the whole realm, or when a hero plays without a power
      // and the employer has at least rank 1.
      if (spot == nullptr || (heroAlone && employer->GetRank() >= 1)) links_->AttachHeroFlag(*unit);
      links_->ShowHoverStatus(*unit, rect);
    }
    hint = LoyaltyHint(*unit);
  }
  if (links_ != nullptr) links_->ShowHelp(hint);
  FlashItem(hovered->icon, true);
  return true;
}

// Explains how well a living unit gets on with its would-be lord. It uses employer and data_
// untested, so both must be set, as they are on the path from HoverWithEmployer.
std::string MercenaryWnd::LoyaltyHint(UnitData& unit) {
  const bool heroPhase =
      data_->playerPower == nullptr && data_->hero != nullptr && CurrentTurnPhase() == 0;
  PowerData* power = employer->GetPower();
  // The condition covers both tests before the question mark: in the hero phase, or without a
  // power, loyalty is measured towards the employer in person, otherwise towards the power.
  const std::int32_t loyalty = heroPhase || power == nullptr ? UnitData::GetLoyalty(unit, employer)
                                                             : power->GetLoyaltyOf(unit);
  const std::int32_t bad = data_->GetContextInt("compati_bad", 0);
  const std::string powerName = power != nullptr ? power->GetName() : std::string();
  // The limit itself counts as bad: with compati_bad at 0, a loyalty of 1 gives the ordinary text
  // and 0 the refusal.
  if (loyalty > bad) {
    if (heroPhase) {
      return employer->GetName() + Sjis("との相性は") + std::to_string(loyalty) +
             Sjis("です。\n（100が最高で、0が最悪）") +
             (employer == data_->hero
                  ? Sjis("\nプレイヤー本人は雇用範囲に一致するか、同じ種族なら雇用できます")
                  : Sjis("\nプレイヤーの陪臣は雇用範囲に一致しないと雇えません"));
    }
    return powerName + Sjis("のマスターとの相性は") + std::to_string(loyalty) +
           Sjis("です。\n（100が最高で、0が最悪）");
  }
  std::string hint = heroPhase ? employer->GetName() + Sjis("との相性が最悪の為に陪臣に出来ません")
                               : powerName + Sjis("のマスターとの相性が最悪の為に仕官しません");
  // The "loyal" value can add a reason to the refusal. The unit's own id marks it as a master,
  // mentioned only in the hero phase; another unit's id names a former lord, with wording that
  // depends on the turn phase. An id that matches no unit adds nothing.
  const ScriptData loyal = unit.GetUnitValue("loyal");
  if (!loyal.text.empty()) {
    if (loyal.text == unit.id) {
      if (heroPhase) hint += Sjis("マスター格の人材は陪臣にできません");
    } else if (UnitData* lord = data_->FindUnit(loyal.text)) {
      hint += Sjis("主君であった") + lord->GetName() +
              (CurrentTurnPhase() >= 2
                   ? Sjis("が他勢力にいるか放浪中なので仕官しません")
                   : Sjis("が他勢力にいるか放浪中、又は同勢力の直臣なので仕官しません"));
    }
  }
  return hint;
}

bool MercenaryWnd::ShowLegend() {
  if (hoveredRow == kLegend) return false;
  hoveredRow = kLegend;
  // These meanings mirror ColourOf and have to change together with it.
  const std::string colours = Sjis(
      "文字が赤色＝このユニットでは雇用不可\n文字が緑色＝所在領地が離れてるので雇用不可\n"
      "文字が青色＝資金不足で雇用不可");
  std::string legend;
  // Green is left out here because ClassifyRow does not test distance in a politics territory.
  if (unitMode && spot != nullptr && spot->IsPoliticsOn()) {
    legend = Sjis("文字が赤色＝このユニットでは雇用不可\n文字が青色＝資金不足で雇用不可");
  } else if (unitMode && CurrentTurnPhase() == 0) {
    legend =
        Sjis(
            "プレイヤー本人は雇用範囲が一致するか\n同じ種族で相性が最悪で無ければ雇用できます。\n"
            "プレイヤーの陪臣は雇用範囲が一致する時のみ雇用可能。\n\n") +
        colours;
  } else if (unitMode) {
    legend = colours + Sjis(
                           "\n雇用したユニットは\n１：雇用者の部隊、２：加入可能な他の部隊、"
                           "３：新隊長となる\nの順で配属されます。");
  } else {
    legend = colours;
  }
  if (links_ != nullptr) {
    links_->ShowHelp(legend);
    links_->CloseHoverStatus();
    links_->CloseDetails();
  }
  HideButtonFlash(owner);
  return true;
}

bool MercenaryWnd::OnLeave() {
  // Nothing was shown if no hover took place, so there is nothing to close. Otherwise hoveredRow
  // goes back to Unset, and re-entering even the same row shows its status and help again.
  if (hoveredRow == Unset) return false;
  HideButtonFlash(owner);
  if (links_ != nullptr) {
    links_->CloseHoverStatus();
    links_->CloseDetails();
    links_->CloseHelp();
  }
  hoveredRow = Unset;
  return false;
}
