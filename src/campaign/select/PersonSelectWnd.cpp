/*
 * Lists the people of one power, or those without one, as rows of face and text, and lets the
 * player choose one to play. AttachTo comes first, as it supplies the data and the hooks. OpenFor
 * stores the power and calls Build, which takes the sorted list from Candidates and fills rowUnits
 * and rowSelectable while drawing. The mouse handlers turn a point into a row and use it as the
 * index into those lists, so they must match the drawn rows. A completed click asks for
 * confirmation through the hooks and closes the window.
 */
#include "campaign/select/PersonSelectWnd.h"

#include <algorithm>

#include "campaign/select/PowerSelectWnd.h"
#include "campaign/select/SelectionRules.h"
#include "campaign/select/WindowBits.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "core/image/ChipBitmaps.h"
#include "core/loop/Options.h"
#include "flow/scene/ChoiceQuestions.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/ScreenPlacement.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitOrders.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Null and a power with an empty id both count as no power; the window then lists people without
// one.
bool Named(const PowerData* power) {
  return power != nullptr && !power->id.empty();
}

void DrawLine(platform::DrawContext& dc, const std::string& text, const IntRect& rect,
              std::uint32_t colour) {
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  // Text too wide for the rectangle is drawn in Normal12 instead, and is not measured again.
  if (dc.MeasureText(text).width > rect.right - rect.left) {
    dc.SelectFont(GetUiFont(UiFont::Normal12));
  }
  dc.SetTextColour(colour);
  platform::TextFormat format;
  format.horizontal = platform::HAlign::Center;
  format.vertical = platform::VAlign::Center;
  format.singleLine = true;
  dc.DrawText(text, ToRect(rect), format);
}

}  // namespace

IntRect PersonFaceRect(std::int32_t row) {
  // Rows repeat every 56 pixels and faces are 48 high, which leaves a gap of 8: row 2 spans 112 to
  // 160.
  return {14, 56 * row, 62, 56 * row + 48};
}

IntRect PersonNameRect(std::int32_t row) {
  return {80, 56 * row, 290, 56 * row + 24};
}

void PersonSelectWnd::Setup() {
  skinName = "personselect";
  FrameWnd::Setup(kTiled, 0, 300, 11240, 300, 390, 40, 232, true, true);
  captionRect_ = {innerRect.left, innerRect.top, innerRect.right, innerRect.top + 32};
}

