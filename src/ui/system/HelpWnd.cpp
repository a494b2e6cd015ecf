/*
 * Shows one text or one territory summary at a time in a single shared window. Each request lays
 * out its content first, because that decides the size, then sets the place, shows the window and
 * picks its layer. The order matters, since ShowText sets both place and layer itself and
 * overrides what was set before it.
 */
#include "ui/system/HelpWnd.h"

#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/WindowList.h"
#include "ui/system/SystemWindowLinks.h"
#include "ui/talk/TalkWindowParts.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

HelpWnd& TheHelpWnd() {
  static HelpWnd window;
  return window;
}

void HelpWnd::Setup() {
  skinName = "help";
  FrameWnd::Setup(kTiled, 1, 480, 480, 480, 480, 0, 232, false, false);
}

void HelpWnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  FrameWnd::Attach(newOwner, newPlayer);
  layer = 20;
  PaintWhenSurfacesCome([this] {
    if (ContentSurface().dc != nullptr)
      ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  });
}

void HelpWnd::MoveToLayer(std::int32_t value) {
  if (layer == value) return;
  layer = value;
  // A closed window only remembers its layer; the lists are sorted just for an open one.
  if (!open) return;
  if (owner != nullptr && owner->view != nullptr) SortFrontViews(owner->view->frontViews);
  if (player != nullptr) player->Sort();
}

void HelpWnd::Show() {
  if (open) {
    Redraw(0, true);
  } else {
    FrameWnd::Open(nullptr);
  }
}

void HelpWnd::LayoutText(const std::string& text) {
  if (ContentSurface().dc == nullptr) return;
  ContentSurface().dc->SelectFont(GetUiFont(UiFont::Normal14));
  ContentSurface().dc->SetTextColour(ColorWhite);
  // The font is selected before measuring because the extent depends on it. An extent of 200 by 36
  // gives a window of 216 by 52, a margin of 8 on each side, and the height is capped at 480.
  const IntRect extent = MeasureText(text, kTextWidth, kLinePitch);
  const std::int32_t width = extent.right + 16;
  const std::int32_t height = std::min(extent.bottom + 16, kMaxHeight);
  Resize(width, width, height, height);
  talk::ClearContent(*this);
  DrawWrappedText(text, {8, 8, 8 + kTextWidth, height}, kLinePitch, false, false);
}

void HelpWnd::ShowText(const std::string& text) {
  // Closing leaves shownText as it was, so it may name a text that is no longer on screen.
  if (text.empty()) {
    Close(false);
    return;
  }
  shownText = text;
  LayoutText(text);
  rect = {0, 0, windowRect.right, windowRect.bottom};
  Show();
  MoveToLayer(SystemLinks().PlayMode() == 2 ? 20 : -1);
}

void HelpWnd::ShowSkillHelp(const std::string& name, const UnitData* unit) {
  MoveToLayer(-1);
  GameData* data = CurrentGameData();
  SkillData* skill = data != nullptr ? data->GetSkill(name) : nullptr;
  // Missing game data or an unknown name gives an empty text, which closes the window.
  ShowText(skill != nullptr ? skill->GetHelpText(unit) : std::string());
  // ShowText has just chosen a layer by the play mode, so layer 20 has to be set after it.
  MoveToLayer(20);
}

void HelpWnd::ShowSpotInfo(SpotData& spot) {
  DrawSpotInfo(spot);
  // Unlike ShowText, this sets the place only when opening, so an open window is not sent back to
  // the corner.
  if (!open) rect = {0, 0, windowRect.right, windowRect.bottom};
  Show();
  MoveToLayer(20);
}

void HelpWnd::MoveToBottomRight() {
  const std::int32_t width = windowRect.right;
  const std::int32_t height = windowRect.bottom;
  // ShowText puts the window back at the top left, so this has to be called after it.
  rect = {ScreenWidth - width, ScreenHeight - height, ScreenWidth, ScreenHeight};
  MoveToLayer(20);
}

std::int32_t HelpWnd::SpotRowHeight(std::int32_t leaders) {
  // The max avoids a division by zero for an empty garrison. Up to 7 troops get the full 24; 8 get
  // 180 / 8 = 22.
  return std::min(kSpotRowHeight, 180 / std::max(leaders, 1));
}

bool HelpWnd::OnHover(std::int32_t, std::int32_t) {
  // Only the first hover changes the alpha; further mouse moves cause no redraw.
  if (faceAlpha == baseAlpha) {
    faceAlpha = kHoverAlpha;
    Redraw(0, false);
  }
  return false;
}

bool HelpWnd::OnLeave() {
  if (faceAlpha == kHoverAlpha) {
    faceAlpha = baseAlpha;
    Redraw(0, false);
  }
  return false;
}
