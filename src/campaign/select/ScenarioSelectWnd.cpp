/*
 * Shows scenarios as a column of buttons and starts the one clicked. OpenList sets the group, has
 * BuildList fill rowScenarios and rowRects, then places the window and flies it in. The same class
 * serves as a single list or as either half of a split one, depending on "scenario_select2" and
 * group. The mouse methods find rows through RowAt; hovering sends the scenario's description to
 * the prologue window. AttachTo must run first to supply the data, fonts and hooks.
 */
#include "campaign/select/ScenarioSelectWnd.h"

#include <cmath>

#include "campaign/select/ScenarioOrder.h"
#include "campaign/select/ScenarioTextWnd.h"
#include "campaign/select/SelectionLayout.h"
#include "campaign/select/WindowBits.h"
#include "core/Sjis.h"
#include "core/loop/Options.h"
#include "platform/gdi/Font.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/ScreenPlacement.h"
#include "world/ContextSettings.h"

namespace {

// The rows' font: 18 pixels of "font_face", made once for the run.
std::shared_ptr<platform::Font>& RowFont() {
  static std::shared_ptr<platform::Font> font;
  return font;
}

}  // namespace

void ScenarioSelectWnd::Setup() {
  skinName = "scenario";
  FrameWnd::Setup(kTiled, 0, 360, 3032, 360, 560, 40, 160, false, false);
  captionRect_ = {innerRect.left, innerRect.top, innerRect.right, innerRect.top + 32};
}

void ScenarioSelectWnd::AttachTo(GameData& data, ScenarioTextWnd& prologue,
                                 ScenarioListHooks& hooks, GameWindow* owner, WindowList* player) {
  Attach(owner, player);
  data_ = &data;
  prologue_ = &prologue;
  hooks_ = &hooks;
  pressedRow = hoveredRow = Unset;
  group = false;
  // With no rows counted, RowAt finds nothing until BuildList has run, so old rectangles can't be
  // hit.
  rowCount = 0;
  if (FrameSurface().dc != nullptr) {
    FrameSurface().dc->SelectFont(GetUiFont(UiFont::Normal16));
    FrameSurface().dc->SetTextColour(ColorBlue);
    FrameSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  // Made by the first list attached and shared by later ones. A changed "font_face" takes effect
  // only after ResetScenarioListFont and another AttachTo.
  if (RowFont() == nullptr) {
    platform::FontSpec spec;
    spec.face = data.GetContextString("font_face", "Arial");
    spec.height = 18;
    RowFont() = platform::Font::Create(spec);
  }
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->SelectFont(RowFont());
    ContentSurface().dc->SetTextColour(ColorWhite);
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
    ContentSurface().dc->FillRect(
        {0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height}, kWindowKeyColour);
  }
}

void ScenarioSelectWnd::BuildList() {
  if (data_ == nullptr) return;
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->FillRect(
        {0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height}, kWindowKeyColour);
  }
  // The setting is a percentage: 40 gives 0.4. Zero, also the default, means one list with every
  // enabled scenario; any other value splits them by the sign of their sort key. The comparison
  // with 0.0 is exact, as 0 * 0.01 is 0.
  const double ratio = data_->GetContextInt("scenario_select2", 0) * 0.01;
  const ScenarioGroup which = ratio == 0.0 ? ScenarioGroup::All
                              : group      ? ScenarioGroup::NonNegative
                                           : ScenarioGroup::Negative;
  const std::vector<std::string> names =
      OrderedScenarios(*data_, which, BuildOrderOffsets(data_->GetContextList("narabijun")));
  rowCount = static_cast<std::int32_t>(std::min<std::size_t>(names.size(), kMaxRows));
  const std::int32_t visible = ScenarioListVisibleHeight(group, ratio);
  Resize(360, 360, ScenarioListContentHeight(rowCount, visible), visible);
  for (std::int32_t i = 0; i < rowCount; ++i) {
    // Buttons are 48 high and repeat every 60, leaving gaps of 12 that belong to no row. Row 2
    // spans 128 to 176.
    rowRects[i] = {16, 8 + 60 * i, 344, 56 + 60 * i};
    rowScenarios[i] = names[i];
    if (ContentSurface().dc != nullptr) {
      DrawButton(rowRects[i], *ContentSurface().dc,
                 data_->GetProperty(names[i], "name", "scenario").text);
    }
  }
  std::string caption = Sjis("シナリオ選択");
  const ScriptBlock split = data_->GetContextList("scenario_select2");
  // The same setting read as a list can carry a second item, which is the caption of the second
  // group; otherwise the default caption stays.
  if (group && ratio != 0.0 && split.items.size() >= 2) caption = ListItem(split, 1).text;
  if (FrameSurface().dc != nullptr) {
    platform::TextFormat format;
    format.horizontal = platform::HAlign::Center;
    format.vertical = platform::VAlign::Center;
    format.singleLine = true;
    FrameSurface().dc->DrawText(caption, ToRect(captionRect_), format);
  }
}