void PersonSelectWnd::AttachTo(GameData& data, ChoiceHooks& hooks, PowerSelectWnd& panel,
                               GameWindow* owner, WindowList* player) {
  Attach(owner, player);
  data_ = &data;
  hooks_ = &hooks;
  panel_ = &panel;
  pressedRow = hoverState = Unset;
  rowUnits.clear();
  rowSelectable.clear();
  listedPower = nullptr;
  selectedPerson = nullptr;
  for (DibSurface* surface : {&FrameSurface(), &ContentSurface()}) {
    if (surface->dc == nullptr) continue;
    // Build draws the caption without choosing a font or a background mode, so both are set here.
    surface->dc->SelectFont(GetUiFont(UiFont::Normal14));
    surface->dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

bool PersonSelectWnd::Locked() const {
  // The conditional keeps a null listedPower from being dereferenced. data_ is not checked, so
  // callers must do that first, as Build and OnPress do.
  return IsTalentLocked(
      Named(listedPower), Named(listedPower) ? listedPower->GetValue("enable_talent").text : "",
      data_->GetScenarioSetting("enable_talent"), data_->GetScenarioSetting("enable_select"));
}

std::vector<UnitData*> PersonSelectWnd::Candidates() const {
  std::vector<UnitData*> candidates;
  if (Named(listedPower)) {
    // The vector is a copy, so sorting it leaves the power's own order alone.
    candidates = listedPower->GetUnits();
    std::stable_sort(candidates.begin(), candidates.end(), CompareUnitsByRankAndTalent);
  } else {
    data_->CollectRoamers(candidates, std::nullopt, 2, false);
    // Without a power, the roamers are joined by masters and talents who lead troops in spots held
    // by no named power.
    for (const auto& [id, spot] : data_->spots) {
      if (spot == nullptr || Named(spot->GetPower())) continue;
      std::vector<UnitData*> leaders;
      spot->GetTroopLeaders(leaders, false, true);
      for (UnitData* leader : leaders) {
        if (leader != nullptr && leader->IsMasterOrTalent()) candidates.push_back(leader);
      }
    }
    std::stable_sort(candidates.begin(), candidates.end(), CompareUnitsBySortkey);
  }
  std::vector<UnitData*> listed;
  for (UnitData* unit : candidates) {
    if (unit != nullptr && IsPersonListed(*unit)) listed.push_back(unit);
  }
  return listed;
}

void PersonSelectWnd::OpenFor(PowerData* power) {
  listedPower = power;
  selectedPerson = nullptr;
  if (!Named(power) && panel_ != nullptr && panel_->IsOpen()) panel_->Close(true);
  // The sizes the windows are laid out with: a closed window's rectangle is
  // where its closing flight ended.
  Build();
  const std::int32_t width = windowRect.right - windowRect.left;
  const std::int32_t panelWidth =
      panel_ != nullptr ? panel_->windowRect.right - panel_->windowRect.left : 0;
  const std::int32_t height = windowRect.bottom - windowRect.top;
  // Centres this window and the panel as a pair: on a screen 1024 wide, with widths of 300 and
  // 400, left is 162.
  std::int32_t left = (ScreenWidth - width - panelWidth) / 2;
  const std::int32_t top = (ScreenHeight - height) / 2;
  rect = {left, top, left + width, top + height};
  // An open panel whose dragAnchor.x is Unset decides the place instead. left is updated too,
  // because the flight's aim below is computed from it.
  if (panel_ != nullptr && panel_->IsOpen() && panel_->dragAnchor.x == Unset) {
    rect = PlaceBeside(panel_->GetHomeRect(), width, height, BesideSide::Left, top);
    left = rect.left;
  }
  Redraw();
  if (!IsOpen()) {
    std::optional<IntPoint> from;
    // The flight aims at the power's home icon when the hooks return a point for it, else at the
    // centre of this window.
    if (hooks_ != nullptr && power != nullptr) from = hooks_->HomeIconCentre(*power);
    const bool screenAim = !from.has_value();
    const IntPoint aim = from.value_or(IntPoint{left + width / 2, top + height / 2});
    const WndMotion flight = InitMotion(*this, 64, screenAim, aim, IntPoint{32, 32}, 10, 12);
    Open(&flight);
  }
  if (hooks_ != nullptr) hooks_->PlaySe("open");
}

void PersonSelectWnd::Build() {
  if (data_ == nullptr) return;
  const bool locked = Locked();
  const std::vector<UnitData*> listed = Candidates();
  const std::int32_t count =
      std::min<std::int32_t>(static_cast<std::int32_t>(listed.size()), kMaxRows);
  Resize(300, 300, PersonListContentHeight(count), 390);
  // Both lists get one entry per drawn row. They are emptied before the early return, so that
  // without a context no row can be hit.
  rowUnits.clear();
  rowSelectable.clear();
  if (ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.FillRect({0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height},
              kWindowKeyColour);
  if (FrameSurface().dc != nullptr) {
    const std::string owner = Named(listedPower)               ? listedPower->GetName()
                              : data_->neutralPower != nullptr ? data_->neutralPower->GetName()
                                                               : std::string();
    FrameSurface().dc->SetTextColour(ColorBlue);
    platform::TextFormat format;
    format.horizontal = platform::HAlign::Center;
    format.vertical = platform::VAlign::Center;
    format.singleLine = true;
    FrameSurface().dc->DrawText(owner + Sjis("の人材"), ToRect(captionRect_), format);
  }
  const std::string raceSuffix = data_->GetContextString("race_suffix", "");
  const bool panelHoldsPower =
      panel_ != nullptr && (panel_->selectablePower != nullptr || panel_->shownPower != nullptr);
  for (std::int32_t i = 0; i < count; ++i) {
    UnitData* unit = listed[static_cast<std::size_t>(i)];
    if (!Named(listedPower)) {
      const SpotData* spot = unit->GetSpotData();
      // People in a spot where IsPoliticsOn holds are left out, but only in a listing without a
      // power.
      if (spot != nullptr && spot->IsPoliticsOn()) continue;
    }
    // The row number counts the rows kept, not i, so a skipped person leaves no gap between rows.
    const std::int32_t row = static_cast<std::int32_t>(rowUnits.size());
    const bool selectable = IsPersonSelectable(*unit, locked, panelHoldsPower);
    rowUnits.push_back(unit);
    rowSelectable.push_back(selectable);
    const IntRect face = PersonFaceRect(row);
    if (selectable) DrawButton(face, dc, {});
    DrawChipCentred(dc, unit->GetImage(false), face);
    // Raised marks a face that can be pressed; OnClick draws the same edge again to undo the
    // pressed look.
    dc.DrawEdge(ToRect(face), selectable ? platform::EdgeKind::Raised : platform::EdgeKind::Etched);
    const std::string race = data_->GetProperty(unit->race, "name", "race").text;
    DrawLine(dc, unit->GetName() + "  (" + race + raceSuffix + ")", PersonNameRect(row),
             ColorWhite);
    const std::string unitClass = data_->GetProperty(unit->unitClass, "name", "class").text;
    DrawLine(dc, "Lv" + std::to_string(unit->level) + "  " + unitClass,
             {80, 56 * row + 24, 290, 56 * row + 48}, ColorYellow);
  }
}

std::int32_t PersonSelectWnd::Close(bool animate) {
  // The base call comes first because its result decides the rest: hover status and panel are
  // closed only after a non-zero result while the window is not hidden.
  const std::int32_t result = FadeWnd::Close(animate);
  if (result != 0 && !hidden && hooks_ != nullptr) hooks_->CloseHoverStatus();
  if (result != 0 && !hidden && panel_ != nullptr && panel_->IsOpen() &&
      panel_->dragAnchor.x == Unset) {
    // selectablePower takes precedence over shownPower. The panel stays open for an event power,
    // or when neither is set.
    const PowerData* shown =
        panel_->selectablePower != nullptr ? panel_->selectablePower : panel_->shownPower;
    if (shown != nullptr && !shown->IsEventPower()) panel_->Close(true);
  }
  return result;
}

std::int32_t PersonSelectWnd::RowAt(const IntPoint& point) const {
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(rowUnits.size()); ++i) {
    // Only the 48 x 48 face counts; a point on the name or in the gap between rows gives Unset.
    if (Contains(PersonFaceRect(i), point)) return i;
  }
  return Unset;
}

std::int32_t PersonSelectWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  if (data_ == nullptr || Locked()) return MouseResult::NotHandled;
  // While a row is held, further presses are swallowed, so pressedRow keeps naming the row that
  // OnClick will restore.
  if (pressedRow != Unset) return MouseResult::Handled;
  const std::int32_t row = RowAt(ScreenToContent(x, y));
  if (row == Unset) return MouseResult::NotHandled;
  // A face that cannot be chosen, or a button other than the left, uses up the press without
  // starting a choice.
  if (!rowSelectable[static_cast<std::size_t>(row)] || !left) return MouseResult::Handled;
  pressedRow = row;
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->DrawEdge(ToRect(PersonFaceRect(row)), platform::EdgeKind::Bump);
  }
  Redraw();
  return MouseResult::Capture;
}

