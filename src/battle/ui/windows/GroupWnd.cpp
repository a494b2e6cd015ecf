/*
 * Draws and drives a small panel that keeps selections under buttons and brings them back later. A
 * press gets its part from PartAt, the held button or slider part is remembered in pressedButton
 * or sliderState, and OnClick finishes the action on release. Groups hold record names instead of
 * pointers, so the units are looked up again at each recall. Whether a name stands for a whole
 * troop or a single unit depends on the corps bar's troopMode at that moment. Setup comes first,
 * then Attach for a side, then Open.
 */
#include "battle/ui/windows/GroupWnd.h"

#include <algorithm>

#include "battle/sides/player/BattleScreenLinks.h"
#include "battle/sides/player/Player.h"
#include "battle/ui/windows/BarDrawing.h"
#include "battle/ui/windows/CorpsWnd.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitWorld.h"
#include "campaign/select/WindowBits.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "core/image/DibSurface.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "ui/font/UiFonts.h"
#include "ui/system/HelpWnd.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::uint32_t kGroupVanguardFill = 0x000080;   // RGB(128, 0, 0)
constexpr std::uint32_t kGroupRearGuardFill = 0x800000;  // RGB(0, 0, 128)

struct GroupHints {
  std::string lines, linesExcluding, emptyGroup, slider, numberBox, troopSuffix;
};

const GroupHints& TheGroupHints() {
  static const GroupHints hints{
      Sjis("赤は前衛（Ａキー）青は後衛（Ｓキー）を選択します。\n１、２、３、４キーでグループボ"
           "タン選択できます。\nこのウィンドウは動かせます。"),
      Sjis("赤は前衛（Ａキー）青は後衛（Ｓキー）を選択します。\n１、２、３、４キーでグループボ"
           "タン選択できます。\nプレイヤーユニットは選択されません。\nこのウィンドウは動かせます"
           "。"),
      Sjis("右クリックすると現在選択中の全部隊を\nこのグループボタンに登録します\n左クリックする"
           "とその登録部隊を選択できます"),
      Sjis("基準ＨＰ率を決定します。"),
      Sjis("左クリックで数値以下、右クリックで数値以上の残りＨＰ率ユニットを全選択します。"),
      Sjis("部隊\n"),
  };
  return hints;
}

// The last character of a code page 932 text taken off (one or two bytes).
void DropLastCharacter(std::string& text) {
  // The scan has to run from the front: a trail byte can have the same value as a lead byte, so
  // the last byte alone does not tell whether the character has one byte or two. A lead byte with
  // nothing after it counts as one byte.
  if (text.empty()) return;
  std::size_t i = 0, last = 0;
  while (i < text.size()) {
    last = i;
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    i += lead && i + 1 < text.size() ? 2 : 1;
  }
  text.erase(last);
}

}  // namespace

GroupWnd& TheGroupWnd() {
  static GroupWnd window;
  return window;
}

double GroupWnd::HpRateAt(std::int32_t knobLeft) {
  // The divisor is the knob's travel, 152 - 24 = 128 pixels, the same as kKnobMax - kKnobMin. A
  // knob left of 72 gives 1 - 32 / 128 = 0.75.
  return 1.0 - static_cast<double>(knobLeft - kKnobMin) / (152 - kKnobWidth);
}

double GroupWnd::GetHpRate() const {
  return HpRateAt(knob.left);
}

void GroupWnd::Setup() {
  skinName = "corps";
  FrameWnd::Setup(kTiled, 1, 196, 52, 196, 52, 0, 128, false, true);
  // Buttons are 28 wide with gaps of 4: button 0 spans 4 to 32 and button 5 spans 164 to 192.
  for (std::int32_t i = 0; i < kButtons; ++i)
    buttonRects[static_cast<std::size_t>(i)] = {4 + 32 * i, 0, 32 + 32 * i, 24};
  // Attach leaves the groups alone, so calling Setup again between battles would lose them.
  for (std::vector<std::string>& group : groups) group.clear();
}

