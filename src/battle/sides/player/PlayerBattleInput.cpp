// The player's hand on the battle field when no window took the mouse:
// selecting troops and units by click, drag and keys, ordering moves with a
// facing, recording a formation, the lock-on point, the wheel and keys,
// the pause and, while paused, the unit under the cursor.

#include <algorithm>
#include <cmath>

#include "battle/field/input/NewGameMouse.h"
#include "battle/field/stage/ChipDefinitions.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/player/BattleScreenLinks.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/units/StaticUnit.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitWorld.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameMouse.h"
#include "core/view/GameView.h"
#include "world/unit/UnitData.h"

namespace {

// Null when there is no window or its input reader is of another type; the key helpers below then
// answer that no key is down.
NewGameMouse* Reader(GameWindow* window) {
  return window != nullptr ? dynamic_cast<NewGameMouse*>(window->mouse) : nullptr;
}

// Counts a held key as well as a fresh press, and clears both flags so that a later check of the
// same key does not act on it again.
bool TakeKey(GameWindow* window, NewGameMouse::KeyIndex key) {
  NewGameMouse* mouse = Reader(window);
  if (mouse == nullptr || (mouse->held[key] == 0 && mouse->pressed[key] == 0)) return false;
  mouse->held[key] = mouse->pressed[key] = 0;
  return true;
}

// Takes a fresh press alone: a key merely held down answers false and keeps its held flag, so one
// press gives one action.
bool TakePressedKey(GameWindow* window, NewGameMouse::KeyIndex key) {
  NewGameMouse* mouse = Reader(window);
  if (mouse == nullptr || mouse->pressed[key] == 0) return false;
  mouse->held[key] = mouse->pressed[key] = 0;
  return true;
}

void ConsumeLeft(GameMouse& mouse) {
  mouse.leftHeld = mouse.leftPressed = mouse.leftDoubleClick = 0;
}

void ConsumeRight(GameMouse& mouse) {
  mouse.rightHeld = mouse.rightPressed = mouse.rightDoubleClick = 0;
}

// The middle of the rectangle's bottom edge, from which facings and formation distances are
// measured. The halving drops the fraction: left 100 and width 33 give x 116.
IntPoint FootPoint(const Unit& unit) {
  return {unit.rect.left + unit.Width() / 2, unit.rect.bottom};
}

}  // namespace

// Both sides must stay below 8, so 7 by 7 is a click and 8 by 0 is a selection. Callers pass
// sorted corners, since a negative size would count as a click.
bool IsSelectionClick(std::int32_t width, std::int32_t height) {
  return width < 8 && height < 8;
}

// The handlers run in a fixed order and the first to take the input ends the frame's work. The
// commander acts before them, so scrolling does not hold up the troops it leads. Without troops
// the mouse buttons select and order nothing, while hover and keys still work.
void Player::HandleBattleInput() {
  if (mouse == nullptr) return;
  // The own side's commander leads the troops that act on their own
  // (automatic units, troops under computer control).
  if (!root.task.IsLocked() && !root.task.paused) Enemy::Act();
  if (DragScroll()) return;
  // While the view moves at the screen's edge, a selection drag must still follow the pointer and
  // end when the button is released; hover, orders and keys wait until the scrolling stops.
  if (EdgeScroll()) {
    if (!troops.empty()) {
      if (LeftDown() && dragStartX != Unset) {
        UpdateSelectionRect();
      } else if (!LeftDown()) {
        FinishSelection();
      }
    }
    return;
  }
  if (flow_->Battle().takesPart) {
    battleScreen_->CutSpeechShort(mouseMapX, mouseMapY, root.task.paused);
  }
  HandleBattleHover();
  if (!troops.empty()) {
    if (SelectAllOnBothButtons() || HandleBattleLeftButton() || HandleBattleRightButton()) return;
  }
  HandleBattleKeys();
}

