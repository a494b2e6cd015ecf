/*
 * Runs the bar of selection buttons at the bottom left of the battle screen: three fixed ones for
 * everyone, the front line and the rear line, then one per troop or per unit. Attach ties it to a
 * side, Build chooses the mode, fills the buttons and paints their pictures, and Open adds the
 * selection frames and shows the bar. Presses change the selection held by the side, not a copy
 * kept here, and DrawSelectionFrames reads it back from there. The pressed button and the press
 * kind carry a press over to OnClick, where it ends.
 */
#include "battle/ui/windows/CorpsWnd.h"

#include <algorithm>

#include "battle/sides/player/BattleScreenLinks.h"
#include "battle/sides/player/Player.h"
#include "battle/ui/windows/BarDrawing.h"
#include "battle/units/Unit.h"
#include "campaign/select/WindowBits.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "core/image/DibSurface.h"
#include "core/loop/Options.h"
#include "ui/system/HelpWnd.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::uint32_t kButtonFrame = 0xC80000;    // RGB(0, 0, 200)
constexpr std::uint32_t kSelectedFrame = 0xFFFF00;  // RGB(0, 255, 255)
constexpr std::uint32_t kSelectedUnit = 0x00FFFF;   // RGB(255, 255, 0)
constexpr std::uint32_t kBeatenPen = 0x0000FF;      // RGB(255, 0, 0)
constexpr std::uint32_t kVanguardFill = 0x000080;   // RGB(128, 0, 0)
constexpr std::uint32_t kRearGuardFill = 0x800000;  // RGB(0, 0, 128)

struct Hints {
  std::string all, allExcluding, front, frontExcluding, back, backExcluding, troop;
};

const Hints& TheHints() {
  static const Hints hints{
      Sjis("左クリックで全部隊を選択します\n（左右同時クリック、Ｃキーでも全選択できます）\n右ク"
           "リックで、ライフウィンドウとミニマップを表示／非表示します"),
      Sjis("左クリックで「プレイヤー以外の全部隊」を選択します\nプレイヤーユニットは選択されま"
           "せん\n（左右同時クリック、Ｃキーでも全選択できます）\n右クリックで、ライフウィンドウ"
           "とミニマップを表示／非表示します"),
      Sjis("前衛部隊を選択します（Ａキー）"),
      Sjis("前衛部隊を選択します（Ａキー）\nプレイヤーユニットは選択されません"),
      Sjis("後衛部隊を選択します（Ｓキー）"),
      Sjis("後衛部隊を選択します（Ｓキー）\nプレイヤーユニットは選択されません"),
      Sjis("左クリックで各部隊を選択します\n再度左クリックでその部隊の位置に画面が移動します\n"
           "右クリックで選択状態を反転します"),
  };
  return hints;
}

// A troop gets a button only through its leader: one without a leader, with a simple one or with
// one that is not a player unit is passed over.
bool Eligible(const Troop* troop) {
  const Unit* leader = troop->GetLeader();
  return leader != nullptr && !leader->isSimple && leader->isPlayerUnit;
}

// A unit without data counts as rear line, so the rear button picks it up.
bool CorpsFrontLine(const Unit* unit) {
  return unit->data != nullptr && unit->data->frontLine;
}

}  // namespace

CorpsWnd& TheCorpsWnd() {
  static CorpsWnd window;
  return window;
}

IntRect CorpsWnd::ButtonRect(std::int32_t index) {
  switch (index) {
    case 0:
      return {4, 4, 36, 36};
    case 1:
      return {40, 4, 72, 20};
    case 2:
      return {40, 21, 72, 36};
    default: {
      // Index 3 gives x = 4 + 36 * 2 = 76, four pixels after the two half-height buttons that
      // share the column from 40 to 72.
      const std::int32_t x = 4 + 36 * (index - 1);
      return {x, 4, x + 32, 36};
    }
  }
}

void CorpsWnd::Setup() {
  skinName = "corps";
  FrameWnd::Setup(kTiled, 1, 960, kHeight, 960, kHeight, 0, 128, false, false);
}

void CorpsWnd::Attach(Player* side, GameWindow* newOwner) {
  // Everything tied to the former side is reset, so no button points at its troops or units. The
  // bar has just the fixed buttons until Build runs.
  FrameWnd::Attach(newOwner, side);
  side_ = side;
  pressedButton = hoveredButton = Unset;
  pressKind = 0;
  troopMode = true;
  buttonTroops.fill(nullptr);
  buttonUnits.fill(nullptr);
  buttonCount = kFixedButtons;
}