void GroupWnd::Attach(Player* side, GameWindow* newOwner) {
  FrameWnd::Attach(newOwner, side);
  side_ = side;
  layer = 20;
  // The panel object outlives a battle, so a press, drag or hover left from the previous one is
  // dropped here, and the knob goes back to 100 percent.
  pressedButton = sliderState = hoveredPart = Unset;
  knob = {kKnobMin, 36, kKnobMin + kKnobWidth, 52};
  pressedWithLeft = true;
  dragStart = {Unset, 0, 0, 0};
  grabOffset = 0;
  if (ContentSurface().HasDC()) {
    platform::DrawContext& dc = *ContentSurface().dc;
    if (const auto& font = GetUiFont(UiFont::Normal12)) dc.SelectFont(font);
    dc.SetTextColour(ColorWhite);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    FillRectColor(kWindowKeyColour, dc, contentSizeRect);
  }
}

void GroupWnd::Open() {
  Redraw(false);
  // An open panel is refreshed where it stands, so a place the player dragged it to is kept.
  if (IsOpen()) {
    FrameWnd::Redraw(0, true);
    return;
  }
  const IntRect miniMap = side_ != nullptr ? side_->BattleScreen().MiniMapRect() : IntRect{};
  // An empty mini-map rectangle, also used when there is no side, puts the panel at the bottom of
  // the screen instead of above the map.
  const std::int32_t bottom = miniMap.bottom > miniMap.top ? miniMap.top : ScreenHeight;
  const std::int32_t w = windowRect.right, h = windowRect.bottom;
  rect = {ScreenWidth - w, bottom - h, ScreenWidth, bottom};
  restingRect = rect;
  FrameWnd::Open(nullptr);
}

// With onlyIfOpen false just the content surface is painted, and the caller shows the frame
// itself, as Open does. With true a closed panel is skipped and the frame is refreshed too.
void GroupWnd::Redraw(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen()) return;
  if (ContentSurface().HasDC()) {
    platform::DrawContext& dc = *ContentSurface().dc;
    FillRectColor(kWindowKeyColour, dc, contentSizeRect);
    DrawBarButton(dc, buttonRects[0], "alltp_f", kGroupVanguardFill);
    DrawBarButton(dc, buttonRects[1], "alltp_b", kGroupRearGuardFill);
    for (std::int32_t i = kFirstGroup; i < kButtons; ++i) {
      const IntRect& r = buttonRects[static_cast<std::size_t>(i)];
      // The fallback image is drawn when DrawBarImage reports failure for the first. An empty
      // group gets no image, just its edge, which shows that nothing is stored.
      if (!groups[static_cast<std::size_t>(i)].empty() && !DrawBarImage(dc, r, "alltp_g"))
        DrawBarImage(dc, r, "alltp", "alltp.png");
      dc.DrawEdge(ToRect(r), platform::EdgeKind::Raised);
    }
    dc.DrawEdge(ToRect(kTrack), platform::EdgeKind::Bump);
    FillRectColor(kWindowKeyColour, dc, knob);
    dc.DrawEdge(ToRect(knob),
                sliderState == 0 ? platform::EdgeKind::Sunken : platform::EdgeKind::Raised);
    dc.DrawEdge(ToRect(kNumberBox),
                sliderState == 1 ? platform::EdgeKind::Sunken : platform::EdgeKind::Raised);
    // Adding 0.5 rounds to the nearest whole percent: a knob left of 41 gives 99.2 and shows 99.
    const auto percent = static_cast<std::int32_t>(GetHpRate() * 100 + 0.5);
    DrawTextLine(dc, std::to_string(percent), kNumberBox, platform::HAlign::Center);
  }
  if (onlyIfOpen) FrameWnd::Redraw();
}

// Results 0 to 5 index buttonRects and groups directly, while the slider and number box values lie
// outside both arrays and must be sorted out before indexing. The knob has no value of its own, so
// OnPress tests it separately.
std::int32_t GroupWnd::PartAt(std::int32_t x, std::int32_t y) {
  const IntPoint p = ScreenToContent(x, y);
  for (std::int32_t i = 0; i < kButtons; ++i) {
    if (Contains(buttonRects[static_cast<std::size_t>(i)], p)) return i;
  }
  if (Contains(kNumberBox, p)) return kNumberHovered;
  if (Contains(kSliderArea, p)) return kSliderHovered;
  return Unset;
}

