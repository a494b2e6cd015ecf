// The roster's presses and releases: selecting a unit, the front and back
// line buttons, and the drag of a member, a troop or every unit from the
// press through the frames of its move (the picture, the drop highlight in
// the rosters it passes, the war window's drop frame, the territory under
// it on the map) to the drop.

#include <algorithm>

#include "campaign/map/Spot.h"
#include "campaign/windows/CharaWnd.h"
#include "campaign/windows/RosterLinks.h"
#include "campaign/windows/WarWnd.h"
#include "core/Sjis.h"
#include "core/image/DibSurface.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "event/services/TurnQueries.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/talk/TalkWindowParts.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::uint32_t kDropColour = 0xFFFF00;  // RGB(0, 255, 255)
constexpr std::int32_t kPictureOffset = 16;
constexpr std::int32_t kTrackScroll = 4;

}  // namespace

// A drag in progress takes this handler over, so calls with dragCell set are moves, not new
// presses. The order of tests after that matters: a left press on a unit selects it, also in a
// roster that can't be edited, and the line buttons, the button for all units and the right-button
// drag are tried after it.
std::int32_t CharaWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  // A drag of all units stores -1 in dragCell, so Unset has to be a different value from -1 or
  // that drag would look like no drag at all.
  if (dragCell != Unset) return editable ? MoveDrag(x, y) : MouseResult::Handled;
  RosterLinks& links = Links();
  links.CloseHoverStatus();
  links.CloseAllPictures();
  const IntPoint p = ScreenToContent(x, y);
  const bool inContent = p.x != kNoPoint;
  const std::int32_t cell = inContent ? CellAt(p.x, p.y, true, false) : -1;
  if (left && cell >= 0) return PressUnit(cell);
  if (editable && cell < 0 && inContent) {
    if (const std::int32_t result = PressLineButton(p.x, p.y); result != MouseResult::NotHandled)
      return result;
  }
  const IntPoint w = ScreenToWindow(x, y);
  // The button for all units lies on the frame, so it is tested in window coordinates, unlike the
  // cells. DrawHeader draws it under the same two conditions, editable and members present. Either
  // mouse button starts this drag.
  if (editable && spot != nullptr && !spot->members.empty() && w.x != kNoPoint &&
      PtInRectXY(Shared().allButtonRect, w.x, w.y)) {
    return StartDrag(left, x, y, -1);
  }
  if (editable && !left && cell >= 0) return StartDrag(left, x, y, cell);
  // Only the header's right press closes the window.
  if (!left && inContent) return MouseResult::Swallowed;
  return MouseResult::NotHandled;
}

// Expects content coordinates. A hit on a button is swallowed even when the row is empty or the
// hero phase forbids the change, so the press doesn't go on to start something else.
std::int32_t CharaWnd::PressLineButton(std::int32_t x, std::int32_t y) {
  for (std::int32_t row = 0; row < RowCount(); ++row) {
    for (const bool front : {true, false}) {
      if (!PtInRectXY(LineButtonRect(row, front), x, y)) continue;
      // The leader sits in the first cell of a row: with 8 cells to a row, row 2 starts at cell
      // 16.
      UnitData* leader = cellUnits[static_cast<std::size_t>(row * Shared().member)];
      if (!InHeroPhase() && leader != nullptr) {
        UnitData::SetTroopLine(*leader, front);
        // The two buttons are repainted on the content surface alone, which spares a full Refresh;
        // the Redraw after it brings them to the window.
        DrawLineButtons(row, front);
        FrameWnd::Redraw(0, false);
        talk::PlayEffect(*this, "change");
      }
      return MouseResult::Swallowed;
    }
  }
  return MouseResult::NotHandled;
}

// The release ends a drag if one is running. Without one it still clears selectionLatched and
// leaves the click to others.
std::int32_t CharaWnd::OnClick(std::int32_t x, std::int32_t y) {
  selectionLatched = false;
  if (dragCell == Unset) return MouseResult::NotHandled;
  return Drop(x, y);
}

// ---- Drag ----