// Relies on the caller having checked that the mouse exists. Space or the middle button merely
// raises the pause request here; the unit display below needs a game that is already paused.
void Player::HandleBattleHover() {
  if (mouse->spaceHeld != 0 || mouse->spacePressed != 0) {
    mouse->spaceHeld = mouse->spacePressed = 0;
    pauseRequested = true;
  } else if (mouse->middleHeld != 0 || mouse->middlePressed != 0) {
    mouse->middleHeld = mouse->middlePressed = 0;
    pauseRequested = true;
  }
  if (!root.task.paused) return;

  // In battle lastMark serves as the hover's picture flag: Unset means no picture has been asked
  // for, 0 that one has. It is reset together with the remembered unit, so the next unit gets its
  // picture again.
  const auto forget = [this] {
    hoverUnit_ = nullptr;
    battleScreen_->CloseUnitStatus();
    lastMark = Unset;
    battleScreen_->RetractPictureCutin();
  };
  if (mouseOverWindow) {
    forget();
    return;
  }
  Unit* unit = GetUnitAtMouse();
  if (unit != nullptr && !unit->isStatic &&
      !(unit->viewFilter != 0 && battleScreen_->IsHiddenByFog(*unit))) {
    // With full-body pictures another unit's picture takes the place.
    if (unit != hoverUnit_ && flow_->ContextString("fullbody_detail", "off") == "on") {
      battleScreen_->RetractPictureCutin();
      lastMark = Unset;
    }
    hoverUnit_ = unit;
    // The picture is requested once per hover. If something else closes it, lastMark is still 0
    // and it stays away until the pointer leaves the unit or, with full-body pictures on, reaches
    // another one.
    if (!battleScreen_->IsPictureCutinShown() && lastMark == Unset) {
      battleScreen_->ShowRecordPicture(*unit);
      lastMark = 0;
    }
    unit->UpdateLifeBar(true);
    battleScreen_->OpenUnitStatus(*unit);
  } else {
    forget();
  }
  ShowDungeonItemText();
}

bool Player::HandleBattleKeys() {
  // One zoom tick a turn or key (StepZoom then moves the camera there in
  // steps of kZoomStep): turning toward the user or Down zooms out.
  if (wheelDelta != 0) {
    // The sign alone counts: a large wheel delta in one frame still gives a single tick.
    ZoomBy(wheelDelta > 0 ? -ZoomTick : ZoomTick);
    return true;
  }
  if (TakeKey(gameWindow, NewGameMouse::kUp)) {
    ZoomBy(-ZoomTick);
    return true;
  }
  if (TakeKey(gameWindow, NewGameMouse::kDown)) {
    ZoomBy(ZoomTick);
    return true;
  }
  if (TakeKey(gameWindow, NewGameMouse::kZ)) {
    // The key is used up even when the speed may not change. The frame rate is switched directly
    // as a fallback, when the battle screen did not handle the toggle itself: 25 becomes 100, and
    // a rate other than 25 becomes 25.
    const bool canChange =
        flow_->IsBattleRunning() && !root.task.IsLocked() && !flow_->IsMessageWaiting();
    if (!battleScreen_->ToggleGameSpeed(canChange) && canChange) {
      root.task.SetFps(root.task.FrameRate() == 25 ? 100 : 25);
    }
    return true;
  }
  // Zoom and speed above work for a mere onlooker too; the commands below need a power of the
  // player's.
  if (power == nullptr) return false;
  if (TakeKey(gameWindow, NewGameMouse::kX)) {
    for (Unit* unit : units) {
      if (unit->dead || unit->isSimple || !unit->isPlayerUnit) continue;
      unit->commandMode = 2;
      unit->PopWaypoint(true);
      unit->UpdateMarkColor(Unset);
    }
    return true;
  }
  if (TakeKey(gameWindow, NewGameMouse::kC)) {
    SelectAllTroops(0);
    return true;
  }
  for (std::int32_t n = 0; n < 4; ++n) {
    // Counts on k1 to k4 being consecutive key indices. With several numbers down, the lowest
    // wins.
    if (TakeKey(gameWindow, static_cast<NewGameMouse::KeyIndex>(NewGameMouse::k1 + n))) {
      TheWindowTable().Battle().SelectGroup(n);
      return true;
    }
  }
  const bool a = TakeKey(gameWindow, NewGameMouse::kA);
  const bool s = !a && TakeKey(gameWindow, NewGameMouse::kS);
  if (a || s) {
    // A wins over S, and an S held at the same time is used up with it.
    if (a) TakeKey(gameWindow, NewGameMouse::kS);
    const BattleScreenWindows& windows = TheWindowTable().Battle();
    if (windows.CorpsSelectsTroops()) {
      // A asks for filter 1 and S for 2; leaving out the player's own unit adds 4, making 5 or 6.
      SelectAllTroops((a ? 1 : 2) | (windows.CorpsExcludesPlayerUnits() ? 4 : 0));
    } else {
      ClearTroopSelection();
      ClearUnitSelection();
      for (Troop* troop : troops) {
        if (!troop->IsLeaderPlayerControlled()) continue;
        for (Unit* unit : troop->members) {
          if (unit->dead || unit->data == nullptr) continue;
          // In this mode single units are picked across the troops: A takes those whose front-line
          // flag is set, S those without it.
          if (unit->data->frontLine == a) SelectUnit(unit);
        }
      }
      RefreshSelectionViews();
    }
  }
  return true;
}

