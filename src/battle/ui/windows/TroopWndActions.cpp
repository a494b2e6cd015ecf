// The troop panel's actions: the presses and clicks on its command,
// formation and kind buttons, the retreat, and the hover hints.

#include "battle/ui/windows/TroopWnd.h"

#include <algorithm>

#include "battle/field/objects/FloatingTexts.h"
#include "battle/sides/player/BattleScreenLinks.h"
#include "battle/sides/player/Player.h"
#include "battle/ui/windows/BarDrawing.h"
#include "battle/ui/windows/CorpsWnd.h"
#include "battle/ui/windows/TroopWndParts.h"
#include "battle/units/SkillModes.h"
#include "battle/units/Unit.h"
#include "campaign/select/WindowBits.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "core/image/DibSurface.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "platform/gdi/DrawContext.h"
#include "ui/font/UiFonts.h"
#include "ui/system/HelpWnd.h"
#include "ui/text/TextLayout.h"
#include "world/skill/SkillData.h"

using namespace troop_wnd;  // the panel's own shared parts

namespace {

// The order matches kCommandModes and items 2 to 5, since SetCommand uses one index for both
// arrays.
const char* const kCommandImages[4] = {"t_pfront", "t_pback", "t_pmove", "t_pfix"};

}  // namespace

std::int32_t TroopWnd::ItemAt(std::int32_t x, std::int32_t y) {
  const IntPoint content = ScreenToContent(x, y);
  // While the panel is closed its rect says nothing about the screen, so the header items are
  // tested against kNoPoint instead.
  const IntPoint window =
      IsOpen() ? IntPoint{x - rect.left, y - rect.top} : IntPoint{kNoPoint, kNoPoint};
  // The fixed items are searched even before a redraw has counted them. Right and bottom edges are
  // outside a rectangle, so neighbours that touch do not both match.
  for (std::int32_t item = 0; item < std::max(itemCount, kFirstIcon); ++item) {
    const IntPoint p = item < kFirstIcon ? window : content;
    const IntRect& r = itemRects[static_cast<std::size_t>(item)];
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return item;
  }
  return Unset;
}

// Items 2 upwards act at the press and return Swallowed. The close box and retreat button capture
// the mouse and act in OnClick. Right presses matter just for the skill items, from 10 on.
std::int32_t TroopWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  if (pressedItem != Unset) return MouseResult::Handled;
  const std::int32_t item = ItemAt(x, y);
  if (item == Unset) return MouseResult::NotHandled;
  if (item >= 10) {
    SkillCommand(item, left);
    return MouseResult::Swallowed;
  }
  if (!left) return MouseResult::NotHandled;
  if (item <= 1) {
    if (item == 1 && !retreatShown) return MouseResult::NotHandled;
    pressedItem = item;
    if (platform::DrawContext* dc = SurfaceOf(item))
      dc->DrawEdge(ToRect(itemRects[static_cast<std::size_t>(item)]), platform::EdgeKind::Bump);
    FrameWnd::Redraw();
    return MouseResult::Capture;
  }
  if (item <= 5) {
    SetCommand(item);
  } else {
    // Items 6 to 9 become modes 1 to 4, the reverse of the 5 + mode used in DrawMarks.
    side_->formationMode = item - 5;
    if (platform::DrawContext* dc = SurfaceOf(item)) {
      // Painting all four frames in the fill colour wipes the old mark without redrawing the
      // labels; then the new one is drawn.
      for (std::size_t i = 6; i < 10; ++i) dc->FrameRect(ToRect(itemRects[i]), kButtonFill);
      dc->FrameRect(ToRect(itemRects[static_cast<std::size_t>(item)]), kGreen);
    }
  }
  FrameWnd::Redraw();
  return MouseResult::Swallowed;
}

void TroopWnd::SetCommand(std::int32_t item) {
  const std::int32_t i = item - 2;
  for (Troop* group : side_->GetSelectedTroops()) {
    for (Unit* unit : group->members) {
      // Dead, simple and non-player units keep their mode and show no flying text, even when their
      // troop is selected.
      if (unit->dead || unit->isSimple || !unit->isPlayerUnit) continue;
      unit->SetCommandMode(kCommandModes[i]);
      SpawnFlyText(*unit, kCommandImages[i], true, 0);
      if (!unit->isAuto) unit->UpdateMarkColor(Unset);
    }
  }
  if (platform::DrawContext* dc = SurfaceOf(item)) {
    for (std::size_t k = 2; k < 6; ++k) dc->FrameRect(ToRect(itemRects[k]), kButtonFill);
    dc->FrameRect(ToRect(itemRects[static_cast<std::size_t>(item)]), kYellow);
  }
}