void ScenarioSelectWnd::OpenList(bool secondGroup, const ScenarioSelectWnd* firstList) {
  group = secondGroup;
  // Needs group set beforehand, and has to precede the measuring because it resizes the window to
  // suit its rows.
  BuildList();
  const std::int32_t width = rect.right - rect.left;
  const std::int32_t height = rect.bottom - rect.top;
  std::int32_t top = (ScreenHeight - height) / 2;
  if (data_ != nullptr && data_->GetContextInt("scenario_select2", 0) != 0) {
    if (secondGroup && firstList != nullptr) {
      top = firstList->GetHomeRect().bottom;
    } else if (prologue_ != nullptr) {
      top = prologue_->GetHomeRect().top;
    }
  }
  // The second list stands below the first, as far as the screen allows.
  const std::int32_t left = ScreenWidth / 2 - width - 40;
  rect = KeepOnScreen({left, top, left + width, top + height});
  Redraw();
  // An open list is only rebuilt and moved. The flight's point below is the list's centre shifted
  // half a screen to the left.
  if (IsOpen()) return;
  const WndMotion flight = InitMotion(
      *this, 0, true, IntPoint{rect.left + width / 2 - ScreenWidth / 2, rect.top + height / 2},
      std::nullopt, 16, 16);
  Open(&flight);
}

std::int32_t ScenarioSelectWnd::RowAt(std::int32_t x, std::int32_t y) {
  const IntPoint point = ScreenToContent(x, y);
  for (std::int32_t i = 0; i < rowCount; ++i) {
    if (Contains(rowRects[i], point)) return i;
  }
  return Unset;
}

std::int32_t ScenarioSelectWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  if (pressedRow != Unset) return MouseResult::Handled;
  const std::int32_t row = RowAt(x, y);
  if (row == Unset) return MouseResult::NotHandled;
  // Other buttons are swallowed over a row but press nothing.
  if (!left) return MouseResult::Handled;
  pressedRow = row;
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->DrawEdge(ToRect(rowRects[row]), platform::EdgeKind::Bump);
  }
  Redraw();
  return MouseResult::Capture;
}

std::int32_t ScenarioSelectWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedRow == Unset) return MouseResult::NotHandled;
  const std::int32_t row = pressedRow;
  pressedRow = Unset;
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->DrawEdge(ToRect(rowRects[row]), platform::EdgeKind::Raised);
  }
  Redraw();
  // Only a release on the row that was pressed counts. The list and the prologue are told to close
  // before the scenario starts.
  if (RowAt(x, y) == row) {
    Close(true);
    if (prologue_ != nullptr && prologue_->IsOpen()) prologue_->Close(true);
    if (hooks_ != nullptr) hooks_->StartScenario(rowScenarios[row]);
  }
  return MouseResult::Handled;
}

bool ScenarioSelectWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t row = RowAt(x, y);
  if (row == Unset) {
    OnLeave();
    return false;
  }
  // Acts only when the row changes, so moving within one row doesn't send the text or start the
  // flash again.
  if (row != hoveredRow && data_ != nullptr) {
    hoveredRow = row;
    const std::string& scenario = rowScenarios[row];
    const std::string name = data_->GetProperty(scenario, "name", "scenario").text;
    const std::string help = data_->GetProperty(scenario, "help", "scenario").text;
    const std::string caption = help.empty() ? name : help + "  " + name;
    const std::string body = ScenarioDescription(*data_, scenario);
    if (prologue_ != nullptr) prologue_->ShowText(&body, caption);
    if (hooks_ != nullptr) hooks_->HelpClosed();
    FlashItem(rowRects[row], true);
  }
  return true;
}

bool ScenarioSelectWnd::OnLeave() {
  // Clearing hoveredRow lets the same row show its text again on return. The prologue's text is
  // left as it is.
  if (hoveredRow != Unset) {
    hoveredRow = Unset;
    HideButtonFlash(owner);
  }
  return false;
}

void ResetScenarioListFont() {
  // Drops the shared reference, so the next AttachTo finds none and creates the font anew.
  RowFont().reset();
}