// A drag already begun with either button blocks this, so pressing the second button in mid-drag
// does not replace the selection.
bool Player::SelectAllOnBothButtons() {
  if (dragStartX != Unset || orderDragging) return false;
  if (!LeftDown() || !RightDown()) return false;
  SelectAllTroops(0);
  return true;
}

// The first frame notes the cursor and the view's origin, and later frames place the view from
// these. With the origin at 400 and the cursor moved from 300 to 250, the view goes to 450, so the
// ground follows the hand. Screen coordinates are needed because map coordinates shift with the
// view. Letting go forgets the start.
bool Player::DragScroll() {
  if (mouse == nullptr) return false;
  if (dragStartX == Unset && !orderDragging && keys_->CtrlOrShift() && RightDown()) {
    if (panStartScreenX == Unset) {
      panStartScreenX = mouseScreenX;
      panStartScreenY = mouseScreenY;
      panStartScrollX = gameWindow->screen.left;
      panStartScrollY = gameWindow->screen.top;
    } else {
      JumpTo(panStartScrollX + (panStartScreenX - mouseScreenX),
             panStartScrollY + (panStartScreenY - mouseScreenY));
    }
    edgeScrollArmed = false;
    return true;
  }
  panStartScreenX = panStartScreenY = panStartScrollX = panStartScrollY = Unset;
  return false;
}

// An Unset dragStartX is what tells the other handlers that no selection drag is under way.
void Player::EndDrag() {
  selectedRect.Hide();
  dragStartX = dragStartY = Unset;
}

// The order of the checks matters: a double click starts a drag for single units, a released
// button finishes the drag, a held one stretches it, and only then does a fresh press count.
// Returning false lets the right button have its turn.
bool Player::HandleBattleLeftButton() {
  if (orderDragging) return false;
  const auto startDrag = [this](bool green) {
    dragStartX = mouseMapX;
    dragStartY = mouseMapY;
    selectedRect.green = green;
    selectedRect.Show(mouseMapX, mouseMapY, 0, 0);
  };
  if (mouse->leftDoubleClick != 0 && dragStartX == Unset) {
    selectPending = true;
    startDrag(false);
    // The first click of the pair may already have sent the selection here, so its destinations
    // and the flag are withdrawn.
    ClearSelectionDestinations();
    shotTargetFlag.Hide();
    return true;
  }
  if (!LeftDown()) return FinishSelection();
  if (dragStartX != Unset) return UpdateSelectionRect();
  // A button held without a fresh press and without a drag starts nothing, so a press used up
  // elsewhere cannot begin a rectangle late.
  if (mouse->leftPressed == 0) return false;

  selectPending = false;
  Unit* unit = GetUnitAtMouse();
  if (unit != nullptr && IsSelectableUnit(*unit)) {
    // Ctrl or Shift adds to the units already chosen. The troop selection goes either way, as
    // units and whole troops are not selected together.
    if (!keys_->CtrlOrShift()) ClearUnitSelection();
    ClearTroopSelection();
    SelectUnit(unit);
    RefreshSelectionViews();
    ConsumeLeft(*mouse);
    return true;
  }
  startDrag(true);
  // With something selected the same click would be a move order, so breaking a gate is left to a
  // press with no selection.
  if (!attacking && flow_->IsOwnDefence(power) && !HasSelection()) {
    if (GameModel* model = gameWindow->model) {
      const IntRect point{mouseMapX, mouseMapY, mouseMapX + 1, mouseMapY + 1};
      for (Unit* hit : FindUnitsAt(*model, point)) {
        auto* object = dynamic_cast<StaticUnit*>(hit);
        if (object == nullptr || object->imageRecord.type != ObjectType::Break2) continue;
        // A gate already open stays as its broken picture under the pointer:
        // only the one that breaks now makes the sound.
        if (object->IsBroken()) continue;
        object->Vanish();
        root.PlaySe("break", nullptr);
      }
    }
  }
  return true;
}