std::int32_t CharaWnd::StartDrag(bool /*left*/, std::int32_t x, std::int32_t y, std::int32_t cell) {
  // Here cell is -1 for all units, otherwise the index of a cell that must hold a unit, because it
  // is dereferenced unchecked. The spot must be set as well.
  RosterLinks& links = Links();
  const std::int32_t px = x - kPictureOffset, py = y - kPictureOffset;
  if (cell < 0) {
    dragKind = kAllUnits;
    dragPicture.SetUnitGridImage(px, py, {spot->members.begin(), spot->members.end()});
    if (FrameSurface().HasDC())
      FrameSurface().dc->DrawEdge(ToPlatformRect(Shared().allButtonRect), platform::EdgeKind::Bump);
  } else {
    const std::int32_t member = Shared().member;
    UnitData& unit = *cellUnits[static_cast<std::size_t>(cell)];
    // A single member can be dragged when the war window is down. While it is up the whole troop
    // moves, which matches Drop handing the war window the troop's leader.
    if (cell % member != 0 && !WarWindowUp()) {
      dragKind = kMember;
      dragPicture.SetChipImage(px, py, unit.GetImage(true));
    } else {
      dragKind = kTroop;
      // The integer division rounds down to the first cell of the row: with 8 cells to a row, cell
      // 19 gives 19 / 8 * 8 = 16. If that cell is empty, the pressed unit stands in for the
      // leader.
      UnitData* leader = cellUnits[static_cast<std::size_t>(cell / member * member)];
      dragPicture.SetTroopImage(px, py, leader != nullptr ? *leader : unit);
    }
  }
  if (owner != nullptr && owner->view != nullptr) owner->view->AddFrontView(&dragPicture);
  // From here on OnPress routes its calls to MoveDrag, until Drop sets dragCell back to Unset.
  dragCell = cell;
  hoveredSpot = nullptr;
  // This blanks the picture of the cell and nothing else. The unit stays in cellUnits, where
  // MoveDrag and Drop look it up through dragCell.
  if (cell >= 0 && ContentSurface().HasDC())
    FillRectColor(kWindowKeyColour, *ContentSurface().dc, CellRect(cell));
  FrameWnd::Redraw(0, false);
  // The list starts with the source roster, so its own highlight is cleared and its cells are
  // redrawn like those of the rosters passed later.
  touchedWindows.assign(1, this);
  links.ShowHelp(
      Sjis("ドラッグ中のユニットをスクロールバーの上下に合わせる事で\n"
           "ウィンドウ内をスクロールできます。"));
  talk::PlayEffect(*this, "drag");
  // Drop takes these marks back by the same call with false.
  if (!WarWindowUp()) MarkUnreachableRosters(*spot, true);
  return MouseResult::Capture;
}

// A member's picture is centred on the pointer, while a troop or all units hang from a point 16
// pixels inside the top left corner. At x = 200 a troop picture starts at 184 whatever its width;
// a member picture 40 wide starts at 180.
void CharaWnd::PlacePicture(std::int32_t x, std::int32_t y) {
  const std::int32_t width = dragPicture.rect.right - dragPicture.rect.left;
  const std::int32_t height = dragPicture.rect.bottom - dragPicture.rect.top;
  const std::int32_t left = dragKind == kMember ? x - width / 2 : x - kPictureOffset;
  const std::int32_t top = dragKind == kMember ? y - height / 2 : y - kPictureOffset;
  dragPicture.rect = {left, top, left + width, top + height};
  dragPicture.layer = 100;
  if (owner != nullptr && owner->view != nullptr) {
    GameView& view = *owner->view;
    // Each move takes a new z from the view's counter and advances it by 10. The list has to be
    // sorted again afterwards, since its order follows from these values.
    dragPicture.z = view.listCounter;
    view.listCounter += 10;
    SortFrontViews(view.frontViews);
  }
}

// Keeps each roster in the list once, however often the pointer returns to it, so Drop refreshes
// it once from the list.
void CharaWnd::RememberTouched(CharaWnd* roster) {
  if (std::find(touchedWindows.begin(), touchedWindows.end(), roster) == touchedWindows.end())
    touchedWindows.push_back(roster);
}

// With a null argument every touched roster loses its highlight.
void CharaWnd::ClearDropHighlights(CharaWnd* except) {
  for (CharaWnd* roster : touchedWindows) {
    if (roster != except) roster->ClearDropHighlight();
  }
}

void CharaWnd::ReleaseHoveredSpot() {
  // Leaving early here also keeps the help text alone: the scrolling hint from StartDrag stays up
  // as long as no territory has been hovered.
  if (hoveredSpot == nullptr) return;
  hoveredSpot->label.alpha = 255;
  Links().CloseHelp();
  hoveredSpot = nullptr;
}