std::int32_t PersonSelectWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedRow == Unset) return MouseResult::NotHandled;
  const std::int32_t row = pressedRow;
  pressedRow = Unset;
  selectedPerson = rowUnits[static_cast<std::size_t>(row)];
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->DrawEdge(ToRect(PersonFaceRect(row)), platform::EdgeKind::Raised);
  }
  Redraw();
  // Releasing away from the pressed face asks nothing and leaves the window open, though
  // selectedPerson is already set.
  if (Contains(PersonFaceRect(row), ScreenToContent(x, y)) && hooks_ != nullptr) {
    const std::string scenario = data_->GetProperty(data_->ScenarioName(), "name", "scenario").text;
    hooks_->AskDecision(PersonQuestion(data_->difficulty, scenario, selectedPerson->GetName()),
                        "person_select");
    Close(true);
    hooks_->ClosePowersList();
  }
  return MouseResult::Handled;
}

bool PersonSelectWnd::OnHover(std::int32_t x, std::int32_t y) {
  const IntPoint point = ScreenToContent(x, y);
  const std::int32_t row = RowAt(point);
  if (row != Unset) {
    // hoverState encodes the target: the row itself for a face, 1000 + row for a name, 2000 for
    // elsewhere. The hooks for a face or name run only when it changes, so moving within one face
    // does not repeat them. Row numbers must stay below 1000 to keep the codes apart.
    if (hoverState != row && hooks_ != nullptr) {
      hooks_->ShowHelp(rowUnits[static_cast<std::size_t>(row)]->GetMemberHelpText());
      hooks_->ShowPersonPreview(*rowUnits[static_cast<std::size_t>(row)], rect);
      FlashItem(PersonFaceRect(row), true);
    }
    hoverState = row;
    return true;
  }
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(rowUnits.size()); ++i) {
    // The sensitive zone is narrower than the name's drawn rectangle, 90 to 270 instead of 80 to
    // 290, and leaves out the level line below it.
    const IntRect zone{90, 56 * i, 270, 56 * i + 24};
    if (!Contains(zone, point)) continue;
    if (hoverState != 1000 + i && hooks_ != nullptr) {
      hooks_->CloseHelp();
      hooks_->CloseHoverStatus();
      hooks_->ClosePictures();
      hooks_->ShowUnitDetails(*rowUnits[static_cast<std::size_t>(i)], x, y);
      FlashItem(PersonNameRect(i), true);
    }
    hoverState = 1000 + i;
    return true;
  }
  // These closing calls run on every move off the faces and names, even when the state is already
  // 2000; the general help below is shown only on arrival.
  if (hooks_ != nullptr) {
    hooks_->CloseHoverStatus();
    hooks_->CloseDetails();
    hooks_->ClosePictures();
  }
  if (hoverState == 2000) return false;
  hoverState = 2000;
  HideButtonFlash(owner);
  if (hooks_ != nullptr) {
    hooks_->ShowHelp(Sjis("勢力ではなく、一人の人材を選択してプレイします。"));
  }
  return true;
}

bool PersonSelectWnd::OnLeave() {
  // Unset means that no hover was recorded, so there is nothing to close.
  if (hoverState != Unset && hooks_ != nullptr) {
    hooks_->CloseHoverStatus();
    hooks_->ClosePictures();
  }
  EndChoiceHover(hoverState, hooks_, owner);
  return false;
}
