/*
 * Paints the three speed buttons of the battle's pause panel and turns presses on them, or rates
 * from the battle keys, into the frame rate of the task list. A new choice goes into speed first
 * and then through Apply, which hands the rate to task_ and repaints. Attach has to come before
 * that, since it supplies task_. Press and hover both find their button through ButtonAt, and
 * hovered remembers which button's hint is up.
 */
#include "battle/ui/screen/PauseWnd.h"

#include <array>

#include "battle/ui/screen/BattleBars.h"
#include "core/Sjis.h"
#include "core/loop/GameTask.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/ScreenPlacement.h"
#include "ui/system/HelpWnd.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"

namespace {

struct SpeedButton {
  const char* caption;
  IntRect box;
  const char* hint;
};

// A button's place in this table is the index compared with speed.Index() and passed to
// speed.Choose(), so the order here must stay that of BattleSpeed's rates.
const std::array<SpeedButton, 3>& Buttons() {
  static const std::array<SpeedButton, 3> buttons{{
      {"高速",
       {0, 26, 40, 50},
       "ゲームスピードを高速にします\nＺキーで標準／高速の切り替えも出来ます"},
      {"中速", {40, 26, 80, 50}, "ゲームスピードを中速にします"},
      {"標準",
       {80, 26, 120, 50},
       "ゲームスピードを標準にします\nＺキーで標準／高速の切り替えも出来ます"},
  }};
  return buttons;
}

}  // namespace

PauseWnd& ThePauseWnd() {
  static PauseWnd window;
  return window;
}

void PauseWnd::Setup() {
  SetupBattleBar(*this, kWidth, kHeight, 200);
}

void PauseWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameTask* task) {
  FrameWnd::Attach(newOwner, newPlayer);
  task_ = task;
  speed.Reset();
  hovered = Unset;
  layer = 10;
  if (!ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  // The whole content is cleared here; Redraw clears just the button band, y 26 to 49, so the
  // title painted below outlasts later repaints.
  FillRectColor(kWindowKeyColour, dc, {0, 0, kWidth, kHeight});
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  DrawTextLine(dc, Sjis("ポーズ中"), {0, 4, kWidth, 22}, ColorWhite, platform::HAlign::Center);
  Redraw(false);
}

void PauseWnd::OpenAbove(std::int32_t bottom) {
  Redraw(false);
  if (IsOpen()) {
    FrameWnd::Redraw(0, true);
    return;
  }
  const std::int32_t width = windowRect.right, height = windowRect.bottom;
  rect = KeepOnScreen({ScreenWidth - width, bottom - height, ScreenWidth, bottom});
  restingRect = rect;
  Open(nullptr);
}

void PauseWnd::Redraw(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen()) return;
  if (!ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  FillRectColor(kWindowKeyColour, dc, {0, 26, kWidth, 50});
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  for (std::int32_t i = 0; i < 3; ++i) {
    const SpeedButton& button = Buttons()[static_cast<std::size_t>(i)];
    // The chosen speed is plain cyan text without a button frame; the other two are drawn as
    // buttons.
    if (i == speed.Index()) {
      DrawTextLine(dc, Sjis(button.caption), button.box, ColorCyan, platform::HAlign::Center);
    } else {
      dc.SetTextColour(ColorWhite);
      DrawButton(button.box, dc, Sjis(button.caption));
    }
  }
  if (onlyIfOpen) FrameWnd::Redraw();
}

void PauseWnd::Apply() {
  if (task_ != nullptr) task_->SetFps(speed.Rate());
  Redraw(true);
}

void PauseWnd::SetGameSpeed(std::int32_t rate, bool canChange) {
  if (!attached || !canChange) return;
  speed.SetRate(rate);
  Apply();
}

// Any rate other than normal goes back to normal: 25 becomes 100, 100 becomes 25, and medium 50
// becomes 25 as well.
void PauseWnd::ToggleGameSpeed(bool canChange) {
  const std::int32_t normal = BattleSpeed::kRates[BattleSpeed::kNormal];
  const std::int32_t fast = BattleSpeed::kRates[BattleSpeed::kFast];
  SetGameSpeed(speed.Rate() == normal ? fast : normal, canChange);
}

std::int32_t PauseWnd::ButtonAt(std::int32_t x, std::int32_t y) {
  const IntPoint point = ScreenToContent(x, y);
  for (std::int32_t i = 0; i < 3; ++i) {
    const IntRect& box = Buttons()[static_cast<std::size_t>(i)].box;
    // Right and bottom edges are exclusive, so x = 40 belongs to the medium button alone.
    if (point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom)
      return i;
  }
  return Unset;
}

std::int32_t PauseWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  const std::int32_t button = ButtonAt(x, y);
  if (button == Unset) return MouseResult::NotHandled;
  if (left && speed.Choose(button)) Apply();
  // A press on a button is used up even when it is a right press or changes nothing.
  return MouseResult::Handled;
}

bool PauseWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t button = ButtonAt(x, y);
  // Moves within the same button stop here, so the hint is not shown anew each time.
  if (button == hovered) return true;
  hovered = button;
  if (button == Unset) {
    if (TheHelpWnd().IsOpen()) TheHelpWnd().Close(true);
  } else {
    TheHelpWnd().ShowText(Sjis(Buttons()[static_cast<std::size_t>(button)].hint));
  }
  return true;
}

bool PauseWnd::OnLeave() {
  // The help window is shared, so it is closed only if one of this panel's buttons was hovered.
  if (hovered != Unset && TheHelpWnd().IsOpen()) TheHelpWnd().Close(true);
  hovered = Unset;
  return false;
}