void CorpsWnd::Build(bool skipEnded) {
  if (side_ == nullptr) return;
  const BattleFacts facts = side_->Flow().Battle();
  const bool heroTakesPart = side_->attacking ? facts.heroAttacks : facts.heroDefends;
  // Buttons stand for single units in a dungeon, or when the player has a hero but no power and
  // that hero stays out of a battle of armies on this side. In all other cases they stand for
  // troops.
  troopMode = !facts.dungeon && (side_->Flow().HasPlayerPower() || !side_->Flow().HasHero() ||
                                 !facts.hasArmies || heroTakesPart);
  buttonTroops.fill(nullptr);
  buttonUnits.fill(nullptr);
  buttonCount = kFixedButtons;
  if (troopMode) {
    for (Troop* troop : side_->troops) {
      if (buttonCount >= kMaxButtons) break;
      // With skipEnded false a beaten troop keeps its button, and DrawSelectionFrames crosses it
      // out.
      if (!Eligible(troop) || (skipEnded && troop->ended)) continue;
      buttonTroops[static_cast<std::size_t>(buttonCount++)] = troop;
    }
  } else {
    // Unit mode shows the members of the first eligible troop alone. Dead members are not filtered
    // out; they keep their place and get a cross.
    const auto first = std::find_if(side_->troops.begin(), side_->troops.end(), &Eligible);
    if (first != side_->troops.end()) {
      for (Unit* unit : (*first)->members) {
        if (buttonCount >= kMaxButtons) break;
        buttonUnits[static_cast<std::size_t>(buttonCount++)] = unit;
      }
    }
  }
  for (std::int32_t i = 0; i < kMaxButtons; ++i)
    buttonRects[static_cast<std::size_t>(i)] = ButtonRect(i);
  const std::int32_t width = WidthFor(buttonCount);
  // The resize comes before the drawing, which needs a surface of the new width.
  Resize(width, width, kHeight, kHeight);

  if (ContentSurface().HasDC()) {
    platform::DrawContext& dc = *ContentSurface().dc;
    FillRectColor(kWindowKeyColour, dc, contentSizeRect);
    // The result is not used: if the image is missing, this button shows its raised edge without a
    // fill, unlike the two next to it.
    DrawBarImage(dc, buttonRects[0], "alltp", "alltp.png");
    dc.DrawEdge(ToRect(buttonRects[0]), platform::EdgeKind::Raised);
    DrawBarButton(dc, buttonRects[1], "alltp_f", kVanguardFill);
    DrawBarButton(dc, buttonRects[2], "alltp_b", kRearGuardFill);
    for (std::int32_t i = kFixedButtons; i < buttonCount; ++i) {
      const Troop* troop = buttonTroops[static_cast<std::size_t>(i)];
      const Unit* unit = troopMode ? (troop != nullptr ? troop->GetLeader() : nullptr)
                                   : buttonUnits[static_cast<std::size_t>(i)];
      if (unit != nullptr && unit->data != nullptr)
        DrawChipInArea(dc, unit->data->GetImage(true), buttonRects[static_cast<std::size_t>(i)],
                       32);
    }
  }
  // One troop with an automatic leader is enough to set this, whether or not that troop has a
  // button. It adds the 4 to the flags of SelectAllTroops and picks the hints that mention the
  // exclusion.
  excludePlayerUnits = std::any_of(side_->troops.begin(), side_->troops.end(), [](Troop* troop) {
    const Unit* leader = troop->GetLeader();
    return leader != nullptr && leader->isAuto;
  });
}

void CorpsWnd::Open() {
  // The frames go into the surface first, so both paths below show the current selection.
  DrawSelectionFrames(false);
  if (IsOpen()) {
    FrameWnd::Redraw(0, true);
    return;
  }
  const std::int32_t w = windowRect.right, h = windowRect.bottom;
  rect = {0, ScreenHeight - h, w, ScreenHeight};
  restingRect = rect;
  FrameWnd::Open(nullptr);
}