// A left press chooses the record for the living members. A right press depends on its kind: a
// special skill points out the units able to use it, a kind selector is undone, and another skill
// is switched off or on. The stop and default records do the same for both buttons.
void TroopWnd::SkillCommand(std::int32_t item, bool left) {
  SkillData* record = itemSkills[static_cast<std::size_t>(item)];
  if (record == nullptr) return;
  const std::vector<Troop*> groups = side_->GetSelectedTroops();
  const std::vector<Unit*> living = LivingMembers(groups);
  const bool special = record->special > 0;
  if (special && left) {
    for (Unit* unit : living) {
      if (unit->SelectSkillMode(record)) {
        unit->UpdateMarkColor(6);
        SpawnFlyText(*unit, "t_chgskill", true, 0);
      } else {
        unit->UpdateMarkColor(Unset);
      }
    }
    // Choosing a special skill ends here with a full redraw, and the reach circles are cleared
    // although the pointer is still over the icon.
    Redraw(true);
    ClearCircles();
    return;
  }
  const bool modeRecord = IsStopSkills(record) || IsDefaultSelector(record);
  for (Unit* unit : living) {
    if (special) {
      // A right press on a special skill changes no choice; it marks the units that can use it and
      // scrolls to them.
      if (!unit->CanUseSkill(record)) continue;
      SpawnFlyText(*unit, "t_sphas", true, 0);
      unit->UpdateMarkColor(6);
      // Half the screen is taken from the unit's middle to centre it: on a screen 640 wide, a unit
      // at 1000 that is 64 wide scrolls to 1000 + 32 - 320 = 712.
      side_->ScrollTo(unit->rect.left + unit->Width() / 2 - ScreenWidth / 2,
                      unit->rect.top + unit->Height() / 2 - ScreenHeight / 2);
    } else if (modeRecord) {
      unit->SelectSkillMode(record);
      unit->UpdateMarkColor(Unset);
      SpawnFlyText(*unit, IsStopSkills(record) ? "t_stopskill" : "t_defskill", true, 0);
    } else if (left) {
      if (unit->SelectSkillMode(record)) {
        SpawnFlyText(*unit, "t_chgskill", true, 0);
        unit->UpdateMarkColor(6);
      } else {
        unit->UpdateMarkColor(Unset);
      }
    } else if (IsKindSelector(record)) {
      // Units that have chosen something else are left alone, so undoing one kind does not disturb
      // their orders.
      if (unit->chosenSkill != record) continue;
      unit->ResetSkillList();
      SpawnFlyText(*unit, "t_defskill", true, 0);
      unit->UpdateMarkColor(6);
    } else if (unit->ToggleSkillDisabled(record)) {
      // The set is read after the toggle, so the text tells the new state: found in it means the
      // skill has just been disabled.
      SpawnFlyText(*unit, unit->disabledSkills.count(record) != 0 ? "t_disskill" : "t_chgskill",
                   true, 0);
      unit->UpdateMarkColor(6);
    }
  }
  if (IsOpen(true)) {
    if (!side_->HasSelection()) {
      Close(true);
    } else {
      Redraw(true);
    }
  }
}

std::int32_t TroopWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedItem == Unset) return 0;
  const std::int32_t item = pressedItem;
  // Cleared first, because Update below would otherwise treat the item as still held.
  pressedItem = Unset;
  if (platform::DrawContext* dc = SurfaceOf(item))
    dc->DrawEdge(ToRect(itemRects[static_cast<std::size_t>(item)]), platform::EdgeKind::Raised);
  FrameWnd::Redraw();
  if (item == 0) {
    side_->ClearTroopSelection();
    side_->selectionTroop.SetSelected(false);
    side_->selectionTroop.ReleaseMembers();
    side_->selectionTroop.ClearDestinations();
    side_->shotTargetFlag.Hide();
    // The corps bar's frames are refreshed for the emptied selection first; Update then finds
    // nothing selected and closes this panel.
    TheCorpsWnd().DrawSelectionFrames(true);
    Update();
    if (side_->BattleScreen().IsLifeListOpen()) side_->BattleScreen().RefreshLifeList();
    return MouseResult::Handled;
  }
  // OnPress stores just items 0 and 1 in pressedItem, so this is the retreat button. Releasing
  // outside it cancels, and releasing on it merely opens the question.
  const IntPoint p{x - rect.left, y - rect.top};
  const IntRect& r = itemRects[1];
  if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
    side_->OpenDialog(TheTexts().retreatQuestion, {}, "retreat_ok", 2, 50);
  }
  return MouseResult::Handled;
}

bool TroopWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t item = ItemAt(x, y);
  if (item == Unset) {
    // Moving onto a bare part of the panel counts as leaving, so the hint and circles go at once.
    OnLeave();
    return false;
  }
  if (item == hoveredItem) return false;
  hoveredItem = item;
  const Texts& texts = TheTexts();
  HelpWnd& help = TheHelpWnd();
  if (item == 0) {
    help.ShowText(texts.close);
  } else if (item == 1) {
    help.ShowText(texts.retreat);
  } else if (item < 6) {
    help.ShowText(texts.commandHints[static_cast<std::size_t>(item - 2)]);
  } else if (item < 10) {
    help.ShowText(texts.formationHints[static_cast<std::size_t>(item - 6)]);
  } else if (item < kFirstIcon) {
    help.ShowText(texts.kindHints[static_cast<std::size_t>(item - 10)]);
  } else {
    SkillData* skill = itemSkills[static_cast<std::size_t>(item)];
    help.ShowText(skill->GetHelpText(nullptr));
    // Moving straight from one icon to the next does not pass through OnLeave, so the previous
    // skill's circles are removed here before new ones are added.
    rangeCircles.Clear();
    const CircleSkill reach{skill->check, skill->func == SkillKind::Missile, skill->special > 0};
    for (Unit* unit : LivingMembers(side_->GetSelectedTroops())) {
      // Units acting on their own get no circle, in line with Redraw, which takes no icons from
      // them.
      if (!unit->isAuto && unit->CanUseSkill(skill)) rangeCircles.AddCircle(*unit, reach);
    }
  }
  return true;
}

void TroopWnd::ClearCircles() {
  rangeCircles.Clear();
}

bool TroopWnd::OnLeave() {
  // The help window is shared with other panels, so it is closed just when this panel has an item
  // hovered.
  if (hoveredItem != Unset) {
    hoveredItem = Unset;
    TheHelpWnd().Close(true);
    ClearCircles();
  }
  return false;
}