bool Player::UpdateSelectionRect() {
  if (dragStartX == Unset) {
    dragStartX = mouseMapX;
    dragStartY = mouseMapY;
    selectedRect.Show(mouseMapX, mouseMapY, 0, 0);
    return true;
  }
  // Sorting the corners allows dragging in any direction. The start is kept in map coordinates, so
  // it stays on its ground while the view scrolls.
  selectedRect.Show(std::min(dragStartX, mouseMapX), std::min(dragStartY, mouseMapY),
                    std::max(dragStartX, mouseMapX), std::max(dragStartY, mouseMapY));
  return true;
}

bool Player::FinishSelection() {
  if (dragStartX == Unset) {
    selectPending = false;
    return false;
  }
  const IntRect area{std::min(dragStartX, mouseMapX), std::min(dragStartY, mouseMapY),
                     std::max(dragStartX, mouseMapX), std::max(dragStartY, mouseMapY)};
  // From 100, 100 to 105, 103 is 5 by 3 and counts as a click, which orders a move; reaching x 108
  // makes it a selection. After a double click, a click clears the destinations instead.
  if (IsSelectionClick(area.right - area.left, area.bottom - area.top)) {
    EndDrag();
    if (selectPending) {
      ClearSelectionDestinations();
    } else if (HasSelection()) {
      if (!selectionTroop.members.empty()) {
        selectionTroop.SetDestination(mouseMapX, mouseMapY);
      } else {
        for (Troop* troop : selectedTroops) troop->SetDestination(mouseMapX, mouseMapY);
      }
      shotTargetFlag.Show(mouseMapX, mouseMapY);
    }
    selectPending = false;
    return true;
  }

  std::vector<Unit*> candidates;
  if (GameModel* model = gameWindow->model) {
    for (Unit* unit : FindUnitsAt(*model, area)) {
      if (!unit->isStatic && !unit->dead && unit->side != nullptr &&
          unit->side->SideNumber() == 1) {
        candidates.push_back(unit);
      }
    }
  }
  // A drag after a double click gathers single units, a plain one whole troops. Each drops the
  // other kind of selection, and without Ctrl or Shift its own kind too, so an empty rectangle
  // deselects.
  if (selectPending) {
    if (!keys_->CtrlOrShift()) ClearUnitSelection();
    ClearTroopSelection();
    for (Unit* unit : candidates) {
      if (IsSelectableUnit(*unit)) SelectUnit(unit);
    }
    SortSelectionMembers();
  } else {
    if (!keys_->CtrlOrShift()) ClearTroopSelection();
    ClearUnitSelection();
    for (Unit* unit : candidates) {
      if (!IsSelectableUnit(*unit)) continue;
      // One selectable unit inside the rectangle brings in its whole troop, provided the leader is
      // a player unit.
      const Unit* leader = unit->troop->GetLeader();
      if (leader != nullptr && !leader->isSimple && leader->isPlayerUnit)
        AddTroopToSelection(unit->troop);
    }
  }
  RefreshSelectionViews();
  EndDrag();
  selectPending = false;
  return true;
}

