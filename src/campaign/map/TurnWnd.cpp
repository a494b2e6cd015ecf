/*
 * Draws the turn counter and an optional hero line into a small window and pins it to the screen's
 * top right. Setup comes first, as it fixes the size, alpha and button face; after that each Show
 * draws both lines anew, places the window and either redraws or opens it. There is one shared
 * window, made on first use.
 */
#include "campaign/map/TurnWnd.h"

#include <algorithm>

#include "core/Sjis.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/font/UiFonts.h"
#include "ui/text/TextLayout.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::uint32_t kPlateColour = 0x000000;

// Centred on one line, with a black shadow 2 pixels right and down.
void DrawShadowed(platform::DrawContext& dc, const std::string& text, const platform::Rect& box) {
  platform::TextFormat format;
  format.horizontal = platform::HAlign::Center;
  format.vertical = platform::VAlign::Center;
  format.singleLine = true;
  // An opaque background would let the white text's box paint over the shadow drawn before it.
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  dc.SetTextColour(0x000000);
  dc.DrawText(text, {box.left + 2, box.top + 2, box.right + 2, box.bottom + 2}, format);
  dc.SetTextColour(0xFFFFFF);
  dc.DrawText(text, box, format);
}

}  // namespace

TurnWnd& TheTurnWnd() {
  static TurnWnd window;
  return window;
}

void TurnWnd::Setup(GameData* data) {
  skinName.clear();
  FrameWnd::Setup(kPlain, Unset, kWidth, kHeight, kWidth, kHeight, 0, 128, false, false);
  // Alpha 128 is never scaled; the button face from "wnd_button".
  baseAlpha = 128;
  const std::int32_t button = data ? data->GetContextInt("wnd_button", Unset) : Unset;
  // Only faces 0 to 19 are accepted; other numbers count as unset.
  buttonImage = button >= 0 && button <= 19 ? button : Unset;
  hidden = false;
}

void TurnWnd::DrawContent(GameData& data) {
  // The stored turn counts from 0, so the first one shows as "turn 1".
  turnLine = "turn " + std::to_string(data.CurrentTurn() + 1);
  heroLine.clear();
  if (UnitData* hero = data.GetHero()) heroLine = hero->GetName() + Sjis("を静観");
  // Both lines are already set here, so they can be read even when nothing can be drawn.
  if (!ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  // Covers the whole surface, so no text of an earlier turn remains.
  FillRectColor(kWindowKeyColour, dc, {0, 0, kWidth, kHeight});
  if (const auto& font = GetUiFont(UiFont::Message26)) dc.SelectFont(font);
  // A dark plate behind the counter keeps it readable over light map art
  // (snow, sand): the half-transparent window darkens what lies below it.
  const std::int32_t plate = std::min(dc.MeasureText(turnLine).width + 16, kWidth);
  FillRectColor(kPlateColour, dc, {(kWidth - plate) / 2, 2, (kWidth + plate) / 2, 32});
  DrawShadowed(dc, turnLine, {0, 0, kWidth, 32});
  if (heroLine.empty()) return;
  PickFittingFont(
      dc, heroLine, kWidth,
      {GetUiFont(UiFont::Normal16), GetUiFont(UiFont::Normal14), GetUiFont(UiFont::Normal12)});
  DrawShadowed(dc, heroLine, {0, 32, kWidth, kHeight});
}

void TurnWnd::Show(GameData& data) {
  DrawContent(data);
  const std::int32_t width = windowRect.right, height = windowRect.bottom;
  rect = {ScreenWidth - width, 0, ScreenWidth, height};
  restingRect = rect;
  if (IsOpen()) {
    Redraw(0, false);
  } else {
    Open(nullptr);
  }
}