// Looks for a target in a fixed order: the war window if it is up, then the window under the
// pointer, then the map. While the war window is up, rosters and map get no feedback at all, and
// Drop ignores them in the same way.
std::int32_t CharaWnd::MoveDrag(std::int32_t x, std::int32_t y) {
  RosterLinks& links = Links();
  PlacePicture(x, y);
  FrameWnd* window = links.FindWindowAt(x, y);
  WarWnd& war = TheWarWnd();
  if (war.IsUp()) {
    if (window == &war) {
      war.ShowDropTarget(x, y);
    } else if (war.dropTargetShown != Unset) {
      // The frame is cleared once, when the pointer leaves the war window; dropTargetShown
      // prevents repeated calls.
      war.ShowDropTarget(Unset, Unset);
    }
    return MouseResult::Handled;
  }
  if (window != nullptr) {
    ReleaseHoveredSpot();
    if (IsCharaWnd(window)) {
      auto* roster = static_cast<CharaWnd*>(window);
      RememberTouched(roster);
      // The sign of side gives the direction, so each move over the track scrolls by 4 one way or
      // the other.
      if (const std::int32_t side = roster->HitScrollTrack(x, y); side != 0)
        roster->ScrollBy(side * kTrackScroll);
      // A null unit tells ShowDropHighlight that all units are being dragged, as dragCell is -1
      // then.
      UnitData* dragged = dragCell >= 0 ? cellUnits[static_cast<std::size_t>(dragCell)] : nullptr;
      roster->ShowDropHighlight(x, y, dragged, *this);
      ClearDropHighlights(roster);
      return MouseResult::Handled;
    }
    ClearDropHighlights(nullptr);
    return MouseResult::Handled;
  }
  ClearDropHighlights(nullptr);
  Spot* icon = links.GetSpotAtMouse();
  if (icon == nullptr) {
    ReleaseHoveredSpot();
  } else if (icon != hoveredSpot) {
    // The old label gets its full opacity back before the new territory is judged. A territory of
    // another power leaves hoveredSpot null, so it gets no highlight.
    if (hoveredSpot != nullptr) hoveredSpot->label.alpha = 255;
    hoveredSpot = nullptr;
    if (icon->spot != nullptr && data_ != nullptr && data_->playerPower != nullptr &&
        icon->spot->GetPower() == data_->playerPower) {
      hoveredSpot = icon;
      icon->bounce = 0;
      icon->label.alpha = 128;
      links.ShowSpotInfo(*icon->spot);
      talk::PlayEffect(*this, "cursor8");
    }
  }
  return MouseResult::Handled;
}

// Draws nested one-pixel frames, each one pixel further in. For the rect 10, 10, 60, 70 and width
// 2 the second frame is 11, 11, 59, 69.
void CharaWnd::FrameCell(const IntRect& r, std::int32_t width) {
  if (!ContentSurface().HasDC()) return;
  for (std::int32_t i = 0; i < width; ++i) {
    ContentSurface().dc->FrameRect(
        ToPlatformRect({r.left + i, r.top + i, r.right - i, r.bottom - i}), kDropColour);
  }
}

void CharaWnd::ShowDropHighlight(std::int32_t x, std::int32_t y, UnitData* dragged,
                                 CharaWnd& source) {
  // Another power's roster shows no highlight, except in the hero phase when the dragged unit
  // belongs to that same power.
  if (spot == nullptr || data_ == nullptr) return;
  if (spot->GetPower() != data_->playerPower) {
    const bool heroMove =
        dragged != nullptr && InHeroPhase() && spot->GetPower() == dragged->GetPower();
    if (!heroMove) return;
  }
  if (cellCount == 0) {
    Refresh(true);
    dropHighlightCell = Unset;
    return;
  }
  const IntPoint p = ScreenToContent(x, y);
  const std::int32_t cell = p.x == kNoPoint ? -1 : CellAt(p.x, p.y, false, true);
  // Between cells the last highlight stays, and on the same cell nothing is redrawn, which saves a
  // full Refresh on each move.
  if (cell < 0 || cell == dropHighlightCell) return;
  const IntRect r = CellRect(cell);
  UnitData* held = cellUnits[static_cast<std::size_t>(cell)];
  const bool leaderCell = cell % Shared().member == 0;
  if (dragged == nullptr) {
    // Refresh(false) repaints the roster and so wipes the previous frame; the new one is drawn
    // over it, and the Redraw at the end shows both steps at once.
    Refresh(false);
    FrameCell(r, 1);
    FrameCell({r.left - 4, r.top - 4, r.right + 4, r.bottom + 4}, 1);
  } else if (held == nullptr) {
    Refresh(false);
    FrameCell(r, 2);
  } else if (leaderCell) {
    Refresh(false);
    const auto& list = held->members;
    // A leader who already has the dragged unit among his members gets a full frame. Otherwise a
    // bar 6 pixels high along the top edge, reaching 16 pixels past the cell, marks the drop.
    if (std::find(list.begin(), list.end(), dragged->id) != list.end()) {
      FrameCell(r, 2);
    } else {
      FrameCell({r.left, r.top, r.right + 16, r.top + 6}, 2);
    }
  } else if (&source == this && !dragged->troopLeader) {
    Refresh(false);
    FrameCell(r, 2);
  } else {
    // An occupied member cell is no target for a unit from another roster or for a troop leader,
    // so any earlier frame is removed.
    Refresh(true);
    dropHighlightCell = Unset;
    return;
  }
  FrameWnd::Redraw(0, false);
  dropHighlightCell = cell;
}