// Empties both kinds of selection, the chosen troops and the free unit selection in
// selectionTroop, so a following selection replaces the old one in either mode. It needs a side.
void GroupWnd::ClearSelection() {
  side_->ClearTroopSelection();
  side_->selectionTroop.SetSelected(false);
  side_->selectionTroop.ReleaseMembers();
  side_->selectionTroop.ClearDestinations();
  side_->shotTargetFlag.Hide();
}

// Adds to the present selection, so callers run ClearSelection first. Names not found in this
// battle, ended troops and dead units are passed over but stay stored. A group stored as troops
// and recalled in unit mode selects just the leaders; the reverse selects the whole troops of the
// named units.
bool GroupWnd::SelectStored(std::int32_t button) {
  const bool troopMode = TheCorpsWnd().troopMode;
  for (const std::string& name : groups[static_cast<std::size_t>(button)]) {
    Unit* unit = side_->Flow().FindBattleUnit(name);
    if (unit == nullptr) continue;
    if (troopMode) {
      if (unit->troop != nullptr && !unit->troop->ended) side_->AddTroopToSelection(unit->troop);
    } else if (!unit->dead) {
      side_->SelectUnit(unit);
    }
  }
  side_->RefreshSelectionViews();
  const bool any = side_->HasSelection();
  if (any) side_->root.PlaySe("change", nullptr);
  return any;
}

void GroupWnd::StoreSelection(std::int32_t button) {
  std::vector<std::string>& names = groups[static_cast<std::size_t>(button)];
  // The old names go first, so storing with nothing selected empties the group.
  names.clear();
  if (TheCorpsWnd().troopMode) {
    for (const Troop* troop : side_->GetSelectedTroops()) {
      const Unit* leader = troop->GetLeader();
      if (!troop->ended && leader != nullptr && leader->data != nullptr)
        names.push_back(leader->data->id);
    }
  } else {
    for (const Unit* unit : side_->selectionTroop.members) {
      if (!unit->dead && unit->data != nullptr) names.push_back(unit->data->id);
    }
  }
}

void GroupWnd::SelectGroup(std::int32_t n) {
  // Group 0 is button 2 and group 3 is button 5. A number outside the range leaves the selection
  // untouched, but an empty group still clears it.
  if (side_ == nullptr || n < 0 || n > 3) return;
  ClearSelection();
  SelectStored(kFirstGroup + n);
}

std::int32_t GroupWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  if (side_ == nullptr) return MouseResult::NotHandled;
  if (pressedButton != Unset) return MouseResult::Handled;
  // While the knob is held, further calls move it. Clamping keeps the rate between 0 and 1.
  if (sliderState == 0) {
    knob.left = std::clamp(x + grabOffset, kKnobMin, kKnobMax);
    knob.right = knob.left + kKnobWidth;
    Redraw(true);
    return MouseResult::Handled;
  }
  if (sliderState != Unset) return MouseResult::Handled;
  const std::int32_t part = PartAt(x, y);
  if (part >= 0 && part < kButtons) {
    pressedButton = part;
    pressedWithLeft = left;
    // A left press acts at once, while a right press waits for OnClick to store, so it leaves the
    // selection as it is.
    if (left) {
      ClearSelection();
      if (part >= kFirstGroup) {
        SelectStored(part);
      } else {
        TheCorpsWnd().SelectLine(part == 0);
        side_->RefreshSelectionViews();
        side_->root.PlaySe("decide1", nullptr);
      }
    }
    if (ContentSurface().HasDC())
      ContentSurface().dc->DrawEdge(ToRect(buttonRects[static_cast<std::size_t>(part)]),
                                    platform::EdgeKind::Sunken);
    FrameWnd::Redraw();
    return MouseResult::Capture;
  }
  const IntPoint p = ScreenToContent(x, y);
  if (Contains(knob, p)) {
    dragStart = knob;
    sliderState = 0;
    // The offset joins screen and content coordinates, so the knob does not jump to the pointer.
    // Grabbed at screen x 900 with its left at 40, the offset is -860; moving to 932 puts the left
    // at 72.
    grabOffset = knob.left - x;
    Redraw(true);
    return MouseResult::Capture;
  }
  if (part == kNumberHovered) {
    pressedWithLeft = left;
    sliderState = 1;
    Redraw(true);
    return MouseResult::Capture;
  }
  return MouseResult::NotHandled;
}