void CorpsWnd::DrawSelectionFrames(bool redraw) {
  if (side_ == nullptr || !ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  // Plain frames go over every troop or unit button first. The pictures are not repainted here, so
  // this is what removes the highlight of a button no longer selected.
  for (std::int32_t i = kFixedButtons; i < buttonCount; ++i)
    FrameTwice(dc, buttonRects[static_cast<std::size_t>(i)], kButtonFrame);
  const std::vector<Troop*> selected = side_->GetSelectedTroops();
  if (troopMode) {
    for (std::int32_t i = kFixedButtons; i < buttonCount; ++i) {
      const Troop* troop = buttonTroops[static_cast<std::size_t>(i)];
      if (std::find(selected.begin(), selected.end(), troop) != selected.end())
        FrameTwice(dc, buttonRects[static_cast<std::size_t>(i)], kSelectedFrame);
    }
    // Crosses are drawn in a pass of their own after the frames, so they lie on top.
    for (std::int32_t i = kFixedButtons; i < buttonCount; ++i) {
      const Troop* troop = buttonTroops[static_cast<std::size_t>(i)];
      if (troop != nullptr && troop->ended)
        DrawCross(dc, buttonRects[static_cast<std::size_t>(i)], kBeatenPen);
    }
  } else {
    const Troop& units = side_->selectionTroop;
    for (std::int32_t i = kFixedButtons; i < buttonCount; ++i) {
      const Unit* unit = buttonUnits[static_cast<std::size_t>(i)];
      if (unit == nullptr) continue;
      // If single units are picked, each unit's own flag decides and the frame is yellow.
      // Otherwise the members of the first selected troop are framed in the colour used for
      // troops.
      if (!units.members.empty()) {
        if (unit->selected) FrameTwice(dc, buttonRects[static_cast<std::size_t>(i)], kSelectedUnit);
      } else if (!side_->selectedTroops.empty()) {
        const std::vector<Unit*>& members = side_->selectedTroops.front()->members;
        if (std::find(members.begin(), members.end(), unit) != members.end())
          FrameTwice(dc, buttonRects[static_cast<std::size_t>(i)], kSelectedFrame);
      }
    }
    for (std::int32_t i = kFixedButtons; i < buttonCount; ++i) {
      const Unit* unit = buttonUnits[static_cast<std::size_t>(i)];
      if (unit != nullptr && unit->dead)
        DrawCross(dc, buttonRects[static_cast<std::size_t>(i)], kBeatenPen);
    }
  }
  if (redraw) FrameWnd::Redraw();
}

std::int32_t CorpsWnd::ButtonAt(std::int32_t x, std::int32_t y) {
  const IntPoint p = ScreenToContent(x, y);
  // Only the buttons in use are tested. A point in the gap between two buttons, or past the last
  // one, gives Unset.
  for (std::int32_t i = 0; i < buttonCount; ++i) {
    if (Contains(buttonRects[static_cast<std::size_t>(i)], p)) return i;
  }
  return Unset;
}

void CorpsWnd::DrawPressed(std::int32_t button, bool sunken) {
  if (!ContentSurface().HasDC() || button < 0 || button >= buttonCount) return;
  ContentSurface().dc->DrawEdge(ToRect(buttonRects[static_cast<std::size_t>(button)]),
                                sunken ? platform::EdgeKind::Sunken : platform::EdgeKind::Raised);
  FrameWnd::Redraw();
}

void CorpsWnd::SelectLine(bool front) {
  if (troopMode) {
    // The flags are 1 for the front line, 2 for the rear line and 4 to leave out player units: the
    // rear line without them is 2 | 4 = 6.
    side_->SelectAllTroops((front ? 1 : 2) | (excludePlayerUnits ? 4 : 0));
    return;
  }
  // In unit mode the line replaces the old selection, so everything is cleared before the matching
  // living units are added one by one. The views are refreshed once, after the last of them.
  side_->selectionTroop.SetSelected(false);
  side_->ClearUnitSelection();
  side_->ClearTroopSelection();
  for (std::int32_t i = kFixedButtons; i < buttonCount; ++i) {
    Unit* unit = buttonUnits[static_cast<std::size_t>(i)];
    if (unit != nullptr && !unit->dead && CorpsFrontLine(unit) == front) side_->SelectUnit(unit);
  }
  side_->RefreshSelectionViews();
}

std::int32_t CorpsWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  if (side_ == nullptr) return MouseResult::NotHandled;
  // While a fixed button is held, a further press of either mouse button changes nothing.
  if (pressedButton != Unset && pressKind != 0) return MouseResult::Handled;
  const std::int32_t button = ButtonAt(x, y);
  if (button == Unset) return MouseResult::Handled;
  // The button for everyone acts on release, so the press just records which mouse button was
  // used: 1 for left, 2 for right.
  if (button == 0) {
    pressedButton = 0;
    pressKind = left ? 1 : 2;
    DrawPressed(0, true);
    return MouseResult::Capture;
  }
  if (button <= 2) {
    // The line buttons select at once on the press. Kinds 3 and 4 have no action in OnClick, where
    // the release just raises the edge again.
    SelectLine(button == 1);
    pressedButton = button;
    pressKind = button == 1 ? 3 : 4;
    DrawPressed(button, true);
    return MouseResult::Capture;
  }
  // A right press leaves its button recorded until the release. A second press on it in between is
  // ignored, so the troop or unit is not toggled twice.
  if (button == pressedButton) return MouseResult::Handled;
  pressedButton = button;
  if (troopMode) {
    Troop* troop = buttonTroops[static_cast<std::size_t>(button)];
    if (troop == nullptr || troop->ended) {
      pressedButton = Unset;
      return MouseResult::Swallowed;
    }
    if (left) {
      // This must be asked before the selection is cleared below: a left click on a troop already
      // selected also moves the screen to it. A troop with no living unit is not scrolled to.
      if (side_->IsTroopSelected(troop)) {
        if (const Unit* first = troop->FirstLiving())
          side_->ScrollToCenter(first->rect.left + first->Width() / 2,
                                first->rect.top + first->Height() / 2);
      }
      side_->ClearUnitSelection();
      side_->ClearTroopSelection();
      side_->AddTroopToSelection(troop);
      side_->RefreshSelectionViews();
      // The left press is finished here, so the button is forgotten at once. Otherwise the check
      // above would ignore the second click that scrolls.
      pressedButton = Unset;
      return MouseResult::Swallowed;
    }
    side_->ClearUnitSelection();
    // A right press toggles this troop and leaves the other selected troops as they are.
    if (side_->IsTroopSelected(troop)) {
      side_->DeselectTroop(troop);
    } else {
      side_->AddTroopToSelection(troop);
    }
    side_->RefreshSelectionViews();
    return MouseResult::Capture;
  }
  Unit* unit = buttonUnits[static_cast<std::size_t>(button)];
  if (unit == nullptr || unit->dead) {
    pressedButton = Unset;
    return MouseResult::Swallowed;
  }
  if (left) {
    // As with troops, the old state is read before the clearing, and the target is the unit's
    // middle: left 100 and width 32 give x = 116.
    if (unit->selected)
      side_->ScrollToCenter(unit->rect.left + unit->Width() / 2,
                            unit->rect.top + unit->Height() / 2);
    side_->ClearUnitSelection();
    side_->ClearTroopSelection();
    side_->SelectUnit(unit);
    side_->RefreshSelectionViews();
    pressedButton = Unset;
    return MouseResult::Swallowed;
  }
  side_->ClearTroopSelection();
  if (unit->selected) {
    side_->DeselectUnit(unit);
  } else {
    side_->SelectUnit(unit);
  }
  side_->RefreshSelectionViews();
  return MouseResult::Capture;
}