// An order runs over several frames: the press fixes the destination, holding turns the arrow, and
// the release gives the order with the arrow's angle as facing.
bool Player::HandleBattleRightButton() {
  if (dragStartX != Unset) return false;
  if (!RightDown()) {
    if (!orderDragging) return false;
    orderDragging = false;
    pathArrow.Hide();
    if (!selectionTroop.members.empty()) {
      // The arrow is hidden by now, yet its start and angle are still read, so Hide must leave
      // them as they are.
      formationAngle = pathArrow.GetAngle();
      const IntPoint ground =
          TheUnitWorld().stage != nullptr
              ? TheUnitWorld().stage->ElevatePoint(pathArrow.startX, pathArrow.startY, true)
              : IntPoint{pathArrow.startX, pathArrow.startY};
      selectionTroop.MoveInFormation(ground.x, ground.y, false, true, formationAngle);
    } else if (!selectedTroops.empty()) {
      formationAngle = pathArrow.GetAngle();
      PlaceFormation(pathArrow.startX, pathArrow.startY, formationAngle);
    }
    return true;
  }
  if (!orderDragging) {
    DropAutoFromSelection();
    const Unit* first = nullptr;
    if (!selectionTroop.members.empty()) {
      first = selectionTroop.FirstLiving();
    } else if (!selectedTroops.empty()) {
      first = selectedTroops.front()->FirstLiving();
    }
    if (first == nullptr) {
      ConsumeRight(*mouse);
      return true;
    }
    orderDragging = true;
    pathArrow.startX = pathArrow.endX = mouseMapX;
    pathArrow.startY = pathArrow.endY = mouseMapY;
    // A first facing from the pointer and the first living unit's foot point; the arrow's angle
    // replaces it on release.
    formationAngle = FacingToward(formationAngle, {mouseMapX, mouseMapY}, FootPoint(*first));
    if (!pathArrow.shown) pathArrow.Show(mouseMapX, mouseMapY, mouseMapX, mouseMapY, false);
    // False lets the keys still be handled in the frame that starts the drag; later frames answer
    // true.
    return false;
  }
  // The selection can empty while the button is held; the order is then dropped.
  if (!HasSelection()) {
    orderDragging = false;
    pathArrow.Hide();
    ConsumeRight(*mouse);
    return true;
  }
  pathArrow.Show(pathArrow.startX, pathArrow.startY, mouseMapX, mouseMapY,
                 keys_->CtrlOrShift() || LeftDown());
  bool record = false;
  // No early exit, so several number keys pressed together are all used up and record once. The
  // true answer afterwards keeps them from selecting groups.
  for (std::int32_t n = 0; n < 4; ++n) {
    if (TakePressedKey(gameWindow, static_cast<NewGameMouse::KeyIndex>(NewGameMouse::k1 + n)))
      record = true;
  }
  if (record) RecordFormation();
  return true;
}

// Stores where the selected units stand around the pointer, as a distance and an angle relative to
// the arrow, so the pattern can be laid out again under another facing. A foot point at 130, 140
// with the pointer at 100, 100 gives distance 50.
void Player::RecordFormation() {
  formationAngle = pathArrow.GetAngle();
  bool any = false;
  for (Unit* unit : units) {
    if (unit->dead) continue;
    Troop* troop = unit->troop;
    if (!unit->selected && (troop == nullptr || !troop->selected)) continue;
    // Units without a troop, or whose leader is automatic or out of control, are not recorded.
    if (troop == nullptr || troop->IsLeaderAuto() || troop->IsLeaderUncontrollable()) continue;
    const IntPoint foot = FootPoint(*unit);
    const double distance = std::hypot(static_cast<double>(foot.x) - mouseMapX,
                                       static_cast<double>(foot.y) - mouseMapY);
    const double angle = FacingToward(kPi, foot, {mouseMapX, mouseMapY}) - formationAngle;
    const auto it =
        std::find_if(formationOffsets.begin(), formationOffsets.end(),
                     [unit](const FormationOffset& entry) { return entry.unit == unit; });
    // A unit recorded before is updated in place and keeps its position in the list; entries of
    // units not selected now remain.
    if (it != formationOffsets.end()) {
      it->distance = distance;
      it->angle = angle;
    } else {
      formationOffsets.push_back({unit, distance, angle});
    }
    SpawnFormationFlash(gameWindow, foot.x, foot.y);
    any = true;
  }
  if (any) {
    root.PlaySe("decide2", nullptr);
    root.PlaySe("decide3", nullptr);
  }
}