std::int32_t GroupWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (side_ == nullptr) return 0;
  if (pressedButton == Unset) {
    const std::int32_t state = sliderState;
    // Cleared before Redraw, which takes the sunken or raised edges from sliderState.
    sliderState = Unset;
    if (state == 0) {
      dragStart = {Unset, 0, 0, 0};
      Redraw(true);
    } else if (state == 1) {
      // Sliding off the number box before release cancels the selection. The mouse button noted at
      // the press chooses which side of the rate is selected.
      if (PartAt(x, y) == kNumberHovered) {
        side_->SelectUnitsByLife(GetHpRate(), pressedWithLeft);
        side_->root.PlaySe("change", nullptr);
      }
      Redraw(true);
    }
    pressedWithLeft = true;
    return state == Unset ? 0 : MouseResult::Handled;
  }
  const std::int32_t button = pressedButton;
  pressedButton = Unset;
  if (ContentSurface().HasDC())
    ContentSurface().dc->DrawEdge(ToRect(buttonRects[static_cast<std::size_t>(button)]),
                                  platform::EdgeKind::Raised);
  FrameWnd::Redraw();
  if (button >= kFirstGroup && !pressedWithLeft && PartAt(x, y) == button) {
    StoreSelection(button);
    Redraw(true);
    TheHelpWnd().Close(true);
    // Without this reset OnHover would see the same part and return early, leaving the hint from
    // before the store on show.
    hoveredPart = Unset;
    OnHover(x, y);
    side_->root.PlaySe("decide1", nullptr);
  }
  return MouseResult::Handled;
}

bool GroupWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t part = PartAt(x, y);
  // Over a gap the last hint stays and hoveredPart is kept; OnLeave is what closes it.
  if (part == Unset || part == hoveredPart) return true;
  hoveredPart = part;
  const GroupHints& hints = TheGroupHints();
  std::string text;
  if (part == 0 || part == 1) {
    text = TheCorpsWnd().excludePlayerUnits ? hints.linesExcluding : hints.lines;
  } else if (part == kSliderHovered) {
    text = hints.slider;
  } else if (part == kNumberHovered) {
    text = hints.numberBox;
  } else if (groups[static_cast<std::size_t>(part)].empty()) {
    text = hints.emptyGroup;
  } else {
    // A group kept from an earlier battle may name units that are not on
    // this field: their names come from the world's records.
    const bool troopMode = TheCorpsWnd().troopMode;
    const GameData* data = TheUnitWorld().data;
    for (const std::string& name : groups[static_cast<std::size_t>(part)]) {
      const Unit* unit = side_ != nullptr ? side_->Flow().FindBattleUnit(name) : nullptr;
      if (unit != nullptr && unit->data != nullptr) {
        text += unit->data->GetName();
      } else {
        // A name without a unit here falls back to the record's name, and to the stored id itself
        // when that is empty or there is no game data.
        const std::string shown = data != nullptr ? UnitNameOfId(*data, name) : std::string();
        text += shown.empty() ? name : shown;
      }
      text += troopMode ? hints.troopSuffix : std::string("\n");
    }
    // Each entry ends in a line break, so the last one is taken off: two units give "A\nB\n",
    // shown as "A\nB".
    DropLastCharacter(text);
  }
  TheHelpWnd().ShowText(text);
  return true;
}

bool GroupWnd::OnLeave() {
  if (hoveredPart != Unset) {
    TheHelpWnd().Close(true);
    hoveredPart = Unset;
  }
  return false;
}