std::int32_t CorpsWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedButton == Unset) return MouseResult::Handled;
  const std::int32_t button = pressedButton;
  pressedButton = Unset;
  // Kind 0 belongs to the troop and unit buttons. They did their work on the press, so there is no
  // edge to raise.
  if (pressKind == 0) return MouseResult::Handled;
  DrawPressed(button, false);
  // Letting go outside the button raises its edge but cancels the action.
  if (ButtonAt(x, y) == button) {
    if (pressKind == 1) {
      side_->SelectAllTroops(excludePlayerUnits ? 4 : 0);
    } else if (pressKind == 2) {
      BattleScreenLinks& screen = side_->BattleScreen();
      screen.ToggleMiniMap();
      // The life list flips by its own flag while the mini map toggles by itself, so the two need
      // not both be open or both closed.
      if (screen.IsLifeListEnabled()) {
        screen.SetLifeListEnabled(false);
        screen.CloseLifeList();
      } else {
        screen.SetLifeListEnabled(true);
        screen.OpenLifeList();
      }
    }
  }
  pressKind = 0;
  return MouseResult::Handled;
}

bool CorpsWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t button = ButtonAt(x, y);
  // A gap between the buttons counts as leaving, which closes the hint while the pointer is still
  // over the bar.
  if (button == Unset) {
    OnLeave();
    return true;
  }
  // Moving about within one button does not show the hint again.
  if (button == hoveredButton) return true;
  hoveredButton = button;
  const Hints& hints = TheHints();
  const std::string* text = &hints.troop;
  if (button == 0) text = excludePlayerUnits ? &hints.allExcluding : &hints.all;
  if (button == 1) text = excludePlayerUnits ? &hints.frontExcluding : &hints.front;
  if (button == 2) text = excludePlayerUnits ? &hints.backExcluding : &hints.back;
  TheHelpWnd().ShowText(*text);
  // If the life list is switched off, it is opened just for the time of the hover, and OnLeave
  // closes it. If it is switched on, neither touches it.
  if (side_ != nullptr && !side_->BattleScreen().IsLifeListEnabled())
    side_->BattleScreen().OpenLifeList();
  return true;
}

bool CorpsWnd::OnLeave() {
  // With no button hovered there is nothing to undo, so a help text or life list opened from
  // elsewhere is not closed by this call.
  if (hoveredButton == Unset) return false;
  hoveredButton = Unset;
  TheHelpWnd().Close(true);
  if (side_ != nullptr && !side_->BattleScreen().IsLifeListEnabled())
    side_->BattleScreen().CloseLifeList();
  return false;
}