std::int32_t CharaWnd::Drop(std::int32_t x, std::int32_t y) {
  RosterLinks& links = Links();
  selectionLatched = false;
  const std::int32_t cell = dragCell;
  // Cleared before anything is refreshed: Refresh blanks the chip at dragCell, and OnPress would
  // go on treating calls as moves.
  dragCell = Unset;
  FrameWnd* window = links.FindWindowAt(x, y);
  if (hoveredSpot != nullptr) hoveredSpot->label.alpha = 255;
  hoveredSpot = nullptr;
  WarWnd& war = TheWarWnd();
  const bool warUp = war.IsUp();
  SpotData* source = spot;
  auto* roster = IsCharaWnd(window) ? static_cast<CharaWnd*>(window) : nullptr;
  // The map counts when no window lies under the pointer and the war window is down, so a non-null
  // icon implies both in the branches below.
  Spot* icon = window == nullptr && !warUp ? links.GetSpotAtMouse() : nullptr;
  if (source != nullptr && cell == -1) {
    if (warUp && window == &war) {
      war.AddAllTroops(*source);
    } else if (!warUp && roster != nullptr) {
      roster->DropAllOnRoster(*this, x, y);
    } else if (icon != nullptr && icon->spot != nullptr) {
      std::vector<UnitData*> leaders;
      source->GetTroopLeaders(leaders, false, false);
      DropOnSpot(*icon->spot, leaders, *source);
    }
    // The drop may have emptied the territory. Its button for all units is then not drawn again,
    // in line with DrawHeader.
    if (FrameSurface().HasDC() && editable && !source->members.empty()) {
      FrameSurface().dc->DrawEdge(ToPlatformRect(Shared().allButtonRect),
                                  platform::EdgeKind::Raised);
    }
  } else if (source != nullptr && cell >= 0 && cell < cellCount) {
    const std::int32_t member = Shared().member;
    const std::int32_t column = cell % member;
    UnitData* leader = cellUnits[static_cast<std::size_t>(cell - column)];
    UnitData* unit = cellUnits[static_cast<std::size_t>(cell)];
    if (leader != nullptr && unit != nullptr) {
      if (warUp && window == &war) {
        war.AddTroop(*source, *leader);
      } else if (!warUp && roster != nullptr) {
        // The leader in column 0 passes Unset. Other columns pass their index in the leader's
        // member list, which is one less than the column: column 3 is members[2].
        roster->DropOnRoster(*this, *leader, *unit, column == 0 ? Unset : column - 1, x, y);
      } else if (icon != nullptr && icon->spot != nullptr) {
        DropOnSpot(*icon->spot, {unit}, *source);
      }
    }
  }
  war.Refresh(true);
  war.dropTargetShown = Unset;
  // The list is moved to a local and the field emptied first, so the refreshes below run over a
  // list that no longer belongs to the drag.
  const std::vector<CharaWnd*> touched = std::move(touchedWindows);
  touchedWindows.clear();
  for (CharaWnd* each : touched) {
    each->dropHighlightCell = Unset;
    each->Refresh(true);
  }
  Refresh(true);
  links.CloseStatus();
  links.CloseSecondHiring();
  if (owner != nullptr) owner->RemoveFrontView(&dragPicture);
  talk::PlayEffect(*this, "drop");
  if (!warUp && source != nullptr) MarkUnreachableRosters(*source, false);
  return MouseResult::Handled;
}
